/*
 * Tests the two temporary allocators. TempAllocatorImpl hands out one fixed buffer as a stack, so
 * blocks must be freed in reverse order with the size they were requested with, while
 * TempAllocatorMalloc takes blocks from the heap. Both answer a request for zero bytes with null
 * and accept that null back.
 */
#include "engine/Core/TempAllocatorImpl.h"
#include "engine/Core/TempAllocatorMalloc.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(CoreTempAllocatorImpl, HandsOutAlignedBlocksAsAStack)
{
    JPH::TempAllocatorImpl allocator(1024);
    void* first = allocator.Allocate(10);
    void* second = allocator.Allocate(100);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(first) % JPH::TempAllocator::cAlignment, 0u);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(second) % JPH::TempAllocator::cAlignment, 0u);
    // Sizes are rounded up to multiples of 32: 10 becomes 32 and 100 becomes 128, giving a usage
    // of 160.
    EXPECT_EQ(static_cast<char*>(second) - static_cast<char*>(first), 32);
    EXPECT_EQ(allocator.GetUsage(), 32u + 128u);
    allocator.Free(second, 100);
    allocator.Free(first, 10);
    EXPECT_TRUE(allocator.IsEmpty());
    EXPECT_EQ(allocator.Allocate(0), nullptr);
    allocator.Free(nullptr, 0);
    EXPECT_EQ(allocator.Allocate(1024), first) << "the whole stack fits";
}

TEST(CoreTempAllocatorImplDeathTest, RunningOutOfRoomIsFatal)
{
    // This style starts the test program afresh for each death check instead of continuing in a
    // forked copy.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    JPH::TempAllocatorImpl allocator(256);
    allocator.Allocate(200);
    EXPECT_DEATH(allocator.Allocate(100), "");
    // Rounded up in 32-bit arithmetic, this size would wrap to 0 and seem to fit. The allocator
    // has to refuse it as well.
    EXPECT_DEATH(allocator.Allocate(0xFFFFFFF0u), "");
}

TEST(CoreTempAllocatorImplDeathTest, FreeingOutOfOrderIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    JPH::TempAllocatorImpl allocator(256);
    void* first = allocator.Allocate(16);
    allocator.Allocate(16);
    // The second block lies on top, so the first is not the one that may go next.
    EXPECT_DEATH(allocator.Free(first, 16), "");
}

TEST(CoreTempAllocatorMalloc, GivesHeapBlocksAndNullForNothing)
{
    JPH::TempAllocatorMalloc allocator;
    EXPECT_EQ(allocator.Allocate(0), nullptr);
    void* block = allocator.Allocate(1000);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % JPH::TempAllocator::cAlignment, 0u);
    allocator.Free(block, 1000);
    allocator.Free(nullptr, 0);
}

/*
 * Exercises the engine's replaceable global hooks and its type registration. The tests assign
 * local functions to JPH::Allocate and JPH::Trace, run engine code, and then read what those
 * functions left in the allocation counter and the list of trace lines. Registration works on
 * whatever Factory::sInstance points to at the time of the call, so a factory has to be installed
 * before RegisterTypes can fill it.
 */
#include "engine/Core/Factory.h"
#include "engine/Core/Memory.h"
#include "engine/Core/RegisterTypes.h"
#include "engine/Core/Trace.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> traces;

// Takes printf-style arguments like JPH::Trace, so it can be assigned to that hook. vsnprintf cuts
// a message off after 511 characters and still terminates it.
void RecordTrace(const char* format, ...)
{
    char buffer[512];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(buffer, sizeof(buffer), format, arguments);
    va_end(arguments);
    traces.emplace_back(buffer);
}

int allocations = 0;

void* CountingAllocate(size_t size)
{
    ++allocations;
    return std::malloc(size);
}

} // namespace

TEST(CoreMemoryHooks, WorkBeforeStartUpAndCanBeReplacedAndRestored)
{
    void* block = JPH::Allocate(64);
    ASSERT_NE(block, nullptr);
    JPH::Free(block);
    void* aligned = JPH::AlignedAllocate(100, 64);
    ASSERT_NE(aligned, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(aligned) % 64, 0u);
    JPH::AlignedFree(aligned);

    // Only the allocating half is swapped. The factory's block still goes back through the current
    // JPH::Free, which has to accept memory from std::malloc.
    JPH::Allocate = CountingAllocate;
    JPH::Factory* factory = new JPH::Factory;
    EXPECT_EQ(allocations, 1) << "engine objects allocate through the hooks";
    delete factory;
    JPH::RegisterDefaultAllocator();
    // Goes through the restored default, so the count stays at 1.
    JPH::Free(JPH::Allocate(8));
    EXPECT_EQ(allocations, 1);
}

TEST(CoreRegisterTypes, FillsTheFactoryAndUnregisterEmptiesIt)
{
    JPH::Factory::sInstance = new JPH::Factory;
    JPH::RegisterTypes();
    EXPECT_GT(JPH::Factory::sInstance->GetTypeCount(), 0u);
    EXPECT_TRUE(JPH::Factory::sInstance->IsRegistered("BoxShape"));
    JPH::RegisterTypes();
    const size_t count = JPH::Factory::sInstance->GetTypeCount();
    JPH::RegisterTypes();
    EXPECT_EQ(JPH::Factory::sInstance->GetTypeCount(), count) << "registering twice adds nothing";
    JPH::UnregisterTypes();
    EXPECT_EQ(JPH::Factory::sInstance->GetTypeCount(), 0u);
    delete JPH::Factory::sInstance;
    JPH::Factory::sInstance = nullptr;
    // sInstance is null again here, and the call has to cope with that.
    JPH::UnregisterTypes();
}

TEST(CoreRegisterTypes, WithoutAFactoryOnlyTraces)
{
    JPH::Trace = RecordTrace;
    JPH::RegisterTypes();
    ASSERT_EQ(traces.size(), 1u);
}

TEST(CoreRegisterTypes, BuildMismatchesAreReportedThroughTrace)
{
    JPH::Trace = RecordTrace;
    EXPECT_TRUE(JPH::IsBuildCompatible(324, 324, 8, true));
    EXPECT_TRUE(traces.empty());
    EXPECT_FALSE(JPH::IsBuildCompatible(323, 324, 8, true));
    EXPECT_FALSE(JPH::IsBuildCompatible(324, 324, 4, false));
    EXPECT_FALSE(JPH::IsBuildCompatible(324, 324, 8, false));
    // The compatible call left no line, and the three mismatching ones left three.
    ASSERT_EQ(traces.size(), 3u);
    EXPECT_NE(traces[0].find("Version mismatch"), std::string::npos);
    EXPECT_NE(traces[1].find("double-precision"), std::string::npos);
}

TEST(CoreTrace, DefaultWritesTheFormattedLine)
{
    testing::internal::CaptureStdout();
    JPH::Trace("%d bodies", 3);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "3 bodies\n");
}

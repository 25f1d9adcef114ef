/*
 * Follows the reference counts of a shape as a wrapper takes, shares and drops it, both for a
 * wrapper built in place and for a handle made by HandShapeToHost.
 */
#include "shapes/ShapeWrapper.h"

#include "core/ReleaseWithGlobalPool.h"
#include "shapes/SimpleShapes.h"

#include <gtest/gtest.h>

namespace {

using namespace Quilex::Physics;

TEST(shapes_WrapperDeathTest, CopyingFormRefusesAnEmptyShape)
{
    // The statement runs in a child process, and the empty pattern accepts whatever that process
    // prints.
    const JPH::RefConst<JPH::Shape> empty;
    EXPECT_DEATH(
        { ShapeWrapper wrapper(empty, &Quilex::ReleaseWithGlobalPool<ShapeWrapper, ShapeWrapper::cPoolChunkSize>); },
        "");
}

TEST(shapes_Wrapper, CopyingFormTakesItsOwnReference)
{
    const JPH::RefConst<JPH::Shape> box = SimpleShapes::CreateBox(1.0f, 1.0f, nullptr);
    {
        ShapeWrapper wrapper(box, &Quilex::ReleaseWithGlobalPool<ShapeWrapper, ShapeWrapper::cPoolChunkSize>);
        EXPECT_EQ(box->GetRefCount(), 2u);
    }
    EXPECT_EQ(box->GetRefCount(), 1u);
}

TEST(shapes_Wrapper, ReleasingTheHandleLeavesOtherHoldersTheShape)
{
    // A compound of the box keeps it alive after the handle goes.
    JPH::RefConst<JPH::Shape> box = SimpleShapes::CreateBox(1.0f, 1.0f, nullptr);
    const JPH::RefConst<JPH::Shape> scaled = SimpleShapes::Scale(box, 2.0f);
    const JPH::Shape* raw = box.GetPtr();
    ShapeWrapper* handle = HandShapeToHost(std::move(box));
    // The two holders are the handle and the scaled shape, since box was moved from. Releasing the
    // handle leaves one, so raw may still be read afterwards.
    EXPECT_EQ(raw->GetRefCount(), 2u);
    intrusive_ptr_release(handle);
    EXPECT_EQ(raw->GetRefCount(), 1u);
    EXPECT_NEAR(scaled->GetMassProperties().mMass, 64.0f, 1.0e-3f);
}

} // namespace

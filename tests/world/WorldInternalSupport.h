#pragma once

#include "WorldTestSupport.h"
#include "engine/Body/BodyLock.h"
#include "engine/Physics/BodyInterface.h"
#include "quilex_native.h"
#include "shapes/ShapeWrapper.h"
#include "world/PhysicalWorld.h"
#include "world/PhysicsBody.h"

#include <boost/intrusive_ptr.hpp>

#include <memory>

namespace WorldTest {

using Quilex::Physics::PhysicalWorld;
using Quilex::Physics::PhysicsBody;
using BodyPointer = boost::intrusive_ptr<PhysicsBody>;

// Releases a shape handle when the test ends.
struct ShapeHandle
{
    explicit ShapeHandle(ShapeWrapper* created) : handle(created) {}
    ~ShapeHandle() { ReleaseShape(handle); }
    ShapeHandle(const ShapeHandle&) = delete;
    ShapeHandle& operator=(const ShapeHandle&) = delete;

    const JPH::RefConst<JPH::Shape>& Shape() const { return handle->GetShape(); }

    ShapeWrapper* handle;
};

// A started library, a captured log and one world.
class WorldFixture
{
protected:
    WorldFixture() : world(std::make_unique<PhysicalWorld>()) {}

    JPH::BodyInterface& Bodies() { return world->GetPhysicsSystem().GetBodyInterface(); }

    JPH::DVec3 PositionOf(const PhysicsBody& body) { return Bodies().GetPosition(body.id); }

    // Runs the given number of fixed steps, one per process call: once the accumulator
    // holds one step length, each call with one more runs exactly one step.
    void Steps(int count)
    {
        if (!primed)
        {
            world->Process(StepLength);
            primed = true;
        }
        for (int step = 0; step < count; ++step)
            world->Process(StepLength);
    }

    LogCapture log;
    std::unique_ptr<PhysicalWorld> world;
    bool primed = false;
    ShapeHandle box{CreateBoxShape(0.5f, 1000.0f)};
    ShapeHandle sphere{CreateSphereShape(0.5f, 1000.0f)};
    ShapeHandle floorBox{CreateBoxShapeWithDimensions(JVecF3{50.0f, 0.5f, 50.0f}, 1000.0f)};
};

} // namespace WorldTest

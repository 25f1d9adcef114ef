// The state dump, read back: the same bodies, shapes and transforms as the world holds.
#include "WorldInternalSupport.h"
#include "support/BulletDumpReader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace WorldTest;
using DumpTest::DumpedBody;
using DumpTest::DumpedShapeType;

namespace {
class WorldDump : public ::testing::Test, public WorldFixture
{
protected:
    // A test that stops before dumping leaves no file, and remove then just returns false.
    ~WorldDump() override { std::filesystem::remove(path); }

    // The process id keeps test processes that run at the same time off each other's files. Tests
    // within one process share the path, so each removes its file when it ends.
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quilex-world-dump-" + std::to_string(::getpid()) + ".bullet");
};

const DumpedBody* BodyNear(const std::vector<DumpedBody>& bodies, const JPH::DVec3& position)
{
    for (const DumpedBody& body : bodies)
    {
        if (std::abs(body.position.GetX() - position.GetX()) < 1e-6 &&
            std::abs(body.position.GetY() - position.GetY()) < 1e-6 &&
            std::abs(body.position.GetZ() - position.GetZ()) < 1e-6)
            return &body;
    }
    return nullptr;
}
} // namespace

TEST_F(WorldDump, ImporterLoadsTheSameBodiesShapesAndTransforms)
{
    const JPH::Quat turned = JPH::Quat(0.0f, 0.38268343f, 0.0f, 0.92387953f);
    auto floor = world->CreateStaticBody(floorBox.Shape(), JPH::DVec3(0, -1, 0), JPH::Quat::sIdentity(), true);
    auto ball = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(1.5, 4.0, -2.0), JPH::Quat::sIdentity(), true);
    auto crate = world->CreateMovingBody(box.Shape(), JPH::DVec3(-3.0, 2.0, 0.25), turned, true);

    ASSERT_TRUE(world->DumpSystemState(path.string()));

    const auto bodies = DumpTest::ReadBulletDump(path.string());
    ASSERT_TRUE(bodies.has_value());
    EXPECT_EQ(bodies->size(), 3u);

    const DumpedBody* floorCopy = BodyNear(*bodies, JPH::DVec3(0, -1, 0));
    const DumpedBody* ballCopy = BodyNear(*bodies, JPH::DVec3(1.5, 4.0, -2.0));
    const DumpedBody* crateCopy = BodyNear(*bodies, JPH::DVec3(-3.0, 2.0, 0.25));
    ASSERT_NE(floorCopy, nullptr);
    ASSERT_NE(ballCopy, nullptr);
    ASSERT_NE(crateCopy, nullptr);

    EXPECT_EQ(ballCopy->shapeType, DumpedShapeType::Sphere);
    EXPECT_EQ(crateCopy->shapeType, DumpedShapeType::Box);
    EXPECT_EQ(floorCopy->shapeType, DumpedShapeType::Box);
    EXPECT_TRUE(floorCopy->isStatic);
    EXPECT_FALSE(ballCopy->isStatic);
    EXPECT_NEAR(std::abs(crateCopy->rotation.Dot(turned)), 1.0f, 1e-6f);

    for (auto* body : {&crate, &ball, &floor})
        world->DestroyBody(*body);
}

TEST_F(WorldDump, SecondDumpReplacesTheFirst)
{
    auto ball = world->CreateMovingBody(sphere.Shape(), JPH::DVec3(0, 4, 0), JPH::Quat::sIdentity(), true);
    auto crate = world->CreateMovingBody(box.Shape(), JPH::DVec3(0, 8, 0), JPH::Quat::sIdentity(), true);
    ASSERT_TRUE(world->DumpSystemState(path.string()));
    world->DestroyBody(crate);
    ASSERT_TRUE(world->DumpSystemState(path.string()));

    const auto bodies = DumpTest::ReadBulletDump(path.string());
    ASSERT_TRUE(bodies.has_value());
    EXPECT_EQ(bodies->size(), 1u);
    world->DestroyBody(ball);
}

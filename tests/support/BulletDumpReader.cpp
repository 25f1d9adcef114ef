/*
 * Loads a dump through Bullet's world importer and copies each rigid body, in index order, into a
 * record of engine types, so no Bullet object outlives the call.
 */
#include "BulletDumpReader.h"

#include <BulletWorldImporter/btBulletWorldImporter.h>
#include <btBulletDynamicsCommon.h>

namespace DumpTest {

namespace {
DumpedShapeType ShapeTypeOf(const btCollisionShape& shape)
{
    switch (shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
        return DumpedShapeType::Box;
    case SPHERE_SHAPE_PROXYTYPE:
        return DumpedShapeType::Sphere;
    default:
        return DumpedShapeType::Other;
    }
}

DumpedBody Describe(const btCollisionObject& body)
{
    const btTransform& transform = body.getWorldTransform();
    const btVector3& origin = transform.getOrigin();
    const btQuaternion rotation = transform.getRotation();
    return {JPH::DVec3(origin.x(), origin.y(), origin.z()),
        JPH::Quat(float(rotation.x()), float(rotation.y()), float(rotation.z()), float(rotation.w())),
        ShapeTypeOf(*body.getCollisionShape()), body.isStaticObject()};
}
} // namespace

std::optional<std::vector<DumpedBody>> ReadBulletDump(const std::string& path)
{
    btBulletWorldImporter importer(nullptr);
    // A failed load returns nullopt, while a readable dump without bodies gives an empty vector,
    // so callers can tell the two apart.
    if (!importer.loadFile(path.c_str()))
        return std::nullopt;
    std::vector<DumpedBody> bodies;
    for (int index = 0; index < importer.getNumRigidBodies(); ++index)
        bodies.push_back(Describe(*importer.getRigidBodyByIndex(index)));
    // Frees the bodies and shapes the importer built, so it has to follow the loop that copies
    // their values out.
    importer.deleteAllData();
    return bodies;
}

} // namespace DumpTest

/* C interface of libquilex_native_without_avx.so, the game's native physics module.
 *
 * Every export uses the C calling convention and plain C types (bool is one byte).
 * Handles (PhysicalWorld, PhysicsBody, ShapeWrapper) are opaque pointers; each handle
 * that a creating export returns carries one reference owned by the caller, given back
 * with ReleaseShape or ReleasePhysicsBodyReference. Worlds are destroyed outright.
 * This header compiles as C and as C++.
 *
 * Units: seconds, metres, kilograms, radians; impulses in kg m/s, damping in 1/s.
 *
 * Threads: the lifecycle exports run on the main thread unless their comment says
 * otherwise. The main thread is the first thread that calls InitQuilexLibrary or
 * SetNativeExecutorThreads, and it stays the main thread for the life of the process, also
 * after a shut-down and after that thread has ended. The shape exports may run on any thread;
 * the world and body exports run on one host thread per world at a time, and not between
 * ProcessPhysicalWorldInBackground and WaitForPhysicsToCompleteInPhysicalWorld on that world.
 *
 * Refusals: a call that the module refuses logs one message at Error (level 3) that names
 * the export, changes nothing and returns the export's neutral result: null, false, 0, the
 * zero vector, or nothing done. So does every C++ exception inside an export: none leaves
 * the library. The exports refuse null handles and arrays they need, non-finite
 * positions, rotations, velocities, impulses, damping, gravity and ray vectors, positions
 * with a coordinate beyond 1e15 m, rotations shorter than 1e-6, and body shapes that reach
 * more than 1e15 m from their origin or have non-finite bounds. */
#ifndef QUILEX_NATIVE_H
#define QUILEX_NATIVE_H

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
// C++11 and C11 spell the compile-time check differently. The shared macro lets each layout check
// below stand once and run in both languages, so a changed record stops the build instead of
// shifting what the host reads.
#define QUILEX_STATIC_ASSERT(condition, message) static_assert(condition, message)
#else
#define QUILEX_STATIC_ASSERT(condition, message) _Static_assert(condition, message)
#endif

#if defined(QUILEX_BUILDING_LIBRARY)
// Keeps the exports in the dynamic symbol table even when the library is compiled with hidden
// visibility by default. Users of the header get an empty macro, so QUILEX_BUILDING_LIBRARY
// belongs only to the library's own build.
#define QUILEX_EXPORT __attribute__((visibility("default")))
#else
#define QUILEX_EXPORT
#endif

/// The interface version that CheckAPIVersion reports.
#define QUILEX_API_VERSION 14

/// Vector of three floats: velocities (m/s, rad/s), impulses, directions, half extents,
/// outline points (m).
typedef struct JVecF3
{
    float x, y, z; ///< Components along the world's (or the shape's) axes.
} JVecF3;

/// Vector of three doubles: world positions and ray starts, in metres.
typedef struct JVec3
{
    double x, y, z; ///< Components along the world's axes.
} JVec3;

/// Rotation quaternion of four floats. Bodies and compound records use it normalised (a finite
/// length of at least 1e-6, however large); a body-control target is kept as given unless its
/// squared length overflows a float, when it is kept normalised.
typedef struct JQuat
{
    float x, y, z; ///< Vector part: the rotation axis times the sine of half the angle.
    float w; ///< Scalar part: the cosine of half the angle.
} JQuat;

QUILEX_STATIC_ASSERT(sizeof(JVecF3) == 12, "JVecF3 must be 12 bytes");
QUILEX_STATIC_ASSERT(sizeof(JVec3) == 24, "JVec3 must be 24 bytes");
QUILEX_STATIC_ASSERT(sizeof(JQuat) == 16, "JQuat must be 16 bytes");

#ifdef __cplusplus
namespace Quilex::Physics {
class PhysicalWorld;
class PhysicsBody;
class ShapeWrapper;
#else
typedef struct PhysicalWorld PhysicalWorld;
typedef struct PhysicsBody PhysicsBody;
typedef struct ShapeWrapper ShapeWrapper;
#endif

/// One sub-shape of a compound; arrays belong to the caller.
typedef struct SubShapeDefinition
{
    JQuat rotation; ///< Rotation of the sub-shape in the compound.
    JVecF3 position; ///< Position of the sub-shape in the compound, in metres.
    uint32_t userData; ///< The sub-shape's user value, kept by the compound.
    ShapeWrapper* shape; ///< The sub-shape; the compound keeps its own reference to its engine shape.
} SubShapeDefinition;

/// One collision of a recording body, written into host memory during a process call.
typedef struct PhysicsCollision
{
    uint8_t firstUserData[8]; ///< The first body's user data (PhysicsBodySetUserData).
    uint8_t secondUserData[8]; ///< The second body's user data.
    PhysicsBody* firstBody; ///< The first body; no reference is taken.
    PhysicsBody* secondBody; ///< The second body; no reference is taken.
    uint32_t firstSubShapeIndex; ///< Top-level sub-shape of the first body's shape that touches.
    uint32_t secondSubShapeIndex; ///< Top-level sub-shape of the second body's shape that touches.
    float penetrationAmount; ///< Depth of the contact, in metres.
    bool justStarted; ///< The contact began in this process call.
} PhysicsCollision;

/// One ray hit, written into host memory.
typedef struct PhysicsRayWithUserData
{
    uint8_t userData[8]; ///< The hit body's user data, zeros when it has no companion.
    PhysicsBody* body; ///< The hit body; no reference is taken.
    uint32_t subShapeId; ///< Engine sub-shape id of the hit leaf (see ShapeGetSubShapeIndex).
    float fraction; ///< Where along the ray: 0 at the start, 1 at start + directionAndLength.
} PhysicsRayWithUserData;

#ifdef __cplusplus
} // namespace Quilex::Physics

// The C interface names these types without their namespace.
using Quilex::Physics::PhysicalWorld;
using Quilex::Physics::PhysicsBody;
using Quilex::Physics::PhysicsCollision;
using Quilex::Physics::PhysicsRayWithUserData;
using Quilex::Physics::ShapeWrapper;
using Quilex::Physics::SubShapeDefinition;
#endif

// 16 + 12 + 4 + 8 = 40 with 8-byte pointers. A target with 4-byte pointers would give 36 and stop
// the build here, so the interface is for 64-bit targets only.
QUILEX_STATIC_ASSERT(sizeof(SubShapeDefinition) == 40, "SubShapeDefinition must be 40 bytes");
// The size alone would not notice two members trading places, so the offsets are checked as well.
QUILEX_STATIC_ASSERT(offsetof(SubShapeDefinition, rotation) == 0, "SubShapeDefinition layout");
QUILEX_STATIC_ASSERT(offsetof(SubShapeDefinition, position) == 16, "SubShapeDefinition layout");
QUILEX_STATIC_ASSERT(offsetof(SubShapeDefinition, userData) == 28, "SubShapeDefinition layout");
QUILEX_STATIC_ASSERT(offsetof(SubShapeDefinition, shape) == 32, "SubShapeDefinition layout");

// The members take 16 + 16 + 12 + 1 = 45 bytes, rounded up to 48 so that the next element's
// pointers stay aligned. In an array, the record with index 2 starts at byte 96.
QUILEX_STATIC_ASSERT(sizeof(PhysicsCollision) == 48, "PhysicsCollision must be 48 bytes");
QUILEX_STATIC_ASSERT(offsetof(PhysicsCollision, secondUserData) == 8, "PhysicsCollision layout");
QUILEX_STATIC_ASSERT(offsetof(PhysicsCollision, firstBody) == 16, "PhysicsCollision layout");
QUILEX_STATIC_ASSERT(offsetof(PhysicsCollision, secondBody) == 24, "PhysicsCollision layout");
QUILEX_STATIC_ASSERT(offsetof(PhysicsCollision, firstSubShapeIndex) == 32, "PhysicsCollision layout");
QUILEX_STATIC_ASSERT(offsetof(PhysicsCollision, secondSubShapeIndex) == 36, "PhysicsCollision layout");
QUILEX_STATIC_ASSERT(offsetof(PhysicsCollision, penetrationAmount) == 40, "PhysicsCollision layout");
QUILEX_STATIC_ASSERT(offsetof(PhysicsCollision, justStarted) == 44, "PhysicsCollision layout");

// 8 + 8 + 4 + 4 = 24, already a multiple of the pointer alignment, so there is no padding at the
// end.
QUILEX_STATIC_ASSERT(sizeof(PhysicsRayWithUserData) == 24, "PhysicsRayWithUserData must be 24 bytes");
QUILEX_STATIC_ASSERT(offsetof(PhysicsRayWithUserData, body) == 8, "PhysicsRayWithUserData layout");
QUILEX_STATIC_ASSERT(offsetof(PhysicsRayWithUserData, subShapeId) == 16, "PhysicsRayWithUserData layout");
QUILEX_STATIC_ASSERT(offsetof(PhysicsRayWithUserData, fraction) == 20, "PhysicsRayWithUserData layout");

/// Receives every log message at or above the minimum level, on the thread that logs;
/// messageLength bytes from message are the text (no terminator is promised); level is the
/// message's log level (0 Debug, 1 Info, 2 Warning, 3 Error, 4 Write).
typedef void (*LogForwardingCallback)(const char* message, int32_t messageLength, int8_t level);

/// Decides whether a body pair may collide; false rejects all of the pair's contacts.
/// Called on physics job threads with a record that lives only for the call.
#ifdef __cplusplus
typedef bool (*CollisionFilterCallback)(const PhysicsCollision& collision);
#else
// C has no references, so it takes a pointer; both pass the record's address in the same way on
// the platform's ABI. As it runs on job threads, state that the callback shares with other threads
// needs its own synchronisation.
typedef bool (*CollisionFilterCallback)(const PhysicsCollision* collision);
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Lifecycle, logging and workers */
/// The interface version, QUILEX_API_VERSION. Any thread, at any time.
QUILEX_EXPORT int32_t CheckAPIVersion(void);
/// Starts the module (engine hooks and types, one worker); returns 0. Needed before shapes
/// and worlds are made. The first start-up fixes the main thread; a start-up after a shut-down
/// brings the workers back. On another thread it logs an Error and brings no worker back:
/// background runs then run on the calling thread.
QUILEX_EXPORT int32_t InitQuilexLibrary(void);
/// Ends the workers, the engine's types and the log callback. A background run still queued
/// runs on this thread first. Main thread only (any other thread aborts the process). Until the
/// next start-up on the main thread, background runs run on the calling thread.
QUILEX_EXPORT void ShutdownQuilexLibrary(void);
/// Sends every later message to callback, or back to standard output for null. Only while
/// no other thread logs (no world steps, no worker runs).
QUILEX_EXPORT void SetLogForwardingCallback(LogForwardingCallback callback);
/// Minimum level of the messages that are passed on: the low byte of level, read as a
/// signed value (default 1, Info). Only while no other thread logs.
QUILEX_EXPORT void SetLogLevel(int32_t level);
/// Starts or ends workers until there are count of them; below 1 logs an Error and uses 1.
/// Returns at once: an ended worker finishes its task, then its thread goes. Main thread only
/// (any other thread aborts the process).
QUILEX_EXPORT void SetNativeExecutorThreads(int32_t count);
/// The wanted number of workers. Any thread.
QUILEX_EXPORT int32_t GetNativeExecutorThreads(void);

/* Shapes */
/// A cube of edge 2 * halfExtent metres and density in kg/m^3, with one reference for the
/// caller. Dimensions are not checked; bodies refuse a shape that is too large (see top).
QUILEX_EXPORT ShapeWrapper* CreateBoxShape(float halfExtent, float density);
/// A box of the given half extents (m) and density (kg/m^3), with one reference for the caller.
QUILEX_EXPORT ShapeWrapper* CreateBoxShapeWithDimensions(JVecF3 halfExtents, float density);
/// A sphere of radius metres and density in kg/m^3, with one reference for the caller.
QUILEX_EXPORT ShapeWrapper* CreateSphereShape(float radius, float density);
/// A cylinder along y of height 2 * halfHeight and the radius (m), with one reference for
/// the caller.
QUILEX_EXPORT ShapeWrapper* CreateCylinderShape(float halfHeight, float radius, float density);
/// Convex hull of count points times scale (convexRadius in metres). A hull the engine
/// refuses, or null points with a count, gives a handle that holds no shape (null only on an
/// exception).
QUILEX_EXPORT ShapeWrapper* CreateConvexShape(
    const JVecF3* points, uint32_t count, float density, float scale, float convexRadius);
/// The hull of the outline points times scale, swept along y over thickness metres. Refused
/// like CreateConvexShape; count 0 logs "Microbe shape point count is 0".
QUILEX_EXPORT ShapeWrapper* CreateMicrobeShapeConvex(
    JVecF3* points, uint32_t count, float density, float scale, float thickness);
/// A compound of spheres of radius scale at each point times scale. Refused like
/// CreateMicrobeShapeConvex.
QUILEX_EXPORT ShapeWrapper* CreateMicrobeShapeSpheres(JVecF3* points, uint32_t count, float density, float scale);
/// A static compound whose sub-shape k is record k. A refused build, or null records with a
/// count, gives a handle that holds no shape.
QUILEX_EXPORT ShapeWrapper* CreateStaticCompoundShape(SubShapeDefinition* subShapes, uint32_t count);
/// Gives back one reference of the handle; null does nothing. Bodies keep their shapes.
QUILEX_EXPORT void ReleaseShape(ShapeWrapper* shape);

/* Shape queries */
/// Mass of the shape in kilograms; 0 with an Error for a null handle or one without shape.
QUILEX_EXPORT float ShapeGetMass(ShapeWrapper* shape);
/// Index of the top-level sub-shape that the engine sub-shape id names (0 for a shape that
/// is not a compound); 0 with an Error for a null handle or one without shape.
QUILEX_EXPORT uint32_t ShapeGetSubShapeIndex(ShapeWrapper* shape, uint32_t subShapeId);
/// As ShapeGetSubShapeIndex, and for a compound writes the id of the rest of the path into
/// *remainder. A null shape or remainder gives 0 with an Error.
QUILEX_EXPORT uint32_t ShapeGetSubShapeIndexWithRemainder(
    ShapeWrapper* shape, uint32_t subShapeId, uint32_t* remainder);
/// The angular velocity (rad/s) that torque (N m) gives the shape over deltaTime seconds;
/// the zero vector with an Error for a null handle or one without shape.
QUILEX_EXPORT JVecF3 ShapeCalculateResultingAngularVelocity(ShapeWrapper* shape, JVecF3 torque, float deltaTime);

/* Worlds */
/// A new world with gravity (0, -9.81, 0) m/s^2, owned by the caller; null on an exception.
QUILEX_EXPORT PhysicalWorld* CreatePhysicalWorld(void);
/// Destroys the world (waiting for its background run); null does nothing. Detach or
/// destroy its bodies first.
QUILEX_EXPORT void DestroyPhysicalWorld(PhysicalWorld* world);
/// Adds delta seconds and runs every due fixed step of 1/60 s on this thread; true when a
/// step ran. Refused (false) during a background run of the world.
QUILEX_EXPORT bool ProcessPhysicalWorld(PhysicalWorld* world, float delta);
/// As ProcessPhysicalWorld, the steps run as one task on a worker; wait for it before any
/// other call on the world or its bodies. Refused while a run is still going.
QUILEX_EXPORT void ProcessPhysicalWorldInBackground(PhysicalWorld* world, float delta);
/// Waits for the world's background run; true when it ran a step. May overlap the run.
QUILEX_EXPORT bool WaitForPhysicsToCompleteInPhysicalWorld(PhysicalWorld* world);
/// Seconds that the last physics update took.
QUILEX_EXPORT float PhysicalWorldGetPhysicsLatestTime(PhysicalWorld* world);
/// Mean seconds of the last 30 physics updates.
QUILEX_EXPORT float PhysicalWorldGetPhysicsAverageTime(PhysicalWorld* world);
/// Sets the gravity (m/s^2) from the next step on; wakes nobody. A non-finite component
/// is refused.
QUILEX_EXPORT void PhysicalWorldSetGravity(PhysicalWorld* world, JVecF3 gravity);
/// Sets the gravity to zero.
QUILEX_EXPORT void PhysicalWorldRemoveGravity(PhysicalWorld* world);
/// Writes up to maxResults hits of the segment from start to start + directionAndLength (m)
/// and returns their number. Refused (0): no results room, a bad start or a non-finite ray.
QUILEX_EXPORT int32_t PhysicalWorldCastRayGetAll(
    PhysicalWorld* world, JVec3 start, JVecF3 directionAndLength, PhysicsRayWithUserData* results, int32_t maxResults);
/// Writes the engine's binary state of the world to the file at path; false (with an
/// Error) when the file cannot be opened or path is null.
QUILEX_EXPORT bool PhysicalWorldDumpPhysicsState(PhysicalWorld* world, const char* path);

/* Debug drawing: accepted and ignored, the module draws nothing */
/// Ignored.
QUILEX_EXPORT void PhysicalWorldSetDebugDrawLevel(PhysicalWorld* world, int32_t level);
/// Ignored (a null world is refused).
QUILEX_EXPORT void PhysicalWorldSetDebugDrawCameraLocation(PhysicalWorld* world, JVecF3 position);
/// Returns false: the module has no debug drawing.
QUILEX_EXPORT bool SetDebugDrawerCallbacks(void);
/// Does nothing.
QUILEX_EXPORT void DisableDebugDrawerCallbacks(void);

/* Body life */
/// A dynamic body at position (m) with rotation, added and awake when addToWorld, with one
/// reference for the caller. Null for a refused handle, transform or shape (see top).
QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateMovingBody(
    PhysicalWorld* world, ShapeWrapper* shape, JVec3 position, JQuat rotation, bool addToWorld);
/// As PhysicalWorldCreateMovingBody, without translation along each non-zero component of
/// lockedAxes and, with lockRotation, without rotation about the other axes.
QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateMovingBodyWithAxisLock(PhysicalWorld* world, ShapeWrapper* shape,
    JVec3 position, JQuat rotation, JVecF3 lockedAxes, bool lockRotation, bool addToWorld);
/// A static body, added without waking anything when addToWorld. Refused like
/// PhysicalWorldCreateMovingBody.
QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateStaticBody(
    PhysicalWorld* world, ShapeWrapper* shape, JVec3 position, JQuat rotation, bool addToWorld);
/// A static sensor, always added; motionType is not used. Refused like
/// PhysicalWorldCreateMovingBody.
QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateSensor(PhysicalWorld* world, ShapeWrapper* shape, JVec3 position,
    JQuat rotation, uint8_t motionType, bool detectStaticBodies);
/// Adds a body detached from this world back to it; a null body does nothing.
QUILEX_EXPORT void PhysicalWorldAddBody(PhysicalWorld* world, PhysicsBody* body, bool activate);
/// Takes the body out of the simulation and keeps it (its constraints and control end); a
/// null body does nothing.
QUILEX_EXPORT void PhysicalWorldDetachBody(PhysicalWorld* world, PhysicsBody* body);
/// Destroys the body in its world; the caller's reference stays. Null handles do nothing.
QUILEX_EXPORT void DestroyPhysicalWorldBody(PhysicalWorld* world, PhysicsBody* body);
/// Gives back one reference of the body; null does nothing.
QUILEX_EXPORT void ReleasePhysicsBodyReference(PhysicsBody* body);
/// Whether the body is detached from its world.
QUILEX_EXPORT bool PhysicsBodyIsDetached(PhysicsBody* body);
/// Stores up to 8 bytes of host data, copied into collision records and ray hits; a longer
/// length is refused with an Error, null data stores nothing.
QUILEX_EXPORT void PhysicsBodySetUserData(PhysicsBody* body, const char* data, int32_t length);

/* Body motion */
/// Sets the linear damping (1/s), stored as given; a non-finite value is refused.
QUILEX_EXPORT void SetPhysicsBodyLinearDamping(PhysicalWorld* world, PhysicsBody* body, float linearDamping);
/// Sets the linear and angular damping (1/s); a non-finite value refuses both.
QUILEX_EXPORT void SetPhysicsBodyLinearAndAngularDamping(
    PhysicalWorld* world, PhysicsBody* body, float linearDamping, float angularDamping);
/// Writes the body's position (m) and rotation; (0, 0, 0) and (0, 0, 0, 0) with an Error for
/// a destroyed body. Null records are refused and nothing is written.
QUILEX_EXPORT void ReadPhysicsBodyTransform(PhysicalWorld* world, PhysicsBody* body, JVec3* position, JQuat* rotation);
/// Writes the body's linear (m/s) and angular (rad/s) velocity; zeros for a static body, and
/// with an Error for a destroyed one. Null records are refused.
QUILEX_EXPORT void ReadPhysicsBodyVelocity(
    PhysicalWorld* world, PhysicsBody* body, JVecF3* velocity, JVecF3* angularVelocity);
/// Adds impulse (kg m/s) to the body's momentum without waking it; non-finite is refused.
QUILEX_EXPORT void GiveImpulse(PhysicalWorld* world, PhysicsBody* body, JVecF3 impulse);
/// Adds an angular impulse (kg m^2/s) without waking the body; non-finite is refused.
QUILEX_EXPORT void GiveAngularImpulse(PhysicalWorld* world, PhysicsBody* body, JVecF3 angularImpulse);
/// Sets the linear velocity (m/s), clamped to 500 m/s; wakes nobody; non-finite is refused.
QUILEX_EXPORT void SetBodyVelocity(PhysicalWorld* world, PhysicsBody* body, JVecF3 velocity);
/// Sets the angular velocity (rad/s), clamped to about 47 rad/s; non-finite is refused.
QUILEX_EXPORT void SetBodyAngularVelocity(PhysicalWorld* world, PhysicsBody* body, JVecF3 angularVelocity);
/// Sets both velocities under one lock; a non-finite component refuses both.
QUILEX_EXPORT void SetBodyVelocityAndAngularVelocity(
    PhysicalWorld* world, PhysicsBody* body, JVecF3 velocity, JVecF3 angularVelocity);
/// Moves the body's origin to position (m), waking it when activate. A non-finite position
/// or one beyond 1e15 m is refused and the body stays.
QUILEX_EXPORT void SetBodyPosition(PhysicalWorld* world, PhysicsBody* body, JVec3 position, bool activate);
/// Moves and turns the body; without activate an unchanged transform is not written. Refused
/// like SetBodyPosition, and for a non-finite or zero rotation.
QUILEX_EXPORT void SetBodyPositionAndRotation(
    PhysicalWorld* world, PhysicsBody* body, JVec3 position, JQuat rotation, bool activate);
/// Allows or forbids the body to sleep; wakes nobody.
QUILEX_EXPORT void SetBodyAllowSleep(PhysicalWorld* world, PhysicsBody* body, bool allowSleep);
/// Moves a body more than 0.0005 m off the plane y = 0 onto it; true when it moved.
QUILEX_EXPORT bool FixBodyYCoordinateToZero(PhysicalWorld* world, PhysicsBody* body);
/// Gives the body the shape (mass recomputed), waking it when activate and not detached. A
/// handle that holds no shape, or a shape beyond 1e15 m or with non-finite bounds, is refused.
QUILEX_EXPORT void ChangeBodyShape(PhysicalWorld* world, PhysicsBody* body, ShapeWrapper* shape, bool activate);

/* Body control and axis locks */
/// Every step pushes the body by movement (kg m/s per 1/60 s) and turns it toward
/// targetRotation at the remaining angle / rotationRate (s) rad/s. Refused: non-finite values,
/// a zero target, a NaN, infinite, denormal or non-positive rate, a detached body.
QUILEX_EXPORT void SetBodyControl(
    PhysicalWorld* world, PhysicsBody* body, JVecF3 movement, JQuat targetRotation, float rotationRate);
/// Ends body control; null handles or a body without control do nothing.
QUILEX_EXPORT void DisableBodyControl(PhysicalWorld* world, PhysicsBody* body);
/// Holds the body's centre of mass on each world axis whose component of axis is not 0 (and,
/// with lockRotation, its orientation about the other axes); the body keeps the constraint.
QUILEX_EXPORT void PhysicsBodyAddAxisLock(PhysicalWorld* world, PhysicsBody* body, JVecF3 axis, bool lockRotation);

/* Body collisions */
/// Switches all of the body's collisions on or off.
QUILEX_EXPORT void PhysicsBodySetCollisionEnabledState(PhysicalWorld* world, PhysicsBody* body, bool enabled);
/// The body no longer collides with otherBody (duplicates are skipped).
QUILEX_EXPORT void PhysicsBodyAddCollisionIgnore(PhysicalWorld* world, PhysicsBody* body, const PhysicsBody* otherBody);
/// Removes otherBody from the body's ignore list.
QUILEX_EXPORT void PhysicsBodyRemoveCollisionIgnore(
    PhysicalWorld* world, PhysicsBody* body, const PhysicsBody* otherBody);
/// Empties the body's ignore list.
QUILEX_EXPORT void PhysicsBodyClearCollisionIgnores(PhysicalWorld* world, PhysicsBody* body);
/// Replaces the ignore list with the one body ignoredBodies (count above 1 logs an Error and
/// reads only it); count below 1 empties the list.
QUILEX_EXPORT void PhysicsBodySetCollisionIgnores(
    PhysicalWorld* world, PhysicsBody* body, PhysicsBody* ignoredBodies, int32_t count);
/// Replaces the ignore list with otherBody alone.
QUILEX_EXPORT void PhysicsBodyClearAndSetSingleIgnore(
    PhysicalWorld* world, PhysicsBody* body, const PhysicsBody* otherBody);
/// Asks callback about every pair of the body (on physics job threads); null logs Errors
/// and clears the callback.
QUILEX_EXPORT void PhysicsBodyAddCollisionFilter(
    PhysicalWorld* world, PhysicsBody* body, CollisionFilterCallback callback);
/// Removes the body's collision filter.
QUILEX_EXPORT void PhysicsBodyDisableCollisionFilter(PhysicalWorld* world, PhysicsBody* body);
/// Records the body's collisions of each process call into the host array; returns the live
/// record count, or null (recording off, with an Error) for a capacity below 1.
QUILEX_EXPORT int32_t* PhysicsBodyEnableCollisionRecording(
    PhysicalWorld* world, PhysicsBody* body, PhysicsCollision* collisionRecordingTarget, int32_t maxRecordedCollisions);
/// Stops recording and forgets the array.
QUILEX_EXPORT void PhysicsBodyDisableCollisionRecording(PhysicalWorld* world, PhysicsBody* body);
/// Forgets the recording array only (recording stays on and writes nothing).
QUILEX_EXPORT void PhysicsBodyForceClearRecordingTargets(PhysicsBody* body);

#ifdef __cplusplus
} // extern "C"
#endif

#endif /* QUILEX_NATIVE_H */

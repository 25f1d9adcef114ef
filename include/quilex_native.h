/* C interface of libquilex_native_without_avx.so, the game's native physics module.
 *
 * Every export uses the C calling convention and plain C types (bool is one byte).
 * Handles (PhysicalWorld, PhysicsBody, ShapeWrapper) are opaque pointers; each handle
 * that a creating export returns carries one reference owned by the caller, given back
 * with ReleaseShape or ReleasePhysicsBodyReference. Worlds are destroyed outright.
 * This header compiles as C and as C++. */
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

/* The interface version that CheckAPIVersion reports. */
#define QUILEX_API_VERSION 14

/* Vector of three floats: velocities, impulses, directions, half extents, outline points. */
typedef struct JVecF3
{
    // The floats lie at offsets 0, 4 and 8 and need only 4-byte alignment, so an array of these
    // steps by 12 bytes. It can't be read as an array of 16-byte SIMD vectors.
    float x, y, z;
} JVecF3;

/* Vector of three doubles: world positions and ray starts. */
typedef struct JVec3
{
    // Doubles keep precision far from the origin: near 1,000,000 neighbouring floats are 0.0625
    // apart, so passing a position through JVecF3 would make it jump in steps of that size.
    double x, y, z;
} JVec3;

/* Quaternion of four floats. */
typedef struct JQuat
{
    // The scalar part w comes last, so no rotation is {0, 0, 0, 1}; a zero-filled record is not a
    // rotation. The conversion to the engine's type keeps the length as given, so a quaternion
    // that isn't of unit length arrives that way.
    float x, y, z, w;
} JQuat;

// These three records cross the interface by value and inside arrays, so their sizes are part of
// the binary contract: 3 * 4, 3 * 8 and 4 * 4 bytes, without padding.
QUILEX_STATIC_ASSERT(sizeof(JVecF3) == 12, "JVecF3 must be 12 bytes");
QUILEX_STATIC_ASSERT(sizeof(JVec3) == 24, "JVec3 must be 24 bytes");
QUILEX_STATIC_ASSERT(sizeof(JQuat) == 16, "JQuat must be 16 bytes");

#ifdef __cplusplus
namespace Quilex::Physics
{
// C++ sees namespaced classes where C sees plain structs. The exports still link from both,
// because extern "C" symbols carry neither namespaces nor parameter types.
class PhysicalWorld;
class PhysicsBody;
class ShapeWrapper;
#else
// Incomplete types: C code can store and pass the pointers, but can't dereference them, copy the
// objects or take their size.
typedef struct PhysicalWorld PhysicalWorld;
typedef struct PhysicsBody PhysicsBody;
typedef struct ShapeWrapper ShapeWrapper;
#endif

/* One sub-shape of a compound; arrays belong to the caller. */
typedef struct SubShapeDefinition
{
    JQuat rotation;
    JVecF3 position;
    // Fills bytes 28 to 31, which would otherwise be padding before the 8-byte aligned pointer. It
    // is a single 32-bit number, unlike the eight raw bytes of user data in the two result
    // records.
    uint32_t userData;
    ShapeWrapper* shape;
} SubShapeDefinition;

/* One collision of a recording body, written into host memory. */
typedef struct PhysicsCollision
{
    // Eight raw bytes of fixed width, not a C string: nothing here promises a terminator, and a
    // zero byte need not mark the end.
    uint8_t firstUserData[8];
    uint8_t secondUserData[8];
    // Only creating exports hand a reference to the caller, so a body pointer read from a record
    // brings none that the reader should release.
    PhysicsBody* firstBody;
    PhysicsBody* secondBody;
    uint32_t firstSubShapeIndex;
    uint32_t secondSubShapeIndex;
    float penetrationAmount;
    // The last member sits at offset 44 and takes one byte. Three bytes of padding follow, since
    // the pointers make the record's alignment 8; a host declaration must give this field one
    // byte, not a four-byte boolean.
    bool justStarted;
} PhysicsCollision;

/* One ray hit, written into host memory. */
typedef struct PhysicsRayWithUserData
{
    // Same fixed-width raw bytes as in PhysicsCollision, with the same caution about terminators.
    uint8_t userData[8];
    PhysicsBody* body;
    uint32_t subShapeId;
    float fraction;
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

/* Receives every log message at or above the minimum level; messageLength bytes from
 * message are the text (no terminator is promised); level is the message's log level. */
typedef void (*LogForwardingCallback)(const char* message, int32_t messageLength, int8_t level);

/* Decides whether a body pair may collide; false rejects all of the pair's contacts.
 * Called on physics job threads with a record that lives only for the call. */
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
QUILEX_EXPORT int32_t CheckAPIVersion(void);
// Returns 0. Call it from the thread that will manage the library: the first use of the task
// system marks the calling thread as the main one, and shutdown and thread-count changes abort the
// process on any other.
QUILEX_EXPORT int32_t InitQuilexLibrary(void);
// Joins the workers and ends log forwarding, so the callback can be dropped once this returns. A
// later InitQuilexLibrary on the main thread starts the workers again with the last requested
// count.
QUILEX_EXPORT void ShutdownQuilexLibrary(void);
// Null brings back standard output. The logger takes no lock, so swap the callback only while no
// other thread can log.
QUILEX_EXPORT void SetLogForwardingCallback(LogForwardingCallback callback);
// Messages below the level are dropped: 3 keeps errors and Write messages, while 5 silences
// everything. Since only the low byte counts, 256 acts as 0.
QUILEX_EXPORT void SetLogLevel(int32_t level);
// Main thread only. A count below 1 is logged and becomes 1; after a shutdown the call is logged
// and ignored. Lowering the count doesn't wait for workers to leave: going from 4 to 2 queues two
// quit entries, and each ends the worker that takes it.
QUILEX_EXPORT void SetNativeExecutorThreads(int32_t count);
// Reports the requested count, not a tally of live threads, so it keeps its value after a
// shutdown.
QUILEX_EXPORT int32_t GetNativeExecutorThreads(void);

/* Shapes */
QUILEX_EXPORT ShapeWrapper* CreateBoxShape(float halfExtent, float density);
// The vector travels by value, so a host declaration must match the member types and not just the
// size: calling conventions may pass floats and integers in different registers.
QUILEX_EXPORT ShapeWrapper* CreateBoxShapeWithDimensions(JVecF3 halfExtents, float density);
QUILEX_EXPORT ShapeWrapper* CreateSphereShape(float radius, float density);
QUILEX_EXPORT ShapeWrapper* CreateCylinderShape(float halfHeight, float radius, float density);
QUILEX_EXPORT ShapeWrapper* CreateConvexShape(
    const JVecF3* points, uint32_t count, float density, float scale, float convexRadius);
// Unlike CreateConvexShape, this takes points without const, so the signature doesn't promise that
// the array stays unchanged.
QUILEX_EXPORT ShapeWrapper* CreateMicrobeShapeConvex(
    JVecF3* points, uint32_t count, float density, float scale, float thickness);
QUILEX_EXPORT ShapeWrapper* CreateMicrobeShapeSpheres(JVecF3* points, uint32_t count, float density, float scale);
QUILEX_EXPORT ShapeWrapper* CreateStaticCompoundShape(SubShapeDefinition* subShapes, uint32_t count);
QUILEX_EXPORT void ReleaseShape(ShapeWrapper* shape);

/* Shape queries */
QUILEX_EXPORT float ShapeGetMass(ShapeWrapper* shape);
QUILEX_EXPORT uint32_t ShapeGetSubShapeIndex(ShapeWrapper* shape, uint32_t subShapeId);
QUILEX_EXPORT uint32_t ShapeGetSubShapeIndexWithRemainder(ShapeWrapper* shape, uint32_t subShapeId, uint32_t* remainder);
QUILEX_EXPORT JVecF3 ShapeCalculateResultingAngularVelocity(ShapeWrapper* shape, JVecF3 torque, float deltaTime);

/* Worlds */
QUILEX_EXPORT PhysicalWorld* CreatePhysicalWorld(void);
QUILEX_EXPORT void DestroyPhysicalWorld(PhysicalWorld* world);
QUILEX_EXPORT bool ProcessPhysicalWorld(PhysicalWorld* world, float delta);
QUILEX_EXPORT void ProcessPhysicalWorldInBackground(PhysicalWorld* world, float delta);
QUILEX_EXPORT bool WaitForPhysicsToCompleteInPhysicalWorld(PhysicalWorld* world);
QUILEX_EXPORT float PhysicalWorldGetPhysicsLatestTime(PhysicalWorld* world);
QUILEX_EXPORT float PhysicalWorldGetPhysicsAverageTime(PhysicalWorld* world);
QUILEX_EXPORT void PhysicalWorldSetGravity(PhysicalWorld* world, JVecF3 gravity);
QUILEX_EXPORT void PhysicalWorldRemoveGravity(PhysicalWorld* world);
// Each result slot takes 24 bytes, so room for 64 hits means a buffer of 1536 bytes.
QUILEX_EXPORT int32_t PhysicalWorldCastRayGetAll(
    PhysicalWorld* world, JVec3 start, JVecF3 directionAndLength, PhysicsRayWithUserData* results, int32_t maxResults);
QUILEX_EXPORT bool PhysicalWorldDumpPhysicsState(PhysicalWorld* world, const char* path);

/* Debug drawing: accepted and ignored, the module draws nothing */
QUILEX_EXPORT void PhysicalWorldSetDebugDrawLevel(PhysicalWorld* world, int32_t level);
QUILEX_EXPORT void PhysicalWorldSetDebugDrawCameraLocation(PhysicalWorld* world, JVecF3 position);
QUILEX_EXPORT bool SetDebugDrawerCallbacks(void);
QUILEX_EXPORT void DisableDebugDrawerCallbacks(void);

/* Body life */
QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateMovingBody(
    PhysicalWorld* world, ShapeWrapper* shape, JVec3 position, JQuat rotation, bool addToWorld);
QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateMovingBodyWithAxisLock(PhysicalWorld* world, ShapeWrapper* shape,
    JVec3 position, JQuat rotation, JVecF3 lockedAxes, bool lockRotation, bool addToWorld);
QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateStaticBody(
    PhysicalWorld* world, ShapeWrapper* shape, JVec3 position, JQuat rotation, bool addToWorld);
QUILEX_EXPORT PhysicsBody* PhysicalWorldCreateSensor(PhysicalWorld* world, ShapeWrapper* shape, JVec3 position,
    JQuat rotation, uint8_t motionType, bool detectStaticBodies);
QUILEX_EXPORT void PhysicalWorldAddBody(PhysicalWorld* world, PhysicsBody* body, bool activate);
QUILEX_EXPORT void PhysicalWorldDetachBody(PhysicalWorld* world, PhysicsBody* body);
QUILEX_EXPORT void DestroyPhysicalWorldBody(PhysicalWorld* world, PhysicsBody* body);
QUILEX_EXPORT void ReleasePhysicsBodyReference(PhysicsBody* body);
QUILEX_EXPORT bool PhysicsBodyIsDetached(PhysicsBody* body);
QUILEX_EXPORT void PhysicsBodySetUserData(PhysicsBody* body, const char* data, int32_t length);

/* Body motion */
QUILEX_EXPORT void SetPhysicsBodyLinearDamping(PhysicalWorld* world, PhysicsBody* body, float linearDamping);
QUILEX_EXPORT void SetPhysicsBodyLinearAndAngularDamping(
    PhysicalWorld* world, PhysicsBody* body, float linearDamping, float angularDamping);
QUILEX_EXPORT void ReadPhysicsBodyTransform(PhysicalWorld* world, PhysicsBody* body, JVec3* position, JQuat* rotation);
QUILEX_EXPORT void ReadPhysicsBodyVelocity(
    PhysicalWorld* world, PhysicsBody* body, JVecF3* velocity, JVecF3* angularVelocity);
QUILEX_EXPORT void GiveImpulse(PhysicalWorld* world, PhysicsBody* body, JVecF3 impulse);
QUILEX_EXPORT void GiveAngularImpulse(PhysicalWorld* world, PhysicsBody* body, JVecF3 angularImpulse);
QUILEX_EXPORT void SetBodyVelocity(PhysicalWorld* world, PhysicsBody* body, JVecF3 velocity);
QUILEX_EXPORT void SetBodyAngularVelocity(PhysicalWorld* world, PhysicsBody* body, JVecF3 angularVelocity);
QUILEX_EXPORT void SetBodyVelocityAndAngularVelocity(
    PhysicalWorld* world, PhysicsBody* body, JVecF3 velocity, JVecF3 angularVelocity);
QUILEX_EXPORT void SetBodyPosition(PhysicalWorld* world, PhysicsBody* body, JVec3 position, bool activate);
QUILEX_EXPORT void SetBodyPositionAndRotation(
    PhysicalWorld* world, PhysicsBody* body, JVec3 position, JQuat rotation, bool activate);
QUILEX_EXPORT void SetBodyAllowSleep(PhysicalWorld* world, PhysicsBody* body, bool allowSleep);
QUILEX_EXPORT bool FixBodyYCoordinateToZero(PhysicalWorld* world, PhysicsBody* body);
QUILEX_EXPORT void ChangeBodyShape(PhysicalWorld* world, PhysicsBody* body, ShapeWrapper* shape, bool activate);

/* Body control and axis locks */
QUILEX_EXPORT void SetBodyControl(
    PhysicalWorld* world, PhysicsBody* body, JVecF3 movement, JQuat targetRotation, float rotationRate);
QUILEX_EXPORT void DisableBodyControl(PhysicalWorld* world, PhysicsBody* body);
QUILEX_EXPORT void PhysicsBodyAddAxisLock(PhysicalWorld* world, PhysicsBody* body, JVecF3 axis, bool lockRotation);

/* Body collisions */
QUILEX_EXPORT void PhysicsBodySetCollisionEnabledState(PhysicalWorld* world, PhysicsBody* body, bool enabled);
QUILEX_EXPORT void PhysicsBodyAddCollisionIgnore(PhysicalWorld* world, PhysicsBody* body, const PhysicsBody* otherBody);
QUILEX_EXPORT void PhysicsBodyRemoveCollisionIgnore(
    PhysicalWorld* world, PhysicsBody* body, const PhysicsBody* otherBody);
QUILEX_EXPORT void PhysicsBodyClearCollisionIgnores(PhysicalWorld* world, PhysicsBody* body);
QUILEX_EXPORT void PhysicsBodySetCollisionIgnores(
    PhysicalWorld* world, PhysicsBody* body, PhysicsBody* ignoredBodies, int32_t count);
QUILEX_EXPORT void PhysicsBodyClearAndSetSingleIgnore(
    PhysicalWorld* world, PhysicsBody* body, const PhysicsBody* otherBody);
QUILEX_EXPORT void PhysicsBodyAddCollisionFilter(
    PhysicalWorld* world, PhysicsBody* body, CollisionFilterCallback callback);
QUILEX_EXPORT void PhysicsBodyDisableCollisionFilter(PhysicalWorld* world, PhysicsBody* body);
// Each record takes 48 bytes, so a maximum of 100 means a target of 4800 bytes in host memory.
QUILEX_EXPORT int32_t* PhysicsBodyEnableCollisionRecording(PhysicalWorld* world, PhysicsBody* body,
    PhysicsCollision* collisionRecordingTarget, int32_t maxRecordedCollisions);
QUILEX_EXPORT void PhysicsBodyDisableCollisionRecording(PhysicalWorld* world, PhysicsBody* body);
QUILEX_EXPORT void PhysicsBodyForceClearRecordingTargets(PhysicsBody* body);

#ifdef __cplusplus
} // extern "C"
#endif

#endif /* QUILEX_NATIVE_H */

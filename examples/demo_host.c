/* Demo host: loads the physics module the way a game does, through dlopen and dlsym,
 * and drives it through its C interface. */
#include "quilex_native.h"

#include <dlfcn.h>
#include <stdio.h>
#include <string.h>

/* The exports the demo uses, looked up by name. Add a line here to use another one. */
#define QUILEX_DEMO_EXPORTS(X)                                                                                         \
    X(CheckAPIVersion)                                                                                                 \
    X(InitQuilexLibrary)                                                                                               \
    X(ShutdownQuilexLibrary)                                                                                           \
    X(SetLogForwardingCallback)                                                                                        \
    X(SetLogLevel)                                                                                                     \
    X(SetNativeExecutorThreads)                                                                                        \
    X(GetNativeExecutorThreads)                                                                                        \
    X(CreateBoxShape)                                                                                                  \
    X(CreateBoxShapeWithDimensions)                                                                                    \
    X(CreateSphereShape)                                                                                               \
    X(CreateMicrobeShapeConvex)                                                                                        \
    X(ShapeGetMass)                                                                                                    \
    X(ReleaseShape)                                                                                                    \
    X(CreatePhysicalWorld)                                                                                             \
    X(DestroyPhysicalWorld)                                                                                            \
    X(ProcessPhysicalWorld)                                                                                            \
    X(ProcessPhysicalWorldInBackground)                                                                                \
    X(WaitForPhysicsToCompleteInPhysicalWorld)                                                                         \
    X(PhysicalWorldGetPhysicsAverageTime)                                                                              \
    X(PhysicalWorldCreateMovingBody)                                                                                   \
    X(PhysicalWorldCreateStaticBody)                                                                                   \
    X(DestroyPhysicalWorldBody)                                                                                        \
    X(ReleasePhysicsBodyReference)                                                                                     \
    X(PhysicsBodySetUserData)                                                                                          \
    X(ReadPhysicsBodyTransform)                                                                                        \
    X(PhysicsBodyEnableCollisionRecording)                                                                             \
    X(PhysicsBodyDisableCollisionRecording)                                                                            \
    X(PhysicalWorldCastRayGetAll)

/* Table of the module's entry points, with one pointer for each name in QUILEX_DEMO_EXPORTS.
   LoadExports fills it from the same list, so fields and lookups cannot drift apart. */
typedef struct Quilex
{
/* The type comes from the header's own declaration, so calls through the table are checked like
   direct ones. __typeof__ does not evaluate its operand, so the host needs no link-time reference
   to the export. */
#define QUILEX_DEMO_FIELD(name) __typeof__(&name) name;
    QUILEX_DEMO_EXPORTS(QUILEX_DEMO_FIELD)
#undef QUILEX_DEMO_FIELD
} Quilex;

/* Indexed by the level number that PrintLogMessage receives, so the order matters: 0 is "debug"
   and 4 is "write". */
static const char* const levelNames[] = {"debug", "info", "warning", "error", "write"};

/* The module's log, printed on the demo's own standard output. */
static void PrintLogMessage(const char* message, int32_t messageLength, int8_t level)
{
    /* The range test runs before the lookup, so a level such as -1 or 5 prints "?" instead of
       reading outside the array. */
    const char* levelName = level >= 0 && level <= 4 ? levelNames[level] : "?";
    /* The precision limits printing to messageLength bytes, so the message needs no terminating
       zero. */
    printf("[quilex %s] %.*s\n", levelName, (int)messageLength, message);
}

/* Fills every entry of quilex; returns 0 when one is missing. */
static int LoadExports(void* library, Quilex* quilex)
{
/* Stores through a void** because ISO C defines no conversion from the void* of dlsym to a
   function pointer. The return leaves LoadExports itself at the first missing name, with the later
   fields still unset, so the table may be used only after a result of 1. */
#define QUILEX_DEMO_LOAD(name)                                                                                         \
    *(void**)&quilex->name = dlsym(library, #name);                                                                    \
    if (!quilex->name)                                                                                                 \
    {                                                                                                                  \
        fprintf(stderr, "Missing export %s\n", #name);                                                                 \
        return 0;                                                                                                      \
    }
    QUILEX_DEMO_EXPORTS(QUILEX_DEMO_LOAD)
#undef QUILEX_DEMO_LOAD
    return 1;
}

enum
{
    FallingBodyCount = 12,
    /* Room for a record of every body that can touch the floor, so the count is the real one. */
    MaxFloorCollisions = FallingBodyCount,
    /* Both the size of the array in CastRayDown and the limit passed with it, so the two must stay
       equal. */
    MaxRayHits = 16,
};

static const JQuat identityRotation = {0, 0, 0, 1};

/* A scene as a game builds it: a static floor, a column of boxes and spheres and one cell-like
 * microbe hull dropped onto it, stepped at 60 Hz for three seconds. */
typedef struct Scene
{
    PhysicalWorld* world;
    PhysicsBody* floor;
    PhysicsBody* falling[FallingBodyCount];
    /* The module writes its records straight into this array while recording is on. The Scene must
       therefore stay at the same address until DestroyScene turns recording off. */
    PhysicsCollision floorCollisions[MaxFloorCollisions];
    /* Handed out by the module when recording is enabled; PrintFloorCollisions reads the current
       count through it, which has to happen before recording is disabled. */
    int32_t* floorCollisionCount;
} Scene;

static PhysicsBody* AddFallingBody(const Quilex* quilex, Scene* scene, ShapeWrapper* shape, int index)
{
    /* Bodies start 1.5 apart in height with small sideways offsets, so the column is not perfectly
       straight. Index 4 starts at (0.3, 8.0, 0) and the last, index 11, at (0.6, 18.5, 0.2). */
    const JVec3 position = {0.3 * (index % 3), 2.0 + 1.5 * index, 0.2 * (index % 2)};
    PhysicsBody* body = quilex->PhysicalWorldCreateMovingBody(scene->world, shape, position, identityRotation, true);
    /* The game keeps its own id with each body; collision records and ray hits hand it back. */
    const int32_t gameId = 100 + index;
    /* The id travels as raw bytes with their length; PrintFloorCollisions must read it back as the
       same int32_t. */
    quilex->PhysicsBodySetUserData(body, (const char*)&gameId, (int32_t)sizeof(gameId));
    return body;
}

static void BuildScene(const Quilex* quilex, Scene* scene)
{
    /* Six corners of a flat hexagon of radius about 1 in the plane y = 0. The count passed to
       CreateMicrobeShapeConvex has to match them. */
    static const JVecF3 outline[] = {
        {1, 0, 0}, {0.5f, 0, 0.87f}, {-0.5f, 0, 0.87f}, {-1, 0, 0}, {-0.5f, 0, -0.87f}, {0.5f, 0, -0.87f}};
    const JVecF3 floorHalfExtents = {20, 0.5f, 20};
    /* Half the floor's height below zero, so its top face lies at y = 0 and the heights of the
       falling bodies are measured from it. */
    const JVec3 floorPosition = {0, -0.5, 0};

    ShapeWrapper* floorShape = quilex->CreateBoxShapeWithDimensions(floorHalfExtents, 1000);
    ShapeWrapper* box = quilex->CreateBoxShape(0.5f, 1000);
    ShapeWrapper* sphere = quilex->CreateSphereShape(0.5f, 1000);
    /* The cast only drops const to fit the parameter type. */
    ShapeWrapper* microbe = quilex->CreateMicrobeShapeConvex((JVecF3*)outline, 6, 1000, 0.6f, 0.5f);
    printf("Shapes: box %.1f kg, sphere %.1f kg, microbe %.1f kg\n", quilex->ShapeGetMass(box),
        quilex->ShapeGetMass(sphere), quilex->ShapeGetMass(microbe));

    scene->world = quilex->CreatePhysicalWorld();
    scene->floor =
        quilex->PhysicalWorldCreateStaticBody(scene->world, floorShape, floorPosition, identityRotation, true);
    /* Recording starts before the first step, and the capacity passed is the length of the array
       in the Scene. */
    scene->floorCollisionCount = quilex->PhysicsBodyEnableCollisionRecording(
        scene->world, scene->floor, scene->floorCollisions, MaxFloorCollisions);
    for (int i = 0; i < FallingBodyCount; ++i)
    {
        /* The last index is tested first because 11 is odd and would otherwise become a sphere.
           The twelve bodies are six boxes (0, 2, ... 10), five spheres (1, 3, ... 9) and one
           microbe. */
        ShapeWrapper* shape = i == FallingBodyCount - 1 ? microbe : (i % 2 == 0 ? box : sphere);
        scene->falling[i] = AddFallingBody(quilex, scene, shape, i);
    }

    /* Bodies keep their own references to their shapes. */
    quilex->ReleaseShape(floorShape);
    quilex->ReleaseShape(box);
    quilex->ReleaseShape(sphere);
    quilex->ReleaseShape(microbe);
}

/* Prints every third body, that is 0, 3, 6 and 9, to keep the line short; the microbe at index 11
   is not among them. */
static void PrintBodies(const Quilex* quilex, const Scene* scene, double time)
{
    printf("t = %.2f s:", time);
    for (int i = 0; i < FallingBodyCount; i += 3)
    {
        JVec3 position;
        JQuat rotation;
        /* Reads the state between steps: RunFrames calls this only after a foreground step has
           returned or a background step has been waited for. */
        quilex->ReadPhysicsBodyTransform(scene->world, scene->falling[i], &position, &rotation);
        printf("  body %d at (%.2f, %.2f, %.2f)", i, position.x, position.y, position.z);
    }
    printf("\n");
}

/* "body" or "bodies", as the count needs. */
static const char* Bodies(int32_t count) { return count == 1 ? "body" : "bodies"; }

static void PrintFloorCollisions(const Scene* scene)
{
    /* Copied once, so the heading and the loop use the same number. */
    const int32_t count = *scene->floorCollisionCount;
    printf("Floor touched by %d %s in the last frame%s", (int)count, Bodies(count), count > 0 ? ", game ids:" : "");
    for (int i = 0; i < count; ++i)
    {
        int32_t gameId;
        /* Takes the id from the second side of the record, as the floor was given no user data.
           memcpy avoids assuming that the bytes are aligned for an int32_t. */
        memcpy(&gameId, scene->floorCollisions[i].secondUserData, sizeof(gameId));
        printf(" %d", (int)gameId);
    }
    printf("\n");
}

static void CastRayDown(const Quilex* quilex, const Scene* scene)
{
    /* Left uninitialised, since only the returned count is used and no entry is read. */
    PhysicsRayWithUserData hits[MaxRayHits];
    const JVec3 start = {0, 30, 0};
    /* The vector carries the length as well as the direction: from y = 30 it ends at y = -10,
       below the floor, so the floor itself can be among the hits. */
    const JVecF3 ray = {0, -40, 0};
    const int32_t count = quilex->PhysicalWorldCastRayGetAll(scene->world, start, ray, hits, MaxRayHits);
    printf("A ray down the column hits %d %s\n", (int)count, Bodies(count));
}

/* Half of the frames step on this thread, half in the background on the workers. */
static void RunFrames(const Quilex* quilex, const Scene* scene)
{
    const float frameTime = 1.0f / 60.0f;
    const int frames = 180;
    /* Counts from 1 so that the frame number equals the steps done. Frames 1 to 90 run in the
       foreground and 91 to 180 in the background. */
    for (int frame = 1; frame <= frames; ++frame)
    {
        if (frame <= frames / 2)
        {
            quilex->ProcessPhysicalWorld(scene->world, frameTime);
        }
        else
        {
            quilex->ProcessPhysicalWorldInBackground(scene->world, frameTime);
            /* The wait ends each background step before the next one starts and before PrintBodies
               reads positions. */
            quilex->WaitForPhysicsToCompleteInPhysicalWorld(scene->world);
        }
        /* True at frames 60, 120 and 180, which print as 1, 2 and 3 seconds. */
        if (frame % 60 == 0)
            PrintBodies(quilex, scene, frame * frameTime);
    }
    /* The factor 1000 turns the average from seconds into the milliseconds printed. */
    printf("Average physics update: %.3f ms\n", 1000.0f * quilex->PhysicalWorldGetPhysicsAverageTime(scene->world));
}

/* Takes the scene down in dependency order: recording stops first, the bodies follow, and the
   world goes last because the earlier calls still need it. */
static void DestroyScene(const Quilex* quilex, Scene* scene)
{
    quilex->PhysicsBodyDisableCollisionRecording(scene->world, scene->floor);
    quilex->DestroyPhysicalWorldBody(scene->world, scene->floor);
    /* Gives up the host's own reference, after which the pointer must not be used; that is why the
       call that removes the body from the world comes before it. */
    quilex->ReleasePhysicsBodyReference(scene->floor);
    for (int i = 0; i < FallingBodyCount; ++i)
    {
        quilex->DestroyPhysicalWorldBody(scene->world, scene->falling[i]);
        quilex->ReleasePhysicsBodyReference(scene->falling[i]);
    }
    quilex->DestroyPhysicalWorld(scene->world);
}

/* Runs the whole demo and returns the process exit status. A version mismatch returns before
   InitQuilexLibrary, so that path has nothing to shut down. */
static int RunDemo(const Quilex* quilex)
{
    /* Compares the loaded library with the header this host was compiled against. It comes before
       the other calls because their signatures can be relied on only when the versions agree. */
    const int32_t version = quilex->CheckAPIVersion();
    if (version != QUILEX_API_VERSION)
    {
        fprintf(stderr, "Interface version %d, this host needs %d\n", (int)version, QUILEX_API_VERSION);
        return 1;
    }
    /* The logging exports may come first, so that start-up's own message is seen too. */
    quilex->SetLogLevel(0);
    quilex->SetLogForwardingCallback(PrintLogMessage);
    quilex->InitQuilexLibrary();

    quilex->SetNativeExecutorThreads(3);
    printf("Worker threads: %d\n", (int)quilex->GetNativeExecutorThreads());
    quilex->SetLogLevel(1);

    /* Starts uninitialised: BuildScene sets the pointers, and the collision array is read only up
       to the module's count. It lives in this stack frame until DestroyScene has run, as the
       recording needs. */
    Scene scene;
    BuildScene(quilex, &scene);
    RunFrames(quilex, &scene);
    PrintFloorCollisions(&scene);
    CastRayDown(quilex, &scene);
    DestroyScene(quilex, &scene);

    /* Comes after DestroyScene, so no world or body outlives the library's running state. */
    quilex->ShutdownQuilexLibrary();
    printf("Shut down cleanly\n");
    return 0;
}

int main(int argc, char** argv)
{
    /* The first argument selects another build of the module. The default contains a slash, so
       dlopen takes it relative to the working directory rather than searching the library paths. */
    const char* path = argc > 1 ? argv[1] : "./libquilex_native_without_avx.so";
    /* RTLD_NOW makes an unresolved symbol fail here instead of in the middle of the demo.
       RTLD_LOCAL keeps the module's symbols out of later lookups by other libraries, while dlsym
       on this handle still finds them. */
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        fprintf(stderr, "Cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    Quilex quilex;
    /* RunDemo runs only with a completely filled table; a missing export gives exit status 1. */
    const int result = LoadExports(library, &quilex) ? RunDemo(&quilex) : 1;
    /* Unloading comes last, because the pointers in quilex lead into the library and must not be
       called afterwards. */
    dlclose(library);
    return result;
}

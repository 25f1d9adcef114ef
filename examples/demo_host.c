/* Demo host: loads the physics module the way a game does, through dlopen and dlsym,
 * and drives it through its C interface. */
#include "quilex_native.h"

#include <dlfcn.h>
#include <stdio.h>

/* The exports the demo uses, looked up by name. Add a line here to use another one. */
#define QUILEX_DEMO_EXPORTS(X)                                                                                        \
    X(CheckAPIVersion)                                                                                                \
    X(InitQuilexLibrary)                                                                                              \
    X(ShutdownQuilexLibrary)                                                                                          \
    X(SetLogForwardingCallback)                                                                                       \
    X(SetLogLevel)                                                                                                    \
    X(SetNativeExecutorThreads)                                                                                       \
    X(GetNativeExecutorThreads)

typedef struct Quilex
{
#define QUILEX_DEMO_FIELD(name) __typeof__(&name) name;
    QUILEX_DEMO_EXPORTS(QUILEX_DEMO_FIELD)
#undef QUILEX_DEMO_FIELD
} Quilex;

static const char* const levelNames[] = {"debug", "info", "warning", "error", "write"};

/* The module's log, printed on the demo's own standard output. */
static void PrintLogMessage(const char* message, int32_t messageLength, int8_t level)
{
    const char* levelName = level >= 0 && level <= 4 ? levelNames[level] : "?";
    printf("[quilex %s] %.*s\n", levelName, (int)messageLength, message);
}

/* Fills every entry of quilex; returns 0 when one is missing. */
static int LoadExports(void* library, Quilex* quilex)
{
#define QUILEX_DEMO_LOAD(name)                                                                                        \
    *(void**)&quilex->name = dlsym(library, #name);                                                                   \
    if (!quilex->name)                                                                                                \
    {                                                                                                                 \
        fprintf(stderr, "Missing export %s\n", #name);                                                                \
        return 0;                                                                                                     \
    }
    QUILEX_DEMO_EXPORTS(QUILEX_DEMO_LOAD)
#undef QUILEX_DEMO_LOAD
    return 1;
}

static int RunDemo(const Quilex* quilex)
{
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

    quilex->ShutdownQuilexLibrary();
    printf("Shut down cleanly\n");
    return 0;
}

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "./libquilex_native_without_avx.so";
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        fprintf(stderr, "Cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    Quilex quilex;
    const int result = LoadExports(library, &quilex) ? RunDemo(&quilex) : 1;
    dlclose(library);
    return result;
}

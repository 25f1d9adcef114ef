/* Demo host: loads the physics module the way a game does, through dlopen and dlsym. */
#include "quilex_native.h"

#include <dlfcn.h>
#include <stdio.h>

int main(int argc, char** argv)
{
    const char* path = argc > 1 ? argv[1] : "./libquilex_native_without_avx.so";
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library)
    {
        fprintf(stderr, "Cannot load %s: %s\n", path, dlerror());
        return 1;
    }
    dlclose(library);
    return 0;
}

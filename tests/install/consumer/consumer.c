/* A game-side program built against an installed module: it starts the library, steps
 * an empty world and shuts down, which needs the module and its Bullet libraries. */
#include "quilex_native.h"

#include <stdio.h>

int main(void)
{
    if (CheckAPIVersion() != QUILEX_API_VERSION)
        return 1;
    InitQuilexLibrary();
    PhysicalWorld* world = CreatePhysicalWorld();
    if (world == NULL)
        return 2;
    ProcessPhysicalWorld(world, 2.0f / 60.0f);
    DestroyPhysicalWorld(world);
    ShutdownQuilexLibrary();
    printf("quilex_native %d stepped a world\n", QUILEX_API_VERSION);
    return 0;
}

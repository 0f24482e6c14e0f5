/*
 * Registers parCritter under parPathfind, whose state and events it takes over unchanged.
 */
#include "objects/parents/parCritter.h"

TILLWICK_KIND(parCritter, {.parent = "parPathfind"});

/*
 * Registers parNPC in the kind tree directly under parEntity, not parPathfind.
 */
#include "objects/parents/parNPC.h"

TILLWICK_KIND(parNPC, {.parent = "parEntity"});

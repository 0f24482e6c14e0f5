/*
 * Registers parEnemy in the kind tree as a child of parPathfind.
 */
#include "objects/parents/parEnemy.h"

TILLWICK_KIND(parEnemy, {.parent = "parPathfind"});

#include "objects/creatures/parEnemy.h"

TILLWICK_KIND(parEnemy, {.parent = "parPathfind"});

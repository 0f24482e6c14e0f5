#include "objects/creatures/parCritter.h"

TILLWICK_KIND(parCritter, {.parent = "parPathfind"});

#include "objects/creatures/parNPC.h"

TILLWICK_KIND(parNPC, {.parent = "parEntity"});

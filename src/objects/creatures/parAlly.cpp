/*
 * Registers parAlly as a kind whose parent kind is parEntity.
 */
#include "objects/creatures/parAlly.h"

TILLWICK_KIND(parAlly, {.parent = "parEntity"});

/*
 * Registers the kind below parEntity, whose behaviour companions take over unchanged.
 */
#include "objects/creatures/parFamiliar.h"

TILLWICK_KIND(parFamiliar, {.parent = "parEntity"});

/*
 * Registers parFamiliar under parEntity; the class itself adds nothing to it.
 */
#include "objects/parents/parFamiliar.h"

TILLWICK_KIND(parFamiliar, {.parent = "parEntity"});

/*
 * Registers parAlly under parEntity; the class adds no fields or behaviour.
 */
#include "objects/parents/parAlly.h"

TILLWICK_KIND(parAlly, {.parent = "parEntity"});

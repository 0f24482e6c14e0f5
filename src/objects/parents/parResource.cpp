/*
 * Registers parResource in the kind tree as a child of parZOZavObject.
 */
#include "objects/parents/parResource.h"

TILLWICK_KIND(parResource, {.parent = "parZOZavObject"});

#include "objects/placed/parResource.h"

TILLWICK_KIND(parResource, {.parent = "parZOZavObject"});

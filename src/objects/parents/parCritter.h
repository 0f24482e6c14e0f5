#pragma once

#include "objects/parents/parPathfind.h"

// Harmless creatures: bugs that can be bottled, and the livestock.
class parCritter : public parPathfind {};

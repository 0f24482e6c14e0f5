#pragma once

#include "objects/creatures/parPathfind.h"

// Harmless creatures: bugs that can be bottled, and the livestock.
class parCritter : public parPathfind {};

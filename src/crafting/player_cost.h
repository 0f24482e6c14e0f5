#pragma once

#include "content/structure.h"

// Building costs as the local player pays them: less for the skills it has learnt, half under the
// builder's buff.

// The builder's buff, by the number saves and mods know it by.
inline constexpr int kBuffBuilder = 18;

CostModifiers LocalCostModifiers();
// The structure's cost for the local player now.
StructureCost LocalStructureCost(const ContentRegistry& registry, int structure);

#pragma once

#include "engine/base/color.h"

class Instance;

// One step of a burning thing's fire: now and then a glowing spark somewhere over it that rises and
// shrinks from `colorTwo` to `colorOne`, and less often a puff of smoke. Called every step while it
// burns.
void FireEffect(const Instance& caller, Color colorOne = colors::kWhite,
                Color colorTwo = Color::FromNumber(65535));

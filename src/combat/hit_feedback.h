#pragma once

#include "engine/base/color.h"

// The little bursts that make hits and landings read: a ring of sparks flying out from a hit and a puff
// of dust kicked up at a creature's feet. They live in one particle system of their own drawn above the
// world, made again whenever a room change has cleared it.

// `count` sparks flying out from (x, y) in every direction, fading as they slow.
void HitBurst(double x, double y, Color color, int count);
// `count` grains of dust rising from (x, y) and settling, for landings, charges and drifting feet.
void DustPuff(double x, double y, int count);

#pragma once

#include <functional>
#include <vector>

#include "engine/base/math.h"

// Lighthouses make the harvests around them richer. Each one reaches `aoe` pixels from where it stands;
// the lighthouse kind lists every lighthouse of the room, sleeping ones included, through the source.
struct LighthouseReach {
  Vec2 position;
  Box box;
  double aoe = 0;
};

using LighthouseSource = std::function<std::vector<LighthouseReach>()>;
void SetLighthouseSource(LighthouseSource source);
// Every lighthouse of the room; none while no source is set.
std::vector<LighthouseReach> Lighthouses();

#pragma once

#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/graphics/draw.h"

// A trail is the short history of where a moving thing has been: arrows, venom bolts, thunder spirits
// and the healing fairy leave one. The owner keeps it by value, records its position once a step and
// draws it as a strip that narrows and fades toward its tail.

struct TrailPoint {
  double x = 0;
  double y = 0;
  // The path length of the whole trail when this point was recorded. It only ever grows, so a texture
  // laid along it stays put on the ground while the trail moves on.
  double length = 0;
};

struct Trail {
  // Newest first.
  std::vector<TrailPoint> points;
};

// Records (x, y) as the new head; the trail keeps at most `maxLength` segments, so `maxLength` + 1
// points.
void TrailCalculate(Trail& trail, double x, double y, int maxLength);

// Draws the trail as a triangle strip `width` pixels wide at the head. `slim` (0 to 1) is how far it
// tapers toward the tail; the head is drawn at twice `alpha`, falling off toward the tail. A texture of
// none leaves the strip flat; otherwise frame 0 of it runs along the trail, one width per repeat.
void DrawTrailExt(const Trail& trail, double width, Color color, SpriteId texture, double slim, double alpha);
// The triangle strip that DrawTrailExt draws: two vertices for each point but the oldest.
std::vector<Vertex> TrailStrip(const Trail& trail, double width, Color color, double slim, double alpha);

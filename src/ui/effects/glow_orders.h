#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/runtime/ref.h"

// The light of effects in the dark. At night the light controller draws its darkness overlay through a
// light surface; effects ask it for glows: sparks and circles that are marked glowing, the flashes of
// bolts and blasts, and glow orders, by which any instance asks for a coloured glow round itself until
// it takes the order back or is gone. An instance may hold several orders.
struct GlowOrder {
  Ref<Instance> instance;
  double scale = 0;
  Color color = colors::kWhite;
};

// The orders of this game; a new game starts with none.
std::vector<GlowOrder>& GlowOrders();
void GlowOrderCreate(Instance& instance, double scale, Color color);
// Takes back the instance's oldest order; false when it has none.
bool GlowOrderRemove(const Instance& instance);

// A soft round glow `scale` times the size of the light of a lamp, added onto whatever is below.
void DrawGlow(double x, double y, double scale, Color color, double alpha);
// Every glow that effects ask for, drawn by the light controller onto its light surface while it draws
// its darkness; `originX`, `originY` is the room point at the surface's corner. Orders whose instance
// is gone are dropped here.
void DrawEffectGlows(double originX = 0, double originY = 0);

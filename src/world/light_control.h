#pragma once

#include <functional>
#include <vector>

#include "engine/base/color.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/instance.h"

// The darkness of the night and the lights that shine through it. Once a frame the light controller
// adds a soft glow for every light source into a light surface, lays the sky colour of the clock plus
// those lights into an overlay, and multiplies the view by the overlay: a white sky leaves the scene as
// it is, a night sky leaves only the lit places. The same pass darkens the two dark dungeons. It is made
// in the island room and kept across rooms, and leaves when a room ordered before the island starts.
class LightControl : public Instance {
 public:
  void OnRoomStart() override;
  void OnDraw() override;
  void OnCleanUp() override;

  SurfaceId lightSurf;
  SurfaceId overlaySurf;
  // One glow at scale 1, which every glow of the light surface is drawn from.
  SurfaceId glowSurf;
  // The darkness strength of this frame, 0 to 1.
  double overlayAlpha = 0;

  TILLWICK_FIELDS(LightControl, Instance, overlayAlpha)
};

// One glow to add into the light surface, in room pixels.
struct Glow {
  double x = 0;
  double y = 0;
  double xscale = 1;
  double yscale = 1;
  Color color = colors::kWhite;
  double alpha = 1;
};

// How dark this frame is, 0 to 1, by the room, the clock and the dungeon; `previous` stands when the
// island has no clock.
double DarknessStrength(double previous);
// The glows of every active light source, flickered by `flicker` (a factor drawn in 0.95..1 per axis)
// except where a source says otherwise. `milliseconds` is the program's running time, which sets the
// pulse of a landed star.
std::vector<Glow> GatherGlows(const std::function<double()>& flicker, double milliseconds);

// A star falling on or lying near the local player darkens the sky there: 0 at 128 pixels or more, 1 on
// top of it, scaled by the fall's progress for a star still coming down.
double StarDarkening();

// Where the glow of an instance at this scale reaches, in pixels from its point.
inline constexpr double kGlowReachPerScale = 128;
// The picture of a glow at scale 1, this many pixels across.
inline constexpr int kGlowPictureSize = static_cast<int>(2 * kGlowReachPerScale);

// Draws a glow about its point on the current target, in the blend mode and sampling set: its light,
// tinted by its colour and faded by its alpha, falls off as (1 - r²)² to the rim of its reach. Every glow
// is one quad of `picture`, a glow at scale 1 drawn as rings of triangles when the surface is first
// needed (and again whenever it is gone), so that the hundreds of glows of a busy night cost the
// rasteriser two triangles each. False, drawing nothing, without a renderer.
bool AddGlow(SurfaceId& picture, const Glow& glow);

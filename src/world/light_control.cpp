#include "world/light_control.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "objects/creatures/parEntity.h"
#include "objects/game_object.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "resources/objStarfall.h"
#include "resources/objStarfallSpawner.h"
#include "ui/effects/glow_orders.h"
#include "world/time_control.h"
#include "world/world_camera.h"
#include "world/world_control.h"

TILLWICK_KIND(LightControl, {.depth = -9998, .persistent = true});

namespace {

constexpr std::string_view kGameRoom = "rmGame";
// The dark dungeons: the skull maze and the fire temple.
constexpr int kSkullMaze = 1;
constexpr int kFireTemple = 3;
constexpr Color kNoClockSky{34, 27, 46};
constexpr Color kVoidLightTint{128, 0, 128};
// The surfaces overhang the view by this much on every side, so a shaking camera shows no seam.
constexpr int kMargin = 5;
constexpr double kStarDarkeningRange = 128;

// Which instances of a light-giving kind glow right now.
enum class When { Always, Solved, Lit, FrameZero, Working, Animating };

struct Source {
  std::string_view kind;
  double opacity;
  // The glow sits under the floating sprite rather than at the instance's point.
  bool lessFloat;
  When when;
};

// In drawing order; kinds not in the game are passed over.
constexpr std::array kSources{
    Source{"objLanternArtifact", 0.5, true, When::Always},
    Source{"objHaloArtifact", 0.5, true, When::Always},
    Source{"objFireball", 0.5, false, When::Always},
    Source{"objBomb", 0.5, false, When::Always},
    Source{"objTorch", 0.5, true, When::Always},
    Source{"objBrazier", 0.5, true, When::Always},
    Source{"objFireTurret", 0.5, false, When::Always},
    Source{"objFairyQueen", 0.5, true, When::Always},
    Source{"objSkullBrazier", 0.5, true, When::Solved},
    Source{"objFireTempleBrazier", 0.5, true, When::Solved},
    Source{"objSleepingStatue", 0.5, true, When::Solved},
    Source{"objVolcanoPushDownPillar", 0.5, true, When::FrameZero},
    Source{"objRunicPillar", 0.5, true, When::FrameZero},
    Source{"objPictographMonolith", 0.5, true, When::Always},
    Source{"objLightUpSfx", 0.5, false, When::Always},
    Source{"objRerudubloom", 0.5, false, When::Always},
    Source{"objDungeonLantern", 0.5, true, When::Lit},
    Source{"objLighthouse", 0.5, true, When::Always},
    Source{"objFurnace", 0.5, false, When::Working},
    Source{"objCookpot", 0.5, false, When::Working},
    Source{"objFactory", 0.5, false, When::Working},
    Source{"objObelisk", 0.5, false, When::Animating},
};

bool FieldSet(Instance& instance, std::string_view name) {
  const FieldSlot slot = FindField(instance, name);
  return slot && slot.GetNumber().value_or(0) != 0;
}

bool Glows(Instance& instance, When when) {
  switch (when) {
    case When::Always: return true;
    case When::Solved: return FieldSet(instance, "solved");
    case When::Lit: return FieldSet(instance, "lit");
    case When::FrameZero: return std::floor(instance.imageIndex) == 0;
    case When::Working: {
      const auto* structure = dynamic_cast<const parStructure*>(&instance);
      return structure && structure->HasJob();
    }
    case When::Animating: return instance.imageSpeed > 0;
  }
  return false;
}

// The glow shape: a soft disc whose light falls off as (1 - r²)² from the middle to the rim, as rings of
// triangles that meet at 24 turns, drawn at scale 1 about (x, y), white with the light as its alpha.
void DrawGlowRings(double x, double y) {
  constexpr int kSegments = 24;
  constexpr std::array<double, 5> kRings{0, 0.25, 0.5, 0.75, 1};
  std::vector<Vertex> vertices;
  auto point = [&](double ring, int segment) {
    const double turn = 2 * M_PI * segment / kSegments;
    const double falloff = (1 - ring * ring) * (1 - ring * ring);
    return Vertex{.x = x + std::cos(turn) * kGlowReachPerScale * ring,
                  .y = y + std::sin(turn) * kGlowReachPerScale * ring,
                  .color = colors::kWhite,
                  .alpha = falloff};
  };
  for (std::size_t ring = 0; ring + 1 < kRings.size(); ++ring) {
    for (int segment = 0; segment < kSegments; ++segment) {
      const Vertex a = point(kRings[ring], segment);
      const Vertex b = point(kRings[ring], segment + 1);
      const Vertex c = point(kRings[ring + 1], segment);
      const Vertex d = point(kRings[ring + 1], segment + 1);
      for (const Vertex& corner : {a, c, d}) vertices.push_back(corner);
      if (ring > 0) {
        for (const Vertex& corner : {a, d, b}) vertices.push_back(corner);
      }
    }
  }
  DrawPrimitive(Primitive::Triangles, vertices);
}

bool RoomBeforeGame() {
  const int game = TheRooms().Find(kGameRoom);
  return game >= 0 && CurrentRoom() < game;
}

// The surfaces cover the view in room pixels and only ever grow, in steps, so that a zoom punch does
// not make them again every frame.
int SurfaceSpan(double viewSpan) {
  constexpr int kStep = 32;
  const int needed = static_cast<int>(std::ceil(std::max(viewSpan, 1.0))) + 2 * kMargin;
  return (needed + kStep - 1) / kStep * kStep;
}

bool EnsureSurface(SurfaceId& surface, int width, int height) {
  if (surface && SurfaceExists(surface)) {
    const int w = SurfaceWidth(surface);
    const int h = SurfaceHeight(surface);
    if (w < width || h < height) ResizeSurface(surface, std::max(w, width), std::max(h, height));
    return true;
  }
  surface = CreateSurface(width, height);
  return SurfaceExists(surface);
}

}  // namespace

double DarknessStrength(double previous) {
  if (CurrentRoomName() != kGameRoom) {
    const WorldControl* control = TheWorldControl();
    const int dungeon = control ? control->currentDungeon : -4;
    return dungeon == kSkullMaze || dungeon == kFireTemple ? 1 : 0;
  }
  if (const KindId trivia = FindKind("objVelkinTriviaControl"); trivia && TheWorld().Any(trivia)) return 0;
  const TimeControl* clock = TheTimeControl();
  if (!clock) return previous;
  switch (static_cast<LightState>(clock->lightState)) {
    case LightState::Day: return 1 - clock->timer / clock->timerMax[1];
    case LightState::Dusk: return clock->timer / clock->timerMax[2];
    default: return 1;
  }
}

std::vector<Glow> GatherGlows(const std::function<double()>& flicker, double milliseconds) {
  std::vector<Glow> glows;
  World& world = TheWorld();
  auto add = [&](const GameObject& source, double scale, double alpha, bool lessFloat) {
    glows.push_back({.x = source.x.Get(),
                     .y = source.y.Get() - (lessFloat ? source.floatY : 0),
                     .xscale = scale * flicker(),
                     .yscale = scale * flicker(),
                     .alpha = alpha});
  };
  world.ForEach<parEntity>([&](parEntity& entity) { add(entity, entity.lightRadius, entity.alpha, false); });
  // A landed star pulses slowly and steadily; no flicker.
  const double pulse = std::min(1.0, std::abs(std::sin(milliseconds / 750)));
  world.ForEach<objStarfall>([&](objStarfall& star) {
    const double scale = 0.5 + 0.25 * pulse;
    glows.push_back({.x = star.x.Get(),
                     .y = star.y.Get(),
                     .xscale = scale,
                     .yscale = scale,
                     .alpha = 0.9 * std::max(0.5, pulse)});
  });
  for (const Source& source : kSources) {
    const KindId kind = FindKind(source.kind);
    if (!kind) continue;
    world.ForEach(kind, [&](Instance& instance) {
      const auto* object = dynamic_cast<const GameObject*>(&instance);
      if (!object || !Glows(instance, source.when)) return;
      add(*object, object->lightRadius, source.opacity * instance.alpha, source.lessFloat);
    });
  }
  return glows;
}

double StarDarkening() {
  const parEntity* player = PlayerFind(0);
  if (!player) return 0;
  const double px = player->x.Get();
  const double py = player->y.Get();
  World& world = TheWorld();
  const Instance* nearest = nullptr;
  double best = 0;
  double progress = 1;
  world.ForEach<objStarfall>([&](objStarfall& star) {
    const double distance = PointDistance(px, py, star.x.Get(), star.y.Get());
    if (!nearest || distance < best) nearest = &star, best = distance;
  });
  if (!nearest) {
    world.ForEach<objStarfallSpawner>([&](objStarfallSpawner& spawner) {
      const double distance = PointDistance(px, py, spawner.x.Get(), spawner.y.Get());
      if (!nearest || distance < best) nearest = &spawner, best = distance, progress = spawner.spawnProgress;
    });
  }
  if (!nearest) return 0;
  return (1 - std::min(best, kStarDarkeningRange) / kStarDarkeningRange) * std::clamp(progress, 0.0, 1.0);
}

bool AddGlow(SurfaceId& picture, const Glow& glow) {
  // The picture is drawn whenever its surface is new; without a renderer there is none. Drawn with the
  // normal blend onto clear black, its texels are the light weighed by itself, as surfaces keep theirs.
  if (!DrawsPixels()) return false;
  if (!picture || !SurfaceExists(picture)) {
    picture = CreateSurface(kGlowPictureSize, kGlowPictureSize);
    if (!SurfaceExists(picture)) return false;
    const BlendMode blend = GetBlendMode();
    PushTarget(picture);
    ClearTarget(colors::kBlack, 0);
    SetBlendMode(BlendMode::Normal);
    DrawGlowRings(kGlowReachPerScale, kGlowReachPerScale);
    PopTarget();
    SetBlendMode(blend);
  }
  const double rx = std::abs(kGlowReachPerScale * glow.xscale),
               ry = std::abs(kGlowReachPerScale * glow.yscale);
  const Color tints[4] = {glow.color, glow.color, glow.color, glow.color};
  DrawSurfaceGeneral(picture, 0, 0, kGlowPictureSize, kGlowPictureSize, glow.x - rx, glow.y - ry,
                     rx / kGlowReachPerScale, ry / kGlowReachPerScale, 0, tints, glow.alpha);
  return true;
}

void LightControl::OnRoomStart() {
  if (RoomBeforeGame()) DestroyInstance(*this);
}

void LightControl::OnCleanUp() {
  if (lightSurf && SurfaceExists(lightSurf)) FreeSurface(lightSurf);
  if (overlaySurf && SurfaceExists(overlaySurf)) FreeSurface(overlaySurf);
  if (glowSurf && SurfaceExists(glowSurf)) FreeSurface(glowSurf);
  lightSurf = overlaySurf = glowSurf = {};
}

void LightControl::OnDraw() {
  if (const KindId screenshot = FindKind("objScreenshot")) {
    bool capturing = false;
    TheWorld().ForEach(screenshot,
                       [&](Instance& shot) { capturing = capturing || FieldSet(shot, "isActive"); });
    if (capturing) return;
  }
  overlayAlpha = DarknessStrength(overlayAlpha);
  if (overlayAlpha <= 0) return;
  const CameraRect& camera = TheCameraRect();
  const int width = SurfaceSpan(camera.right - camera.left);
  const int height = SurfaceSpan(camera.bottom - camera.top);
  if (!EnsureSurface(lightSurf, width, height) || !EnsureSurface(overlaySurf, width, height)) return;
  // Both are made afresh below every frame.
  SetSurfaceScratch(lightSurf);
  SetSurfaceScratch(overlaySurf);
  const double left = camera.left - kMargin;
  const double top = camera.top - kMargin;
  const Color savedColor = GetColor();
  const double savedAlpha = GetAlpha();

  // The lights, added up on black.
  PushTarget(lightSurf);
  ClearTarget(colors::kBlack, 1);
  SetColorWriteMask(true, true, true, false);
  SetBlendMode(BlendMode::Add);
  SetTextureFilter(true);
  const auto flicker = [] { return RandomRange(0.95, 1); };
  const double surfaceWidth = SurfaceWidth(lightSurf);
  const double surfaceHeight = SurfaceHeight(lightSurf);
  for (const Glow& glow : GatherGlows(flicker, Clock().Milliseconds())) {
    // A glow of no size or light, or wholly off the surface, adds nothing: most creatures give none.
    const double x = glow.x - left, y = glow.y - top;
    const double rx = std::abs(kGlowReachPerScale * glow.xscale),
                 ry = std::abs(kGlowReachPerScale * glow.yscale);
    if (rx == 0 || ry == 0 || glow.alpha <= 0) continue;
    if (x + rx < 0 || y + ry < 0 || x - rx > surfaceWidth || y - ry > surfaceHeight) continue;
    Glow placed = glow;
    placed.x = x, placed.y = y;
    if (!AddGlow(glowSurf, placed)) break;
  }
  // Sparks, flashes and the glow orders of effects and mods.
  DrawEffectGlows(left, top);
  SetColorWriteMask(true, true, true, true);
  SetBlendMode(BlendMode::Normal);
  PopTarget();

  // The sky with the lights laid over it.
  const TimeControl* clock = TheTimeControl();
  Color sky = clock ? clock->currentSkyColor : kNoClockSky;
  double strength = overlayAlpha;
  if (clock) {
    const double star = StarDarkening();
    sky = MergeColor(sky, clock->nightColor, star);
    strength = Lerp(strength, 1, star);
  }
  PushTarget(overlaySurf);
  ClearTarget(sky, 1);
  SetBlendMode(BlendMode::Add);
  // Where no light fell the light surface is still black, which adds nothing to the sky: only the
  // parts that were lit are laid over it, so the night costs what its lights cover.
  const Color tint = IsVoidZone() ? kVoidLightTint : colors::kWhite;
  const Color tints[4] = {tint, tint, tint, tint};
  for (const Box& part : SurfaceDrawnParts(lightSurf)) {
    DrawSurfaceGeneral(lightSurf, part.left, part.top, part.Width(), part.Height(), part.left, part.top, 1, 1,
                       0, tints, strength);
  }
  SetBlendMode(BlendMode::Normal);
  PopTarget();

  // Every pixel of the view times the overlay.
  SetBlendMode(BlendMode::Multiply);
  DrawSurfaceExt(overlaySurf, left, top, 1, 1, 0, colors::kWhite, 1);
  SetBlendMode(BlendMode::Normal);
  SetTextureFilter(false);
  SetColor(savedColor);
  SetAlpha(savedAlpha);
}

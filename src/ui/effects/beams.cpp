/*
 * Draws beams, lightning bolts and sprite chains, keeping no state between calls; fresh random
 * numbers make the beams and bolts flicker. DrawLaser also acts on the game: it walks the beam
 * pixel by pixel and hands the first contact to StrikeWithLaser, which deals the damage and calls
 * LaserSmoke. DrawLightning calls itself for side bolts and leaves flash instances behind. Beams
 * and bolts change the draw state, so callers must set their own again afterwards.
 */
#include "ui/effects/beams.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "assets/art/effects.h"
#include "assets/sound/effects.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/base/math.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "objects/game_object.h"
#include "player/skills.h"
#include "ui/draw_state.h"
#include "ui/effects/effect_switches.h"
#include "ui/effects/objDust.h"
#include "ui/effects/objLightUpSfx.h"

namespace {

constexpr Color kLaserGlow{46, 204, 113};
constexpr Color kIceSmoke{180, 230, 250};

struct Point {
  double x = 0;
  double y = 0;
};

Point Jittered(double x, double y, double low, double high) {
  return {x + RandomRange(low, high), y + RandomRange(low, high)};
}

void Line(double x1, double y1, Point to, double width) { DrawLine(x1, y1, to.x, to.y, width); }

void Disc(Point at, double radius) { DrawCircle(at.x, at.y, radius); }

// The droid's strike: sound, the target's hit, the damage and a puff of smoke round the target.
void StrikeWithLaser(GameObject& target, double damage) {
  if (std::optional<VoiceId> voice = PlaySoundBalanced(sndLaser)) {
    VoiceSetPitch(*voice, EffectSwitches().babyDroids ? CosmeticRange(1.2, 1.4) : CosmeticRange(0.9, 1.1));
  }
  // The hit event runs before the damage is taken off, so it still sees the old hp.
  TheWorld().RunUserEvent(target, GameObject::kHit);
  target.hp -= HasSkill(Skill::Lasers) ? damage * 2 : damage;
  LaserSmoke(target.x, target.y, target.depth);
}

}  // namespace

void LaserSmoke(double x, double y, double depth) {
  const int puffs = int(IRandomRange(15, 30));
  for (int i = 0; i < puffs; ++i) {
    Ref<objDust> puff = DustSpawn(x, y, depth - 1, 1);
    // A spawn that yields nothing is skipped, so fewer wisps than `puffs` may appear.
    if (!puff) continue;
    puff->SetSprite(sprSmoke);
    DustRecord& record = puff->ar[0];
    record.color = Choose({colors::kWhite, kIceSmoke, colors::kWhite});
    record.fade = RandomRange(0.05, 0.1);
    record.speed = RandomRange(0.75, 1.25);
    record.xscale = record.yscale = RandomRange(0.5, 1.25);
  }
}

void DrawLaser(const LaserShot& shot, bool* laserHit) {
  auto* target = dynamic_cast<GameObject*>(shot.target.Get());
  // Without a flag, with noHit set, or with a target that is gone or is no GameObject, the beam is
  // drawn but strikes nothing.
  const bool canHit = laserHit && !shot.noHit && target;
  Point end{shot.x, shot.y};
  // Goes on to the full length after a hit, so the beam passes through its target. A maxLength of
  // 10.5 ends at 10 pixels; 0 leaves the end at the start point.
  for (int i = 0; i < shot.maxLength; ++i) {
    end = {shot.x + LengthDirX(i, shot.direction), shot.y + LengthDirY(i, shot.direction)};
    if (!canHit || *laserHit || target->hp <= 0) continue;
    const Box box = target->BoundingBox();
    if (!PointInRectangle(end.x, end.y, box.left, box.top, box.right, box.bottom)) continue;
    *laserHit = true;
    // The flag is already set here, so the remaining pixels inside the box do not strike again.
    StrikeWithLaser(*target, shot.damage);
  }
  // The sine of 0 to 0.5 radians gives t from 0 to about 0.48, so the widest stroke is 0.1 to 9.7
  // pixels across.
  const double t = std::sin(Random(0.5));
  auto jittered = [&] { return Jittered(end.x, end.y, -2, 4); };
  SetAlpha(shot.alpha);
  SetColor(shot.color);
  Line(shot.x, shot.y, jittered(), 20 * t + 0.1);
  Disc(jittered(), 8 * (t + 0.5));
  Line(shot.x, shot.y, jittered(), 9 * t + 0.1);
  const BlendMode before = GetBlendMode();
  SetBlendMode(BlendMode::Add);
  Line(shot.x, shot.y, jittered(), 3 * t + 0.1);
  DrawCircle(shot.x, shot.y, 4 * (t + 0.5));
  SetBlendMode(before);
  DrawReset();
  // The green glow is the droids' own, whatever colour their beam.
  SetBlendMode(BlendMode::Add);
  SetAlpha(0.1);
  const Point glow = jittered();
  // The colour runs out to black, which adds nothing under additive blending, so the glow has a
  // soft rim.
  DrawCircleColors(glow.x, glow.y, 64, kLaserGlow, colors::kBlack);
  DrawReset();
}

// `thickness` stands where DrawLaser has its random t, and scales the jitter too: at 0.5 the outer
// stroke is 10.1 wide, the ends stray up to 1 pixel on either axis and the glow has radius 55. The
// first strokes take the caller's alpha.
void DrawLaserSimpler(double x1, double y1, double x2, double y2, Color color, double thickness) {
  const double t = thickness;
  auto jittered = [&] { return Jittered(x2, y2, -2 * t, 2 * t); };
  SetBlendMode(BlendMode::Add);
  SetColor(color);
  Line(x1, y1, jittered(), 20 * t + 0.1);
  Disc(jittered(), 8 * (t + 0.5));
  SetColor(colors::kWhite);
  Line(x1, y1, jittered(), 9 * t + 0.1);
  SetColor(color);
  Line(x1, y1, jittered(), 3 * t + 0.1);
  DrawCircle(x2, y2, 4 * (t + 0.5));
  DrawReset();
  // After the reset this disc is opaque white at normal blending, laid over the tinted one.
  DrawCircle(x2, y2, 4 * (t + 0.5));
  SetBlendMode(BlendMode::Add);
  SetAlpha(0.1);
  const Point glow = jittered();
  DrawCircleColors(glow.x, glow.y, 100 * t + 5, color, colors::kBlack);
  DrawReset();
}

namespace {

constexpr double kBreakChance = 0.06;
constexpr double kBoltWobble = 7;
constexpr double kBranchChance = 0.1;

bool FlashCovers(double x, double y) {
  return CollisionPoint(x, y, KindOf<objLightUpSfx>(), false, nullptr) != nullptr;
}

// One segment in four strokes: three faint wide ones for the glow, then the bright core.
void Segment(Point from, Point to, double width, Color color) {
  SetAlpha(0.1);
  SetColor(color);
  // The strokes overlap, so opacity builds from 0.1 at the rim to about 0.27 along the middle.
  for (const double extra : {5.0, 3.0, 1.0}) DrawLine(from.x, from.y, to.x, to.y, width + extra);
  SetAlpha(1);
  // One time in three the core is white to its end; otherwise it runs from white to the bolt's
  // colour.
  const Color tip = Random(3) < 1 ? colors::kWhite : color;
  DrawLineColors(from.x, from.y, to.x, to.y, width, colors::kWhite, tip);
}

}  // namespace

void DrawLightning(const Instance& caller, double x1, double y1, double x2, double y2, bool branches,
                   Color color, bool targetSet) {
  const double direction = PointDirection(x1, y1, x2, y2);
  const double length = PointDistance(x1, y1, x2, y2);
  const KindId weather = FindKind("objLightning");
  const bool thick = weather && caller.Kind() == weather;
  std::vector<double> breaks{0};
  const int lastWhole = int(std::ceil(length));
  for (int d = 1; d <= lastWhole; ++d) {
    if (Random(1) < kBreakChance) breaks.push_back(d);
  }
  // With 0 in front and the length at the back there is at least one segment, even when no break
  // was rolled.
  breaks.push_back(length);
  double offsetX = 0;
  double offsetY = 0;
  for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
    const double newX = RandomRange(-kBoltWobble, kBoltWobble);
    const double newY = RandomRange(-kBoltWobble, kBoltWobble);
    // Starts with the offset the last segment ended on, so the joints meet; the first offset is 0,
    // which pins the bolt to (x1, y1).
    const Point from{x1 + LengthDirX(breaks[i], direction) + offsetX,
                     y1 + LengthDirY(breaks[i], direction) + offsetY};
    const Point to{x1 + LengthDirX(breaks[i + 1], direction) + newX,
                   y1 + LengthDirY(breaks[i + 1], direction) + newY};
    offsetX = newX;
    offsetY = newY;
    if (branches && Random(1) < kBranchChance) {
      const double reach = RandomRange(5, 30);
      const double turn = RandomRange(25, 45) * Choose({-1.0, 1.0});
      // Passing false for `branches` keeps side bolts from forking again. They run the whole
      // function, so they may leave flashes at their own ends.
      DrawLightning(caller, from.x, from.y, from.x + LengthDirX(reach, direction + turn),
                    from.y + LengthDirY(reach, direction + turn), false, color);
    }
    Segment(from, to, thick ? RandomRange(2, 5) : RandomRange(0.5, 2), color);
  }
  if (!FlashCovers(x2, y2)) Create<objLightUpSfx>(x2, y2, 0);
  if (branches && targetSet) {
    const double radius = RandomRange(3, 6);
    SetColor(color);
    SetAlpha(0.1);
    for (const double extra : {2.5, 1.5, 0.5}) DrawCircle(x2, y2, radius + extra);
    SetAlpha(1);
    SetColor(colors::kWhite);
    DrawCircle(x2, y2, radius);
  }
  SetColor(colors::kWhite);
}

std::vector<Vec2> ChainLinks(double x1, double y1, double x2, double y2) {
  // At least two links, so that the division by count - 1 below is not by zero. A distance of 40
  // gives 5 links 10 pixels apart; 20 gives 2 links, one at either end.
  const int count = std::max(2, int(std::floor(PointDistance(x1, y1, x2, y2) / 8)));
  std::vector<Vec2> links;
  for (int i = 0; i < count; ++i) {
    const double along = double(i) / (count - 1);
    links.push_back({Lerp(x1, x2, along), Lerp(y1, y2, along)});
  }
  return links;
}

void DrawChain(const Instance& caller, double x1, double y1, double x2, double y2, SpriteId sprite) {
  const double direction = PointDirection(x1, y1, x2, y2);
  const auto* thing = dynamic_cast<const GameObject*>(&caller);
  const double xscale = thing ? thing->xscale : caller.xscale.Get();
  const double yscale = thing ? thing->yscale : caller.yscale.Get();
  for (const Vec2 link : ChainLinks(x1, y1, x2, y2)) {
    DrawSpriteExt(sprite, caller.imageIndex, link.x, link.y, xscale, yscale, direction, colors::kWhite,
                  caller.alpha + 0.2);
  }
}

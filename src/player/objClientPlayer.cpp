/*
 * Shows the other player from values written into the sync and spr fields. OnStep takes one step
 * toward the reported place, picks the standing or walking body and lets the roll hop sink; OnDraw
 * then layers shadow, glows, figure, tool, lightning and held item from the same fields. Sprite
 * numbers pass through SpriteOf, so an unknown one falls back or draws nothing. h and v serve
 * within OnStep to choose the body and are zero again before parAlly's end step runs.
 */
#include "player/objClientPlayer.h"

#include <algorithm>
#include <cmath>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/player.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item.h"
#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "player/cosmetic_look.h"
#include "player/objPlayer.h"
#include "player/player_aids.h"
#include "ui/draw_state.h"
#include "ui/effects/beams.h"
#include "ui/effects/dust_record.h"

TILLWICK_KIND(objClientPlayer, {.parent = "parAlly"});

namespace {

constexpr double kAnimationSpeed = 0.6;
// Lightning from the thunder rod, as the player draws its own.
constexpr Color kLaserColor{0, 255, 255};

// Stops the following and the creature base's end step in these rooms; OnDraw doesn't ask.
bool InPausedRoom() {
  const std::string_view room = CurrentRoomName();
  return room == "rmSkillGrid" || room == "rmFeats";
}

}  // namespace

Vec2 objClientPlayer::StepToward(Vec2 from, Vec2 to, double snap, bool& moved) {
  const double d = std::hypot(to.x - from.x, to.y - from.y);
  moved = false;
  // Beyond the snap distance it jumps, and within 2 it lands exactly, both counted as not walking.
  // This also keeps a distance of zero out of the division below.
  if (d > snap || d <= 2) return to;
  // Faster when farther: 5 away moves 3, and from 10 on it moves 5. A distance of 3 moves 2.2, and
  // the remaining 0.8 is closed by the next call.
  const double speed = std::min(1 + 4 * std::min(d / 10, 1.0), d);
  moved = true;
  return {from.x + (to.x - from.x) / d * speed, from.y + (to.y - from.y) / d * speed};
}

SpriteId objClientPlayer::SpriteOf(int number) {
  return number >= 0 && SpriteExists(SpriteId{number}) ? SpriteId{number} : SpriteId{};
}

void objClientPlayer::OnCreate() {
  parAlly::OnCreate();
  facing = 1;
  dodgeY = 0;
  sprIdle = sprPlayerIdleDown.index;
  sprWalk = sprPlayerWalkDown.index;
  SetSprite(sprPlayerIdleDown);
  imageSpeed = kAnimationSpeed;
  // Starts with its own place as the goal, so it stands still until another one is written.
  syncX = x;
  syncY = y;
}

void objClientPlayer::OnStep() {
  if (!visible) {
    h = v = 0;
    return;
  }
  if (InPausedRoom()) return;
  // A place that is no number is no place to go.
  if (!std::isfinite(syncX) || !std::isfinite(syncY)) {
    // Left in, a NaN would fail both distance tests in StepToward and end up in x and y, and an
    // infinite place would count as far and be jumped to.
    syncX = x;
    syncY = y;
  }
  const double snap = CurrentRoomName() == "rmGame" ? 12 : 6;
  bool moved = false;
  const Vec2 at = StepToward({x, y}, {syncX, syncY}, snap, moved);
  x = at.x;
  y = at.y;
  // The reported direction counts only while it really walks, so a jump or an arrival shows the
  // standing body.
  if (moved) {
    h = syncH;
    v = syncV;
  } else {
    h = v = 0;
  }
  const bool still = h == 0 && v == 0;
  SpriteId body = SpriteOf(still ? sprIdle : sprWalk);
  // A missing walking body falls back to the standing one, and that to the islander's own.
  if (!body) body = SpriteOf(sprIdle);
  if (!body) body = sprPlayerIdleDown;
  if (body != Sprite()) SetSprite(body);
  if (!still && Random(100) < 25)
    DustEntityAdd(dustParticles, x + RandomRange(-4, 4), BoundingBox().bottom + 4);
  // Its place is set here; the creature base must not move it again.
  h = v = 0;
  // Half a pixel a step: a hop of 6 is gone after 12 steps.
  dodgeY = Approach(dodgeY, 0, 0.5);
  depth = -y - 2;
}

void objClientPlayer::OnEndStep() {
  if (InPausedRoom()) return;
  parAlly::OnEndStep();
}

void objClientPlayer::OnCollision(Instance& other) {
  // Pets are left out of the base's handling of collisions.
  if (const KindId pet = FindKind("objPet"); pet && other.IsKind(pet)) return;
  parAlly::OnCollision(other);
}

void objClientPlayer::OnDraw() {
  if (!visible) return;
  DustEntityDraw(dustParticles);
  const double px = x;
  const double py = y - dodgeY + floatY;
  const double sx = xscale * facing;
  // Made unsigned before the mask, which keeps the 24 colour bits and drops whatever stands above
  // them.
  const Color buffColor = Color::FromNumber(static_cast<std::uint32_t>(syncDrawBuffColor) & 0xFFFFFF);
  // The shadow moves against the hop: at a dodgeY of 9 the body is 9 higher and the shadow 3
  // lower.
  DrawSpriteExt(sprShadow, 0, x, y + 3 + dodgeY / 3 + floatY, xscale, yscale, 0, colors::kWhite, 0.5);
  if (syncIsDrawFairyAuraGlow)
    DrawSpriteExt(sprFairyAuraGlow, 0, px, py, kAuraGlowScale, kAuraGlowScale, syncDrawBuffRot, buffColor,
                  syncDrawBuffAlpha);
  // One glow for each flag that is set, all with the same turn, colour and alpha, so several flags
  // lie on top of one another and look stronger.
  for (const bool glow : {syncIsDrawLuckyOrVenomousGlow, syncIsDrawWiseGlow, syncIsDrawGlitteryGlow,
                          syncIsDrawGreedyGlow, syncIsDrawEnragedOrDragonHeartGlow, syncIsDrawThunderBound}) {
    if (glow)
      DrawSpriteExt(sprGlow, 0, px, py, kBuffGlowScale, kBuffGlowScale, syncDrawBuffRot, buffColor,
                    syncDrawBuffAlpha);
  }
  // The pieces are drawn in the view of the body shown; the rainbow body tints the hat with it and
  // leaves the wings and the back white.
  const auto front = [](int number) { return SpriteOf(number) ? number : -4; };
  Figure figure{.body = Sprite(),
                .frame = imageIndex,
                .back = {front(sprBackIdle), front(sprBackWalk)},
                .wings = {front(sprWingsIdle), front(sprWingsWalk)},
                .x = px,
                .y = py,
                .xscale = sx,
                .yscale = yscale,
                .angle = angle,
                .bodyBlend = blend,
                .layerBlend = syncCosmeticBodyIsRainbow ? colors::kWhite : blend,
                .hatBlend = syncCosmeticBodyIsRainbow ? blend : colors::kWhite,
                .alpha = alpha};
  // With the fire head the hat keeps the figure's default.
  if (!syncCosmeticHeadIsFireHead) figure.hat = {front(sprHatIdle), front(sprHatWalk)};
  DrawFigure(
      figure,
      [](const void* context) {
        // The callback captures nothing; the avatar comes in through the context pointer, the last
        // argument of DrawFigure.
        const auto& self = *static_cast<const objClientPlayer*>(context);
        if (self.freeze <= 0) return;
        // Size and opacity fade together: with 45 of the 90 frames left the scale is 0.75 and the
        // alpha is halved.
        const double k = 1.5 * (self.freeze / kAvatarFreezeFrames);
        DrawSpriteExt(sprFreezeEffect, 0, self.x, self.BoundingBox().bottom, k * self.xscale, k * self.yscale,
                      0, colors::kWhite, self.alpha * self.freeze / kAvatarFreezeFrames);
      },
      this);
  const ContentRegistry* content = GameContent();
  if (syncToolSelected != -4 && content) {
    if (const ItemRecord* tool = ItemGet(*content, syncToolSelected); tool && tool->sprite) {
      const objPlayer* local = LocalPlayer();
      const bool bow = local && local->WornGear(ToId(Gear::Bow)) == syncToolSelected;
      const double tx = xprevious + (bow ? 5 : 8) * facing;
      const double ty = yprevious + (bow ? -1 : -5) - dodgeY + floatY + 1;
      DrawSpriteExt(tool->sprite, 0, tx, ty, syncWeaponDrawXScale, syncWeaponDrawYScale, syncWeaponDrawRot,
                    colors::kWhite, 1);
    }
  }
  if (syncIsDrawLaser) {
    const double ends[3][2] = {{syncDrawLaserTDX1, syncDrawLaserTDY1},
                               {syncDrawLaserTDX2, syncDrawLaserTDY2},
                               {syncDrawLaserTDX3, syncDrawLaserTDY3}};
    // Without the storm rod the first end alone is used, and the other two may hold anything.
    const int beams = syncDrawLaserIsItemStormRod ? 3 : 1;
    for (int beam = 0; beam < beams; ++beam) {
      DrawLightning(*this, syncDrawLaserX, syncDrawLaserY, ends[beam][0], ends[beam][1], false, kLaserColor);
      DrawLaserSimpler(syncDrawLaserX, syncDrawLaserY, ends[beam][0], ends[beam][1], kLaserColor,
                       std::sin(CosmeticRange(0, 0.3)));
    }
    DrawReset();
  }
  // Checked apart from the tool above, so both are drawn when both are set.
  if (const SpriteId item = SpriteOf(syncToolSelectedOtherItem)) {
    const double ix =
        xprevious - 5 * facing - 1.25 * toolSwing / 15 + syncOtherItemOffset * facing + syncOtherItemXOffset;
    const double iy = yprevious - 2 - dodgeY + floatY + syncOtherItemOffset;
    double ox = 0;
    double oy = 0;
    if (syncOtherItemRotate && GetSprite(item).name.find("Anchor") == std::string::npos) {
      // The item turns about a point 4 pixels left of and 4 below its own origin.
      const double r = syncWeaponDrawRot * M_PI / 180;
      // The origin as seen from the turning point, scaled and then turned. At scale 1 the shift is
      // (4, -4) at 0 degrees and (-4, -4) at 90, which keeps the turning point fixed at (ix, iy).
      const double lx = 4 * syncWeaponDrawXScale;
      const double ly = -4 * syncWeaponDrawYScale;
      ox = lx * std::cos(r) + ly * std::sin(r);
      oy = -lx * std::sin(r) + ly * std::cos(r);
    }
    DrawSpriteExt(item, 0, ix + ox, iy + oy, syncWeaponDrawXScale, syncWeaponDrawYScale, syncWeaponDrawRot,
                  colors::kWhite, 1);
  }
}

#pragma once

#include <string>

#include "engine/base/math.h"
#include "objects/creatures/parAlly.h"

// The other player of a two-player game as this machine shows it. It follows the place the other
// machine reports, eases there or jumps when it is far, and copies that player's look: body, facing,
// roll hop, the held tool or item, the thunder rod's lightning, buff glows, frozen state and
// cosmetics. It acts on nothing; it has no input, inventory or hit points anyone reports.
class objClientPlayer : public parAlly {
 public:
  std::int32_t connectID = -1;
  std::string connectName;
  double syncX = 0;
  double syncY = 0;
  double syncH = 0;
  double syncV = 0;
  // Sprite numbers as both machines count them; -4 none. One that does not exist here draws nothing,
  // and a body without a drawing shows the islander standing.
  int sprIdle = -4;
  int sprWalk = -4;
  int sprHatIdle = -4;
  int sprHatWalk = -4;
  int sprBackIdle = -4;
  int sprBackWalk = -4;
  int sprWingsIdle = -4;
  int sprWingsWalk = -4;
  bool syncCosmeticBodyIsRainbow = false;
  bool syncCosmeticHeadIsFireHead = false;
  bool syncIsDrawFairyAuraGlow = false;
  bool syncIsDrawLuckyOrVenomousGlow = false;
  bool syncIsDrawWiseGlow = false;
  bool syncIsDrawGlitteryGlow = false;
  bool syncIsDrawGreedyGlow = false;
  bool syncIsDrawEnragedOrDragonHeartGlow = false;
  bool syncIsDrawThunderBound = false;
  double syncDrawBuffRot = 0;
  // A colour number, blue in the high byte.
  int syncDrawBuffColor = 16777215;
  double syncDrawBuffAlpha = 0.35;
  int syncToolSelected = -4;
  int syncToolSelectedOtherItem = -4;
  double syncWeaponDrawXScale = 0;
  double syncWeaponDrawYScale = 0;
  double syncWeaponDrawRot = 0;
  bool syncOtherItemRotate = false;
  double syncOtherItemOffset = 0;
  double syncOtherItemXOffset = 0;
  bool syncIsDrawLaser = false;
  bool syncDrawLaserIsItemStormRod = false;
  double syncDrawLaserX = 0;
  double syncDrawLaserY = 0;
  double syncDrawLaserTDX1 = 0, syncDrawLaserTDX2 = 0, syncDrawLaserTDX3 = 0;
  double syncDrawLaserTDY1 = 0, syncDrawLaserTDY2 = 0, syncDrawLaserTDY3 = 0;
  double toolSwing = 0;
  double dodgeY = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnCollision(Instance& other) override;

  // The place it eases toward in one step, from `from` toward `to`, in a room with `snap` as its
  // jump distance; `moved` tells whether it walked (false when it stands or jumped).
  static Vec2 StepToward(Vec2 from, Vec2 to, double snap, bool& moved);
  // The sprite of a number set by a message, none when this build has no such sprite.
  static SpriteId SpriteOf(int number);

  TILLWICK_FIELDS(objClientPlayer, parAlly, connectID, connectName, syncX, syncY, syncH, syncV, sprIdle,
                  sprWalk, sprHatIdle, sprHatWalk, sprBackIdle, sprBackWalk, sprWingsIdle, sprWingsWalk,
                  syncCosmeticBodyIsRainbow, syncCosmeticHeadIsFireHead, syncIsDrawFairyAuraGlow,
                  syncIsDrawLuckyOrVenomousGlow, syncIsDrawWiseGlow, syncIsDrawGlitteryGlow,
                  syncIsDrawGreedyGlow, syncIsDrawEnragedOrDragonHeartGlow, syncIsDrawThunderBound,
                  syncDrawBuffRot, syncDrawBuffColor, syncDrawBuffAlpha, syncToolSelected,
                  syncToolSelectedOtherItem, syncWeaponDrawXScale, syncWeaponDrawYScale, syncWeaponDrawRot,
                  syncOtherItemRotate, syncOtherItemOffset, syncOtherItemXOffset, syncIsDrawLaser,
                  syncDrawLaserIsItemStormRod, syncDrawLaserX, syncDrawLaserY, syncDrawLaserTDX1,
                  syncDrawLaserTDX2, syncDrawLaserTDX3, syncDrawLaserTDY1, syncDrawLaserTDY2,
                  syncDrawLaserTDY3, toolSwing, dodgeY)
};

// Frozen look lasts this long at its strongest.
inline constexpr double kAvatarFreezeFrames = 90;

#pragma once

#include "engine/base/color.h"
#include "engine/runtime/instance.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parSolid.h"

// What divides a dungeon into chambers and hides them: the fog over each chamber, the dark covers of
// its doorways, the cracked walls of the secret chambers and the vine walls that burn away, the
// lanterns that the player lights, and the plain walls that the room's map lays along its stone.

// The fog over one chamber. Its 16-pixel sprite, stretched over the chamber, is the cover drawn and
// the area searched by the region at a point; its position is the chamber's reference point (where the
// camera leans and a boss leaves its chest).
class objDungeonRoom : public Instance {
 public:
  bool opaque = true;
  bool bossRoom = false;
  // The cracked wall that hides this chamber; 0 for none.
  int secretRoom = 0;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnCollision(Instance& other) override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDungeonRoom, Instance, opaque, bossRoom, secretRoom)
};

// The fog region at a point, or nullptr.
objDungeonRoom* DungeonRegionAt(double x, double y);
// The local player stands in a boss's chamber, where its work costs half the energy.
bool PlayerInBossRoom();
// The fog tint of the room in play.
Color DungeonFogColor();

// The dark cover over an opening between two chambers; bosses that hunt by chamber treat it as a wall.
class objDungeonDoorway : public Instance {
 public:
  void OnCreate() override;
  void OnDraw() override;
};

// A plain wall of stone: invisible, since the room's wall tiles show it; the map stretches one along
// each run of wall cells.
class objDungeonWall : public parSolid {
 public:
  void OnCreate() override;
};

// The cracked wall in front of a secret chamber. Bombs, ice bolts, the thunder rod and watchers' lasers
// break it; breaking it for the first time is a secret found.
class objBreakableWall : public parObject {
 public:
  bool foundSecret = true;

  bool DiesOfHitPoints() const override { return false; }
  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnHit() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objBreakableWall, parObject, foundSecret)
};

// Breaks a secret wall, as a blast or a ray does.
void BreakSecretWall(Instance& wall);

// A wall overgrown with vines: it burns away after 120 frames of burning in all.
class objVinedWall : public parObject {
 public:
  double toBurn = 120;

  bool DiesOfHitPoints() const override { return false; }
  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnBurnTick() override;

  TILLWICK_FIELDS(objVinedWall, parObject, toBurn)
};

// A lantern or brazier of a dungeon. Lit, it cuts a hole of light into the dungeon's darkness; in the
// skull maze lighting all of them is a feat.
class objDungeonLantern : public parObject {
 public:
  bool lit = true;
  Color glowColor = colors::kWhite;

  bool DiesOfHitPoints() const override { return false; }
  void OnCreate() override;
  void OnEndStep() override;
  void OnAnimationEnd() override;
  void OnUse() override;
  void OnHit() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDungeonLantern, parObject, lit)

 private:
  double burnYellow_ = 0;
  // Whether the picture's first frame is the cold one, which a lit flame skips (the cave's crystal
  // flame has none: all its frames burn).
  bool coldFirstFrame_ = true;
};

// Lights an unlit lantern (by hand or by a blast) and counts it for the skull maze's feat.
void LightLantern(objDungeonLantern& lantern);
// Lights every unlit lantern within `reach` of (x, y): a blast's.
void LightLanternsNear(double x, double y, double reach);

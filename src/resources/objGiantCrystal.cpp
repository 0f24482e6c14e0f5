/*
 * Runs a 600 hit point landmark: each hit moves a feat forward and pays chips, and destruction
 * drops crystal whose final count also sizes six side drops.
 */
#include "resources/objGiantCrystal.h"

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "inventory/drop_item.h"
#include "player/feats.h"
#include "quests/npcs/quest_npcs.h"
#include "resources/landmark_node.h"
#include "resources/yield.h"

TILLWICK_KIND(objGiantCrystal, {.parent = "parNatural", .sprite = sprGiantCrystal});

namespace {

constexpr double kHitPoints = 600;
// Each of the extra drops is this share of the crystal's final count.
constexpr int kExtraShare = 5;
// The crystal breaker's feat follows the crystal's lost share of hit points.
constexpr int kCrystalFeat = 1;

}  // namespace

void objGiantCrystal::OnCreate() {
  parNatural::OnCreate();
  imageSpeed = 0;
  hp = hpMax = kHitPoints;
  xp = kHitPoints / 2;
  selectionSize = 3;
  PlaySpawnSound();
}

void objGiantCrystal::OnHit() {
  parNatural::OnHit();
  // The feat takes the lost share in percent: with 450 of 600 hit points left it is set to 25. The
  // guard keeps a zero maximum out of the division.
  if (hpMax > 0) FeatSet(kCrystalFeat, 100 - hp / hpMax * 100);
  PlayHitSound(sndHitRock1, sndHitRock2);
  LandmarkHitRewards(*this, Item::Crystal, true);
}

void objGiantCrystal::OnDestroy() {
  parNatural::OnDestroy();
  FeatSet(kCrystalFeat, 100);
  MinersAfterCrystal();
  // The feat and the miners' follow-up come before this test, so they happen even when nothing
  // drops.
  if (noDrops) return;
  PlayDestroySound(sndRockDestroyed);
  const int count = DropYield(*this, Item::Crystal, BaseCount(30, 50, true));
  // Whole-number division: a final count of 43 gives 8 of each item.
  const int share = count / kExtraShare;
  const bool collect = AutoCollects(*this);
  for (Item item : {Item::Amethyst, Item::Topaz, Item::Emerald, Item::Ruby, Item::Steel, Item::Coal}) {
    DropItem(*this, item, share, {.collectAtOnce = collect});
  }
}

/*
 * Fixes the pile at 100 hit points, with xp at half that, and pays it out in two ways: through
 * LandmarkHitRewards on each strike, and with a base of 30 bones on the break, when a skeleton
 * also rises in its place.
 */
#include "resources/objBonePile.h"

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "enemies/objSkeleton.h"
#include "engine/runtime/world.h"
#include "resources/landmark_node.h"
#include "resources/yield.h"

TILLWICK_KIND(objBonePile, {.parent = "parNatural", .sprite = sprBonePile});

namespace {

constexpr double kHitPoints = 100;
constexpr int kBones = 30;

}  // namespace

void objBonePile::OnCreate() {
  parNatural::OnCreate();
  imageSpeed = 0;
  hp = hpMax = kHitPoints;
  xp = kHitPoints / 2;
  selectionSize = 2;
}

void objBonePile::OnHit() {
  parNatural::OnHit();
  PlayHitSound(sndHitWood1, sndHitWood2);
  LandmarkHitRewards(*this, Item::Bone, false);
}

void objBonePile::OnDestroy() {
  parNatural::OnDestroy();
  // noDrops holds back the skeleton as well as the bones.
  if (noDrops) return;
  PlayDestroySound(sndTreeDestroyed);
  DropYield(*this, Item::Bone, kBones, Coverage::Point, false);
  // The pile's owner gathers itself up: a big skeleton guarding a chest, awake by day as well.
  if (auto* guard = dynamic_cast<objSkeleton*>(TheWorld().Create(KindOf<objSkeleton>(), x, y, depth))) {
    guard->bigSkeleton = true;
    guard->dropsChest = true;
    guard->survivesDay = true;
  }
}

/*
 * A tree takes its frame from the biome it is created in, rolls its hit points, sounds when
 * struck, and yields wood and sometimes citrus when destroyed.
 */
#include "resources/objTree.h"

#include "assets/art/resources.h"
#include "assets/sound/effects.h"
#include "inventory/drop_item.h"
#include "player/progress_queries.h"
#include "resources/yield.h"
#include "world/current_lands.h"

TILLWICK_KIND(objTree, {.parent = "parNatural", .sprite = sprTree});

namespace {

constexpr double kCitrusPercent = 25;
constexpr double kLuckyCitrusPercent = 70;

}  // namespace

void objTree::OnCreate() {
  parNatural::OnCreate();
  imageSpeed = 0;
  // Under a spawn's biome override this is the biome being spawned, not the ground it lands on.
  const int biome = static_cast<int>(GetBiome(x, y));
  // A biome number past the sprite's last frame falls back to frame 0.
  imageIndex = biome < ImageNumber() ? biome : 0;
  RollHitPoints(8, 10);
  PlaySpawnSound();
}

void objTree::OnHit() {
  parNatural::OnHit();
  PlayHitSound(sndHitWood1, sndHitWood2);
}

void objTree::OnDestroy() {
  parNatural::OnDestroy();
  if (noDrops) return;
  PlayDestroySound(sndTreeDestroyed);
  DropYield(*this, Item::Wood, BaseCount(2, 3));
  // The lucky roll is made only after the plain one fails: 25% without the buff, 25 + 75 * 0.70 =
  // 77.5% with it.
  if (Chance(kCitrusPercent) || (HasBuff(Buff::Lucky) && Chance(kLuckyCitrusPercent))) {
    DropItem(*this, Item::Citrus, 1, {.collectAtOnce = AutoCollects(*this)});
  }
}

/*
 * Keeps the player's droids as a list of skins and a count of assigned ones, held in function
 * statics that are created on first use and shared by reference.
 */
#include "inventory/droids.h"

#include <algorithm>

#include "engine/runtime/random.h"

namespace {

DroidSpawner& Spawner() {
  static DroidSpawner spawner;
  return spawner;
}

}  // namespace

std::vector<int>& FollowingDroids() {
  static std::vector<int> droids;
  return droids;
}

int& AssignedDroids() {
  static int assigned = 0;
  return assigned;
}

void SetDroidSpawner(DroidSpawner spawner) { Spawner() = std::move(spawner); }

void GainDroids(int count) {
  std::vector<int>& droids = FollowingDroids();
  for (int i = 0; i < count; ++i) {
    auto draw = [] { return static_cast<int>(IRandomRange(0, kDroidSkins - 1)); };
    int skin = draw();
    for (int tries = 0; tries < 60 && std::ranges::find(droids, skin) != droids.end(); ++tries) skin = draw();
    droids.push_back(skin);
    // The skin is already in the list when the spawner hears of it; without a spawner the droid is
    // still counted.
    if (Spawner()) Spawner()(skin);
  }
}

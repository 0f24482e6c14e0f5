#pragma once

#include <array>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// One level of the void. The game room's start makes it with `init` set; its first begin step brings the
// character over from the slot, lays a random archipelago on the empty ground and stocks it with void
// resources and enemies. Then the clock runs: when every enemy is dead the level is clear, the clock
// stops and the way on appears (on every fifth level a void chest first); when the clock runs out the
// run ends on the result screen. The clock and the enemies left stand at the bottom of the screen, and
// a small arrow at the player points at the nearest enemy, or at the way on.
class VoidControl : public Instance {
 public:
  bool init = false;
  bool generated = false;
  // The partner's copy of the host's level in a two-player game: it lays and stocks nothing, runs the
  // clock from the host's and ends no level itself; the host's chest or portal comes to it.
  bool follower = false;
  // The id of the starry background's layer, 0 until it is made.
  int spaceBackground = 0;
  bool levelIsComplete = false;
  std::array<double, 2> portalPosition{0, 0};
  std::array<int, 2> genSize{60, 60};
  double timerMax = 0;
  double timerCurrent = 0;
  std::array<int, 2> islandCount{12, 15};
  std::array<int, 2> islandSize{7, 15};
  std::array<int, 2> pathSize{3, 7};
  int resourcesToSpawn = 0;
  int enemiesToSpawn = 0;
  std::vector<int> resourcePool;
  std::vector<int> enemyPool;
  // Lifts the clock clear of the home bar of the phones that have one.
  double bottomMargin = 0;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnDrawEnd() override;
  void OnGui() override;

  TILLWICK_FIELDS(VoidControl, Instance, init, generated, follower, spaceBackground, levelIsComplete,
                  portalPosition, timerMax, timerCurrent, resourcesToSpawn, enemiesToSpawn, bottomMargin)

 private:
  void Generate();
  void LayGround();
  void Stock();
  void OpenTheWayOn();
  void FollowTheWayOn();
};

// The level's controller, or nullptr outside the void.
VoidControl* TheVoidControl();

#pragma once

#include <vector>

#include "engine/runtime/ref.h"
#include "objects/placed/parStructure.h"

// The mining rod: a crystal-tipped mast that fires a laser at the rocks, trees and ripe crops around it,
// so that they fall without the player. It works through a list of targets taken at one moment and
// looks again only when the list is used up. Upgraded to nuclear it fires twice as fast at best and
// needs fuel; a rod that is not nuclear offers no use.
class objMiningRod : public parStructure {
 public:
  static constexpr double kAttackSpeed = 240;

  double aoe = 96;
  // The opacity of its reach as the world shows it round the rod.
  double aoeAlpha = 0;
  double atkSpd = kAttackSpeed;
  double attack_timer = 120;
  // Cells of the solid grid, each a target; an instance over several cells is listed once for each.
  std::vector<Ref<Instance>> targetList;
  Ref<Instance> laserTarget;
  double laserX = 0;
  double laserY = 0;
  double laserAlpha = 0;
  double laserFreeTimer = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnUserEvent(int number) override;
  void OnDraw() override;
  void OnCleanUp() override;
  void OnMachineTick() override;

  // Fills `targetList` from the solid grid around the rod.
  void Scan();

  TILLWICK_FIELDS(objMiningRod, parStructure, aoe, aoeAlpha, atkSpd, attack_timer, laserTarget, laserX,
                  laserY, laserAlpha, laserFreeTimer)
};

// The rod's tick: fuel, countdown, then one shot.
void HandleMiningRods(objMiningRod& rod);

// The faint ring of a machine's reach over the ground, drawn by the world round the mining rods, power
// plants and lighthouses the player stands within.
void DrawAreaCircle(double x, double y, double radius, double alpha);

// The frames until the next shot, as the rod's rates give them.
double MiningRodPeriod(double atkSpd, double efficiency, bool builder, double droid, bool electrified,
                       bool nuclear);

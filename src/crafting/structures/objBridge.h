#pragma once

#include <vector>

#include "content/item.h"
#include "objects/parZOZavObject.h"

// A bridge: one water cell made walkable. It is built from the build menu onto water, counts as land
// for the water tests and the path grid, and takes exactly three blows of the pickaxe (one with the
// obliterator in hand) unless someone stands on it. It heals itself five seconds after a blow, and when
// it goes it gives back today's price of a bridge and puts the foot of the cliff above back into the
// water.
class objBridge : public parZOZavObject {
 public:
  static constexpr double kHitPoints = 3;

  // Frames since the last squash; the squash settles by 100.
  double animTime = 0;
  // What the ghost took for it. Nothing reads it: a bridge gives back the price of today.
  std::vector<RecipeRow> myMaterials;

  void OnCreate() override;
  void OnDestroy() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnHit() override;
  void OnDraw() override;
  void OnCleanUp() override;
  // The bridge decides its end itself, in its step.
  bool DiesOfHitPoints() const override { return false; }

  // Someone other than a familiar stands on it: blows do nothing then.
  bool Occupied() const;

  TILLWICK_FIELDS(objBridge, parZOZavObject, animTime)
};

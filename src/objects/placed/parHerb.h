#pragma once

#include "objects/parZOZavObject.h"
#include "ui/effects/dust_record.h"

// Every plant: wild flowers and bushes, crops, saplings. A plant takes the cell under its foot in the
// solid grid while it grows there. It dies of one hit as a rule, but a crop that is still growing
// shrugs hits off; the player's hit marks it for good, since plants never count that mark down.
class parHerb : public parZOZavObject {
 public:
  // A crop that grows: its frames 0 and 1 are the growing ones, 2 and up ripe.
  bool grows = false;
  // Frames of growth a stage takes, and the growth gathered in the current one.
  double growthRate = 0;
  double growthTimer = 0;

  // The sway of the plant's top: its offset and the offset it is heading for, and the frames until
  // the next sway may start.
  double xVar = 0;
  double yVar = 0;
  double xset = 0;
  double yset = 0;
  double swayTimer = 20;
  // The plant's own motes, drawn under it.
  DustList dustParticles;

  void OnCreate() override;
  void OnHit() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnDestroy() override;
  void OnCleanUp() override;

  // Ripe, or a plant that does not grow: what a hit can harvest.
  bool Harvestable() const;

 private:
  void Sway();

  TILLWICK_FIELDS(parHerb, parZOZavObject, grows, growthRate, growthTimer)
};

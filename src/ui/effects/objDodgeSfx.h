#pragma once

#include <string>

#include "engine/runtime/instance.h"

// A word that springs up, spins upright, floats and fades: "Dodge!" in magenta where a blow missed the
// player, and the restock notice over markets. Creators may change the text and the colour (`blend`).
class objDodgeSfx : public Instance {
 public:
  double scaleAnim = 0;
  double flash = 30;
  std::string txt;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDodgeSfx, Instance, scaleAnim, flash, txt)

 private:
  void DrawLabel(Color color, double textAlpha) const;
};

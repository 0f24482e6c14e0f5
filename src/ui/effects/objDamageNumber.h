#pragma once

#include <string>

#include "engine/runtime/instance.h"

class parEntity;

// A red number that hops up from a struck creature and fades: how much the blow took. Only shown while
// the hidden damage-numbers switch is on.
class objDamageNumber : public Instance {
 public:
  // The text shown, set by the spawner.
  std::string val;
  // Steps lived.
  double time = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objDamageNumber, Instance, val, time)
};

// Shows a number over the creature for the hit points it lost since the last look, and remembers the
// hit points for the next. Creatures call it in their begin and end steps, and when they die with
// loot so that the last blow shows too. The players never show numbers.
void HandleDamageNumbers(parEntity& entity);
// "3" for a whole loss, "2.50" for any other.
std::string DamageText(double loss);

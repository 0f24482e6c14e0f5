/*
 * Gives the field plant base its harvest record: nightshade, with box coverage for its yield.
 */
#include "resources/objNightshade.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objNightshade, {.parent = "parHerb", .sprite = sprNightshade});

const Harvest& objNightshade::Yield() const {
  static const Harvest harvest{.item = Item::NightShade, .coverage = Coverage::Box};
  return harvest;
}

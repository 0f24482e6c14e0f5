/*
 * Gives the field plant base its harvest record: hot peppers, 75 seconds a stage.
 */
#include "resources/objHotPepper.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objHotPepper, {.parent = "parHerb", .sprite = sprHotPepperObject});

const Harvest& objHotPepper::Yield() const {
  static const Harvest harvest{.item = Item::HotPepper, .stageSeconds = 75};
  return harvest;
}

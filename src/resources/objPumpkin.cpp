/*
 * Gives the field plant base its harvest record: pumpkins, 100 seconds a stage.
 */
#include "resources/objPumpkin.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objPumpkin, {.parent = "parHerb", .sprite = sprPumpkinObject});

const Harvest& objPumpkin::Yield() const {
  static const Harvest harvest{.item = Item::Pumpkin, .stageSeconds = 100};
  return harvest;
}

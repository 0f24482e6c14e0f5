/*
 * A FieldPlant whose harvest record names the item and the 75 seconds of a stage.
 */
#include "resources/objWheat.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objWheat, {.parent = "parHerb", .sprite = sprWheatObject});

const Harvest& objWheat::Yield() const {
  static const Harvest harvest{.item = Item::Wheat, .stageSeconds = 75};
  return harvest;
}

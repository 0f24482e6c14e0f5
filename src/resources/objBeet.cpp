/*
 * Supplies the beet's harvest numbers from one static record that all beets share.
 */
#include "resources/objBeet.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objBeet, {.parent = "parHerb", .sprite = sprBeetObject});

const Harvest& objBeet::Yield() const {
  static const Harvest harvest{.item = Item::Beet, .coverage = Coverage::Box, .stageSeconds = 75};
  return harvest;
}

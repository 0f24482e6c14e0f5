/*
 * Supplies cotton's harvest numbers from one static record that all cotton plants share.
 */
#include "resources/objCotton.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objCotton, {.parent = "parHerb", .sprite = sprCottonObject});

const Harvest& objCotton::Yield() const {
  static const Harvest harvest{.item = Item::Fiber, .high = 4, .stageSeconds = 75};
  return harvest;
}

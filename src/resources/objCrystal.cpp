/*
 * Leaves the ore table unset, so the main drop is a crystal whatever the frame shows.
 */
#include "resources/objCrystal.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objCrystal, {.parent = "parNatural", .sprite = sprCrystal});

const MineralTraits& objCrystal::Traits() const {
  static const MineralTraits traits{.hp = {40, 60}, .item = Item::Crystal, .main = {1, 1}, .gemPercent = 10};
  return traits;
}

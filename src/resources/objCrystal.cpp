#include "resources/objCrystal.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objCrystal, {.parent = "parNatural", .sprite = sprCrystal});

const MineralSpec& objCrystal::Spec() const {
  static const MineralSpec spec{.hp = {40, 60}, .item = Item::Crystal, .main = {1, 1}, .gemPercent = 10};
  return spec;
}

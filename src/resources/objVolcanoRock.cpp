/*
 * Supplies traits that draw on the volcanic ore table and give stone a range of its own beside the
 * main yield.
 */
#include "resources/objVolcanoRock.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objVolcanoRock, {.parent = "parNatural", .sprite = sprVolcanoRock});

const MineralTraits& objVolcanoRock::Traits() const {
  static const MineralTraits traits{
      .hp = {40, 60}, .ore = OreTable::Volcanic, .main = {4, 6}, .stone = {2, 3}, .gemPercent = 10};
  return traits;
}

/*
 * Leaves geologyCoal at its default, so a geologist still gets a base of one to three coal.
 */
#include "resources/objDesertRock.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objDesertRock, {.parent = "parNatural", .sprite = sprDesertRock});

const MineralTraits& objDesertRock::Traits() const {
  static const MineralTraits traits{
      .hp = {12, 16}, .ore = OreTable::Lowland, .main = {3, 4}, .stone = {1, 2}, .gemPercent = 8};
  return traits;
}

/*
 * One static table of traits sets this rock apart, and every instance shares it through Traits().
 */
#include "resources/objVoidstoneRock.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objVoidstoneRock, {.parent = "parNatural", .sprite = sprVoidstoneRock});

const MineralTraits& objVoidstoneRock::Traits() const {
  static const MineralTraits traits{
      .hp = {100, 200}, .item = Item::VoidStone, .main = {4, 6}, .gemPercent = 10};
  return traits;
}

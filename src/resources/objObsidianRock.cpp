/*
 * Gives the mineral base its traits: 60 to 80 hit points and obsidian as the item.
 */
#include "resources/objObsidianRock.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objObsidianRock, {.parent = "parNatural", .sprite = sprObsidianRock});

const MineralTraits& objObsidianRock::Traits() const {
  static const MineralTraits traits{.hp = {60, 80}, .item = Item::Obsidian, .main = {4, 6}, .gemPercent = 10};
  return traits;
}

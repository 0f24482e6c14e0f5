/*
 * Supplies traits with three times the main and stone ranges of objVolcanoRock, plus a coal range,
 * and widens the selection on creation.
 */
#include "resources/objVolcanoRockBig.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objVolcanoRockBig, {.parent = "parNatural", .sprite = sprVolcanoRockBig});

const MineralTraits& objVolcanoRockBig::Traits() const {
  static const MineralTraits traits{.hp = {90, 120},
                                    .ore = OreTable::Volcanic,
                                    .main = {12, 18},
                                    .stone = {6, 9},
                                    .geologyCoal = {3, 6},
                                    .gemPercent = 25};
  return traits;
}

void objVolcanoRockBig::OnCreate() {
  MineralNode::OnCreate();
  // Set after the base's OnCreate, so nothing done there can overwrite the 2.
  selectionSize = 2;
}

/*
 * Gives FieldPlant one harvest record, built on the first call and returned by reference
 * thereafter.
 */
#include "resources/objVoidRose.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objVoidRose, {.parent = "parHerb", .sprite = sprVoidRose});

const Harvest& objVoidRose::Yield() const {
  static const Harvest harvest{.item = Item::VoidRose, .coverage = Coverage::Box};
  return harvest;
}

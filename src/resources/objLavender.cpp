/*
 * Gives the field plant base a harvest record that sets only the item.
 */
#include "resources/objLavender.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objLavender, {.parent = "parHerb", .sprite = sprLavender});

const Harvest& objLavender::Yield() const {
  static const Harvest harvest{.item = Item::Lavender};
  return harvest;
}

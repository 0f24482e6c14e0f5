/*
 * Passes 120 to CreateWild as the stage time and drops a base of one to four berries.
 */
#include "resources/objBush.h"

#include "assets/art/resources.h"
#include "resources/resource_node.h"
#include "resources/yield.h"

TILLWICK_KIND(objBush, {.parent = "parHerb", .sprite = sprBush});

void objBush::OnCreate() {
  parHerb::OnCreate();
  CreateWild(120);
}

void objBush::DropHarvest() { DropYield(*this, Item::Berry, BaseCount(1, 4)); }

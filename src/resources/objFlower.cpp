#include "resources/objFlower.h"

#include "assets/art/resources.h"
#include "resources/yield.h"

TILLWICK_KIND(objFlower, {.parent = "parHerb", .sprite = sprFlower});

void objFlower::OnCreate() {
  parHerb::OnCreate();
  CreateWild(70);
}

void objFlower::DropHarvest() { DropYield(*this, Item::Flower, 1); }

#include "resources/objRerudubloom.h"

#include "assets/art/resources.h"

TILLWICK_KIND(objRerudubloom, {.parent = "parHerb", .sprite = sprRerudubloom});

const Harvest& objRerudubloom::Yield() const {
  static const Harvest harvest{.item = Item::Rerudubloom};
  return harvest;
}

void objRerudubloom::OnCreate() {
  FieldPlant::OnCreate();
  lightRadius = 0.2;
}

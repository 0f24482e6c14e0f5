/*
 * Walks the registry kind by kind, the three livestock kinds first and the torch bugs after them,
 * and hands each instance that casts to the expected type to that type's own handler.
 */
#include "objects/creatures/entity_process.h"

#include "combat/livestock.h"
#include "objects/creatures/critters.h"
#include "world/instance_registry.h"

void EntityProcess() {
  for (const KindId kind : {KindOf<objChicken>(), KindOf<objSheep>(), KindOf<objMagicDeer>()}) {
    const int count = TrueInstanceNumber(kind);
    for (int i = 0; i < count; ++i) {
      if (auto* animal = dynamic_cast<LivestockBody*>(TrueInstanceFind(kind, i))) HandlePets(*animal);
    }
  }
  const KindId torchBug = KindOf<objTorchBug>();
  const int bugs = TrueInstanceNumber(torchBug);
  for (int i = 0; i < bugs; ++i) {
    if (auto* bug = dynamic_cast<objTorchBug*>(TrueInstanceFind(torchBug, i))) HandleTorchBugs(*bug);
  }
}

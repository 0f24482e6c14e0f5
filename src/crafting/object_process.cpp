#include "crafting/object_process.h"

#include <vector>

#include "engine/runtime/world.h"
#include "objects/placed/parStructure.h"

void ForEachStructureAwake(const std::function<void(parStructure& structure, bool culled)>& visit) {
  World& world = TheWorld();
  std::vector<int> ids;
  world.ForEachInstanceOf<parStructure>([&](parStructure& structure) { ids.push_back(structure.Id()); });
  for (int id : ids) {
    auto* structure = Cast<parStructure>(world.Find(id));
    if (!structure || !structure->Exists()) continue;
    const bool culled = !structure->Active();
    if (culled) world.Activate(*structure);
    visit(*structure, culled);
    if (culled && structure->Exists()) world.Deactivate(*structure);
  }
}

void ObjectProcess() {
  ForEachStructureAwake([](parStructure& structure, bool) { structure.OnMachineTick(); });
}

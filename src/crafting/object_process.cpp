#include "crafting/object_process.h"

#include <vector>

#include "engine/runtime/world.h"
#include "objects/placed/parStructure.h"

void ForEachStructureAwake(const std::function<void(parStructure& structure, bool culled)>& visit) {
  World& world = TheWorld();
  // Those destroyed on the way are still held until the frame ends, and read as gone.
  std::vector<parStructure*> structures;
  world.ForEachInstanceOf<parStructure>([&](parStructure& structure) { structures.push_back(&structure); });
  for (parStructure* structure : structures) {
    if (!structure->Exists()) continue;
    const bool culled = !structure->Active();
    if (culled) world.Activate(*structure);
    visit(*structure, culled);
    if (culled && structure->Exists()) world.Deactivate(*structure);
  }
}

void ObjectProcess() {
  ForEachStructureAwake([](parStructure& structure, bool) { structure.OnMachineTick(); });
}

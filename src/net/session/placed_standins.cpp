#include "net/session/placed_standins.h"

#include <limits>
#include <map>
#include <set>
#include <vector>

#include "engine/base/math.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"

namespace {

struct Noted {
  int id = 0;
  KindId kind;
  double x = 0;
  double y = 0;
};

std::vector<Noted>& NotedInstances() {
  static std::vector<Noted> noted;
  return noted;
}

std::map<int, Ref<Instance>>& StandIns() {
  static std::map<int, Ref<Instance>> standIns;
  return standIns;
}

}  // namespace

void RememberPlacedInstances() {
  NotedInstances().clear();
  StandIns().clear();
  const RoomData* room = TheRooms().Get(CurrentRoom());
  if (!room) return;
  for (const PlacedInstance& placed : room->instances) {
    if (const Instance* found = LookupInstance(placed.id))
      NotedInstances().push_back({placed.id, found->Kind(), found->x, found->y});
  }
}

void MatchRebuiltInstances() {
  // Each new instance serves one note at most. Notes choose in the room's order, so an earlier one
  // may take an instance that lies nearer to a later one.
  std::set<int> taken;
  for (const Noted& noted : NotedInstances()) {
    // Whatever kept its id needs no stand-in.
    if (LookupInstance(noted.id)) continue;
    Instance* nearest = nullptr;
    double best = std::numeric_limits<double>::infinity();
    TheWorld().ForEach(noted.kind, [&](Instance& made) {
      // Only the exact kind counts, whatever else ForEach visits.
      if (made.Kind() != noted.kind || taken.contains(made.Id())) return;
      const double distance = PointDistance(noted.x, noted.y, made.x, made.y);
      if (distance < best) {
        best = distance;
        nearest = &made;
      }
    });
    if (!nearest) continue;
    taken.insert(nearest->Id());
    StandIns()[noted.id] = Ref<Instance>(nearest);
  }
  NotedInstances().clear();
}

Instance* LookupPlaced(int id) {
  if (Instance* found = LookupInstance(id)) return found;
  const auto standIn = StandIns().find(id);
  return standIn == StandIns().end() ? nullptr : standIn->second.Get();
}

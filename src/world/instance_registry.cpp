/*
 * Keeps lists of game objects by kind that still hold the ones asleep, and puts objects outside
 * the camera to sleep until it returns. TrueInstanceInit enters an object in the lists and
 * TrueInstanceCleanup takes it out of whatever still refers to it. CullObject deactivates an
 * object and leaves its box in a grid cell; ProcessCulls searches the cells near the camera and
 * wakes what meets it. In between, lookups can wake a culled object for a while, and
 * ClearTemporaryInstances reverses that at the seam. All of it works on one shared Registry and on
 * the flags in the objects themselves.
 */
#include "world/instance_registry.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/world.h"
#include "objects/game_object.h"
#include "objects/placed/parObject.h"
#include "world/world_camera.h"

namespace {

// What is kept of a culled object: its padded box in world pixels, fixed at the moment of culling.
// ProcessCulls tests this box, so the sleeping object need not be measured again.
struct Stash {
  Ref<GameObject> instance;
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct Registry {
  // Kind index to its listed instances in registration order. Lists are never removed.
  std::unordered_map<int, std::vector<Ref<GameObject>>> lists;
  // Stored row by row: the cell at a column and row has index row * kCullCells + column.
  // CullCellOf and ProcessCulls must agree on this.
  std::array<std::vector<Stash>, kCullCells * kCullCells> cells;
  // Culled objects, including those woken for now: Wake leaves them here, and ProcessCulls takes
  // them out when they wake for good.
  std::vector<Ref<GameObject>> deactivated;
  // Culled objects to put back to sleep at the seam.
  std::vector<Ref<GameObject>> temporaryActivations;
  // Objects that were awake on their own account and are to be woken again at the seam.
  std::vector<Ref<GameObject>> temporaryDeactivations;
  // While set, Wake does nothing, so lookups hand out culled objects still asleep.
  bool screenshot = false;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

// Null means that no instance of the kind was ever registered, and callers then ask the world
// instead. An empty list is a real answer of none. The pointer survives later registrations, as an
// unordered_map keeps its elements in place when it grows.
const std::vector<Ref<GameObject>>* ListOf(KindId kind) {
  auto& lists = TheRegistry().lists;
  const auto found = lists.find(kind.index);
  return found == lists.end() ? nullptr : &found->second;
}

void Remove(std::vector<Ref<GameObject>>& list, const Ref<GameObject>& instance) {
  const auto found = std::find(list.begin(), list.end(), instance);
  if (found != list.end()) list.erase(found);
}

// The comparisons are strict, so a box that only touches the edge is outside: one ending at 100
// does not meet a camera starting at 100.
bool MeetsCamera(double left, double top, double right, double bottom) {
  const CameraRect& camera = TheCameraRect();
  return left < camera.right && top < camera.bottom && right > camera.left && bottom > camera.top;
}

// Positions beyond the grid fall into its border cells, so the result can be used as an index. A
// pixel at 2.5 cell sizes gives 2, one at -10 gives 0.
int ClampCell(double pixel) {
  return std::clamp(static_cast<int>(std::floor(pixel / kCullCellSize)), 0, kCullCells - 1);
}

// The instance's kind or the kind of the index-th awake instance for kinds the registry does not list.
GameObject* Unlisted(KindId kind, int index) {
  return dynamic_cast<GameObject*>(TheWorld().Nth(kind, index));
}

// Only culled objects are woken. One put aside by TemporaryDeactivate still has `active` set, so
// it stays asleep until the seam. Setting `tempActive` makes a second call do nothing, which keeps
// the object from being listed twice.
void Wake(GameObject& instance) {
  if (TheRegistry().screenshot || !IsDeactivated(instance)) return;
  TheWorld().Activate(instance);
  instance.tempActive = true;
  TheRegistry().temporaryActivations.emplace_back(instance);
}

}  // namespace

// The kinds are looked up once, on the first call, and kept. A name that yields no kind leaves an
// empty entry, which the callers skip.
std::span<const KindId> RegistryParents() {
  static const std::array<KindId, 13> parents = [] {
    std::array<KindId, 13> kinds{};
    const char* names[] = {"parEntity",        "parEnemy",    "parNatural", "parAlly",   "parNPC",
                           "parCritter",       "parFamiliar", "parHerb",    "parObject", "parStructure",
                           "parSpecialObject", "parResource", "parSolid"};
    for (std::size_t i = 0; i < kinds.size(); ++i) kinds[i] = FindKind(names[i]);
    return kinds;
  }();
  return parents;
}

void TrueInstanceInit(GameObject& self) {
  Registry& registry = TheRegistry();
  const Ref<GameObject> me(self);
  registry.lists[self.Kind().index].push_back(me);
  for (const KindId parent : RegistryParents()) {
    if (parent && DescendsFrom(self.Kind(), parent)) registry.lists[parent.index].push_back(me);
  }
  self.active = true;
  self.tempActive = false;
  self.antiCull = false;
  self.targetedByDroid = false;
  self.stashCell = -1;
}

// `stashCell` names the one cell that can hold the object's record, so the rest of the grid need
// not be searched.
void TrueInstanceCleanup(GameObject& self) {
  Registry& registry = TheRegistry();
  const Ref<GameObject> me(self);
  if (auto found = registry.lists.find(self.Kind().index); found != registry.lists.end())
    Remove(found->second, me);
  for (const KindId parent : RegistryParents()) {
    if (!parent || !DescendsFrom(self.Kind(), parent)) continue;
    if (auto found = registry.lists.find(parent.index); found != registry.lists.end())
      Remove(found->second, me);
  }
  if (self.stashCell >= 0) {
    std::vector<Stash>& cell = registry.cells[static_cast<std::size_t>(self.stashCell)];
    std::erase_if(cell, [&](const Stash& stash) { return stash.instance == me; });
    self.stashCell = -1;
  }
  Remove(registry.deactivated, me);
  Remove(registry.temporaryActivations, me);
  // A thing put aside for now and destroyed meanwhile must not be woken by the seam.
  Remove(registry.temporaryDeactivations, me);
}

const std::vector<Ref<GameObject>>* TrueInstanceList(KindId kind) { return ListOf(kind); }

int TrueInstanceNumber(KindId kind) {
  if (const auto* list = ListOf(kind)) return static_cast<int>(list->size());
  return TheWorld().Count(kind);
}

// May wake the object it returns until the next seam; use TrueInstancePeek to look without waking,
// or TrueInstanceFindSafe to get awake objects only.
GameObject* TrueInstanceFind(KindId kind, int index) {
  const auto* list = ListOf(kind);
  if (!list) return Unlisted(kind, index);
  if (index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  GameObject* found = (*list)[static_cast<std::size_t>(index)].Get();
  if (found) Wake(*found);
  return found;
}

GameObject* TrueInstanceFindSafe(KindId kind, int index) {
  const auto* list = ListOf(kind);
  if (!list) return Unlisted(kind, index);
  if (index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  GameObject* found = (*list)[static_cast<std::size_t>(index)].Get();
  return found && found->Active() ? found : nullptr;
}

GameObject* TrueInstancePeek(KindId kind, int index) {
  const auto* list = ListOf(kind);
  if (!list) return Unlisted(kind, index);
  if (index < 0 || index >= static_cast<int>(list->size())) return nullptr;
  return (*list)[static_cast<std::size_t>(index)].Get();
}

bool TrueInstanceExists(KindId kind) {
  if (!kind) return false;
  if (const auto* list = ListOf(kind)) return !list->empty();
  return TheWorld().Any(kind);
}

// An object that sleeps counts as existing only if it was culled, and is then woken for now. One
// that was merely put aside yields false.
bool TrueInstanceExists(const Ref<GameObject>& instance) {
  GameObject* found = instance.Get();
  if (!found) return false;
  if (found->Active()) return true;
  auto& deactivated = TheRegistry().deactivated;
  if (std::find(deactivated.begin(), deactivated.end(), instance) == deactivated.end()) return false;
  Wake(*found);
  return true;
}

// Goes through TrueInstanceFind, so culled candidates are woken along the way, not just the
// winner. On a tie the lower index wins: from (0, 0), objects at (3, 4) and (5, 0) are both 5 away
// and the first listed is returned.
GameObject* TrueInstanceNearest(KindId kind, double x, double y) {
  GameObject* nearest = nullptr;
  double best = std::numeric_limits<double>::infinity();
  const int count = TrueInstanceNumber(kind);
  for (int i = 0; i < count; ++i) {
    GameObject* candidate = TrueInstanceFind(kind, i);
    if (!candidate) continue;
    const double distance = std::hypot(candidate->x - x, candidate->y - y);
    if (distance < best) {
      best = distance;
      nearest = candidate;
    }
  }
  return nearest;
}

// Sleeping instances are stepped over and survive. With A, B asleep and C listed, A goes at index
// 0, B moves to 0 and is passed, and C goes at index 1. The count is read anew each round because
// the list shrinks.
void TrueInstanceDestroyAll(KindId kind, bool runDestroyEvent) {
  for (int i = 0; i < TrueInstanceNumber(kind);) {
    GameObject* found = TrueInstanceFindSafe(kind, i);
    if (!found) {
      LogWarning("Found a noone object, ignore it{}", KindName(kind));
      ++i;
      continue;
    }
    const int before = TrueInstanceNumber(kind);
    DestroyInstance(*found, runDestroyEvent);
    // The list closes up behind a destroyed instance; one that stays listed is stepped over.
    if (TrueInstanceNumber(kind) == before) ++i;
  }
}

bool IsDeactivated(const GameObject& instance) { return !instance.tempActive && !instance.active; }

void TemporaryActivate(KindId kind) {
  if (TheRegistry().screenshot) return;
  const auto* list = ListOf(kind);
  if (!list) return;
  // Waking appends to another list only, so this one holds still.
  for (const Ref<GameObject>& listed : *list) {
    if (GameObject* found = listed.Get()) Wake(*found);
  }
}

void TemporaryActivate(GameObject& instance) { Wake(instance); }

void TemporaryDeactivate(GameObject& instance) {
  if (!instance.Active()) return;
  TheWorld().Deactivate(instance);
  // A culled instance woken for now is already listed to go back to sleep at the seam, and must not
  // be woken for good there.
  if (!instance.tempActive) TheRegistry().temporaryDeactivations.emplace_back(instance);
}

// The objects are gathered first, so that the world's walk is over before any of them is
// deactivated.
void TemporaryDeactivate(KindId kind) {
  std::vector<GameObject*> awake;
  TheWorld().ForEach(kind, [&](Instance& instance) {
    if (auto* object = dynamic_cast<GameObject*>(&instance)) awake.push_back(object);
  });
  for (GameObject* object : awake) TemporaryDeactivate(*object);
}

void SetScreenshotCapture(bool running) { TheRegistry().screenshot = running; }

// `active` has stayed false on the woken objects, so clearing `tempActive` makes them count as
// culled again and a later lookup can wake them anew.
void ClearTemporaryInstances() {
  Registry& registry = TheRegistry();
  for (const Ref<GameObject>& woken : registry.temporaryActivations) {
    GameObject* found = woken.Get();
    if (!found) continue;
    found->tempActive = false;
    TheWorld().Deactivate(*found);
  }
  registry.temporaryActivations.clear();
  for (const Ref<GameObject>& asleep : registry.temporaryDeactivations) {
    if (GameObject* found = asleep.Get()) TheWorld().Activate(*found);
  }
  registry.temporaryDeactivations.clear();
}

int CullCellOf(double x, double y) { return ClampCell(y) * kCullCells + ClampCell(x); }

void CullObject(KindId kind) {
  std::vector<GameObject*> awake;
  TheWorld().ForEach(kind, [&](Instance& instance) {
    if (auto* object = dynamic_cast<GameObject*>(&instance)) awake.push_back(object);
  });
  Registry& registry = TheRegistry();
  for (GameObject* object : awake) {
    // An object woken for now still has its record in a cell; culling it again would add a second
    // one.
    if (object->antiCull || object->targetedByDroid || object->tempActive) continue;
    double width = 0;
    double height = 0;
    double originX = 0;
    double originY = 0;
    if (const SpriteId sprite = object->Sprite(); sprite && SpriteExists(sprite)) {
      const SpriteInfo& info = GetSprite(sprite);
      const Instance& base = *object;
      width = info.width * std::abs(base.xscale.Get());
      height = info.height * std::abs(base.yscale.Get());
      originX = info.originX;
      originY = info.originY;
    }
    // The box covers the glow plus 5 pixels, and never less than 5 pixels beyond the sprite.
    const double glow = 256 * object->lightRadius;
    // A 32-pixel sprite with a light radius of 1 has a glow of 256, so the padding is (256 - 32) /
    // 2 + 5 = 117 and the box 266 wide. Without light the formula gives -11, so 5 is used and the
    // box is 42 wide.
    const double padX = std::max((glow - width) / 2 + 5, 5.0);
    const double padY = std::max((glow - height) / 2 + 5, 5.0);
    const double left = object->x - originX - padX;
    const double top = object->y - originY - padY;
    const double right = left + width + 2 * padX;
    const double bottom = top + height + 2 * padY;
    if (MeetsCamera(left, top, right, bottom)) continue;
    const int cell = CullCellOf(object->x, object->y);
    object->stashCell = cell;
    TheWorld().Deactivate(*object);
    registry.cells[static_cast<std::size_t>(cell)].push_back(
        {Ref<GameObject>(*object), left, top, right, bottom});
    registry.deactivated.emplace_back(*object);
    object->active = false;
  }
}

void ProcessCulls() {
  Registry& registry = TheRegistry();
  const CameraRect& camera = TheCameraRect();
  // The 25-pixel margin only widens the choice of cells; the records in them are tested against
  // the camera itself.
  const int column0 = ClampCell(camera.left - 25);
  const int column1 = ClampCell(camera.right + 25);
  const int row0 = ClampCell(camera.top - 25);
  const int row1 = ClampCell(camera.bottom + 25);
  for (int column = column0; column <= column1; ++column) {
    for (int row = row0; row <= row1; ++row) {
      std::vector<Stash>& cell =
          registry.cells[static_cast<std::size_t>(row) * kCullCells + static_cast<std::size_t>(column)];
      for (std::size_t i = 0; i < cell.size();) {
        // A copy, since the erase below would leave a reference pointing at another record. After
        // the erase the next record stands at i, so i is not advanced.
        const Stash stash = cell[i];
        if (!MeetsCamera(stash.left, stash.top, stash.right, stash.bottom)) {
          ++i;
          continue;
        }
        cell.erase(cell.begin() + static_cast<std::ptrdiff_t>(i));
        GameObject* object = stash.instance.Get();
        if (!object) {
          LogWarning("A culled instance was gone when the camera came back to it; its record is dropped");
          continue;
        }
        if (auto* placed = dynamic_cast<parObject*>(object)) {
          // Back on screen as it stood: no appear or hit animation replayed.
          placed->animTime = 100;
          placed->flash = 0;
          placed->xscale = 1;
          placed->yscale = 1;
        }
        TheWorld().Activate(*object);
        object->active = true;
        object->stashCell = -1;
        Remove(registry.deactivated, stash.instance);
        // Woken for now and now awake for good: the next seam must not put it back to sleep, since
        // no stash record would ever wake it again.
        if (object->tempActive) {
          object->tempActive = false;
          Remove(registry.temporaryActivations, stash.instance);
        }
      }
    }
  }
}

int CullCellCount(int cell) {
  if (cell < 0 || cell >= kCullCells * kCullCells) return 0;
  return static_cast<int>(TheRegistry().cells[static_cast<std::size_t>(cell)].size());
}

int DeactivatedCount() { return static_cast<int>(TheRegistry().deactivated.size()); }

// Goes by the stash records, so culled objects sleep again whatever woke them. `active` needs no
// change, being false since the cull.
void ResleepCulled() {
  for (const std::vector<Stash>& cell : TheRegistry().cells) {
    for (const Stash& stash : cell) {
      if (GameObject* found = stash.instance.Get()) {
        found->tempActive = false;
        TheWorld().Deactivate(*found);
      }
    }
  }
}

// The lists are emptied but stay in the map, so kinds registered before still answer from the
// registry, with a count of 0. The flags of the objects and the screenshot switch are left as they
// are.
void RegistryClear() {
  Registry& registry = TheRegistry();
  for (auto& [kind, list] : registry.lists) list.clear();
  for (auto& cell : registry.cells) cell.clear();
  registry.deactivated.clear();
  registry.temporaryActivations.clear();
  registry.temporaryDeactivations.clear();
}

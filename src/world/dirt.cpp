/*
 * Keeps soil in one store of three linked parts: a grid from cell to handle, a map from handle to
 * patch, and a list of crumble clocks that name patches by handle. Making soil fills all three,
 * while destroying it clears only the grid and the map, so a clock can outlive its patch.
 * DirtProcess then sorts the clocks into running, finished and stale. Lookups by pixel share one
 * grid function, which turns points off the grid into no soil.
 */
#include "world/dirt.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "assets/art/effects.h"
#include "assets/art/terrain.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "ui/effects/objDust.h"
#include "world/world_camera.h"

TILLWICK_KIND(objDirtNode, {});
TILLWICK_KIND(objDirtKill, {});

namespace {

constexpr double kCell = 16;
constexpr double kPassFrames = 20;
constexpr int kDustMotes = 10;
constexpr Color kEarth{196, 90, 58};

struct DirtStore {
  std::vector<int> grid = std::vector<int>(kDirtGridSize * kDirtGridSize, kNoDirt);
  // Ordered by handle, which is the order the patches were made in.
  std::map<int, DirtPatch> patches;
  std::vector<DirtDespawnEntry> despawn;
  // Starts above kNoDirt and keeps counting through DirtClear, so a handle from an earlier room
  // does not match newer soil.
  int nextHandle = 1;
};

DirtStore& Store() {
  static DirtStore store;
  return store;
}

// The grid slot of the cell of pixel (x, y), or nullptr outside the grid.
int* Slot(double x, double y) {
  // Floor, not a bare cast, puts pixel -1 in column -1, which is refused below; truncation would
  // put it in column 0.
  const int column = static_cast<int>(std::floor(x / kCell));
  const int row = static_cast<int>(std::floor(y / kCell));
  if (column < 0 || row < 0 || column >= kDirtGridSize || row >= kDirtGridSize) return nullptr;
  return &Store().grid[row * kDirtGridSize + column];
}

void ThrowEarth(double x, double y) {
  Ref<objDust> burst = DustSpawn(x, y, -y - 1, kDustMotes);
  // Over the cap the soil is made all the same, only without its dust.
  if (!burst) return;
  burst->SetSprite(sprParticle);
  for (DustRecord& mote : burst->ar) {
    mote.targetScale = RandomRange(0.5, 1);
    mote.fade = 0.035;
    mote.speed = RandomRange(0.15, 0.45);
    mote.color = kEarth;
  }
}

}  // namespace

int CreateDirt(double x, double y, bool irrigated) {
  int* slot = Slot(x, y);
  if (!slot) return kNoDirt;
  DirtStore& store = Store();
  // The patch sits at its cell's centre: pixel 37 lies in column 2, so x becomes 2 * 16 + 8 = 40.
  const double centreX = std::floor(x / kCell) * kCell + kCell / 2;
  const double centreY = std::floor(y / kCell) * kCell + kCell / 2;
  const int handle = store.nextHandle++;
  store.patches[handle] = {.x = centreX, .y = centreY, .sprite = irrigated ? sprDirtIrrigated : sprDirt};
  *slot = handle;
  store.despawn.push_back({handle, kDirtDespawnFrames});
  ThrowEarth(centreX, centreY);
  return handle;
}

void DestroyDirt(double x, double y) {
  int* slot = Slot(x, y);
  if (!slot || *slot == kNoDirt) return;
  // The patch is erased while the slot still holds its handle; clearing the slot first would lose
  // the key.
  Store().patches.erase(*slot);
  *slot = kNoDirt;
}

Instance* CheckDirt(double x, double y) {
  const int handle = DirtAt(x, y);
  if (handle == kNoDirt) return nullptr;
  World& world = TheWorld();
  std::vector<Instance*> old;
  // Markers are gathered first so that none is destroyed while ForEach is still walking them.
  world.ForEach(KindOf<objDirtNode>(), [&](Instance& node) { old.push_back(&node); });
  for (Instance* node : old) DestroyInstance(*node);
  const DirtPatch& patch = Store().patches.at(handle);
  Ref<objDirtNode> node = Create<objDirtNode>(patch.x, patch.y, 0);
  node->sprite_id = handle;
  return node.Get();
}

int DirtAt(double x, double y) {
  const int* slot = Slot(x, y);
  return slot ? *slot : kNoDirt;
}

DirtPatch* DirtPatchOf(int handle) {
  auto found = Store().patches.find(handle);
  return found == Store().patches.end() ? nullptr : &found->second;
}

bool DirtIrrigatedCell(int column, int row) {
  // The cell's top-left pixel leads back to the same cell; a column or row off the grid finds no
  // patch and gives false.
  const DirtPatch* patch = DirtPatchOf(DirtAt(column * kCell, row * kCell));
  return patch && patch->sprite == sprDirtIrrigated;
}

void IrrigateDirt(int handle) {
  if (DirtPatch* patch = DirtPatchOf(handle)) patch->sprite = sprDirtIrrigated;
}

void DirtHoldDespawn(int handle) {
  std::vector<DirtDespawnEntry>& list = Store().despawn;
  auto found = std::ranges::find(list, handle, &DirtDespawnEntry::handle);
  if (found != list.end()) list.erase(found);
}

void DirtStartDespawn(int handle) { Store().despawn.push_back({handle, kDirtDespawnFrames}); }

const std::vector<DirtDespawnEntry>& DirtDespawnList() { return Store().despawn; }

void DirtProcess() {
  DirtStore& store = Store();
  std::vector<DirtDespawnEntry> kept;
  kept.reserve(store.despawn.size());
  for (const DirtDespawnEntry& entry : store.despawn) {
    const DirtPatch* patch = DirtPatchOf(entry.handle);
    // The soil went another way (watered anew, floored over, or crumbled by an earlier entry): whatever
    // now stands in its cell is not this entry's to remove.
    if (!patch) continue;
    // Tested before the subtraction: a fresh 7200 reaches 0 after 360 passes, and the soil
    // crumbles on the 361st.
    if (entry.frames > 0) {
      kept.push_back({entry.handle, entry.frames - kPassFrames});
      continue;
    }
    // Copied because DestroyDirt erases the patch behind the pointer; the crumbling piece must
    // take its sprite before that too.
    const double x = patch->x, y = patch->y;
    Ref<objDirtKill> crumble = Create<objDirtKill>(x, y, -y);
    crumble->SetSprite(patch->sprite);
    crumble->imageIndex = 0;
    crumble->imageSpeed = 1;
    DestroyDirt(x, y);
  }
  store.despawn = std::move(kept);
}

std::vector<int> DirtHandles() {
  std::vector<int> handles;
  for (const auto& [handle, patch] : Store().patches) handles.push_back(handle);
  return handles;
}

void DirtClear() {
  DirtStore& store = Store();
  std::ranges::fill(store.grid, kNoDirt);
  store.patches.clear();
  store.despawn.clear();
}

void DrawDirtLayer() {
  const CameraRect& view = TheCameraRect();
  // A camera rectangle without width turns culling off and every patch is drawn. Otherwise a patch
  // counts as in view up to one whole cell beyond the edge.
  const bool culled = view.right > view.left;
  for (const auto& [handle, patch] : Store().patches) {
    if (culled && (patch.x + kCell < view.left || patch.x - kCell > view.right ||
                   patch.y + kCell < view.top || patch.y - kCell > view.bottom))
      continue;
    DrawSprite(patch.sprite, patch.frame, patch.x, patch.y);
  }
}

void objDirtKill::OnAnimationEnd() { DestroyInstance(*this); }

#include "crafting/structures/objFence.h"

#include <cmath>

#include "assets/art/structures.h"
#include "content/structure.h"
#include "core/sound_throttle.h"
#include "crafting/structures/wall_material.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/drop_item.h"
#include "objects/path_rebuild.h"
#include "player/skills.h"

TILLWICK_KIND(objFence, {.parent = "parStructure", .sprite = sprFence});
TILLWICK_KIND(objGate, {.parent = "objFence", .sprite = sprGate});

namespace {

constexpr double kCell = 16;
constexpr int kGateStartAlarm = 4;

struct Side {
  int dx;
  int dy;
  int bit;
};
// Right, up, left, down.
constexpr Side kSides[] = {
    {1, 0, objFence::kRight}, {0, -1, objFence::kUp}, {-1, 0, objFence::kLeft}, {0, 1, objFence::kDown}};

// The fence or gate standing in the cell that holds (x, y), other than `self`.
objFence* FenceInCell(const objFence& self, double x, double y) {
  const double left = std::floor(x / kCell) * kCell;
  const double top = std::floor(y / kCell) * kCell;
  Instance* found =
      CollisionRectangle(left + 4, top + 4, left + 11, top + 11, KindOf<objFence>(), false, &self);
  return dynamic_cast<objFence*>(found);
}

}  // namespace

void objFence::OnCreate() {
  parStructure::OnCreate();
  structure = ToId(Structure::Fence);
  type = 0;
  open = false;
  frame = 0;
  facing = 1;
  crafted = true;
  isNeighbor = false;
  isDestroyed = false;
  imageSpeed = 0;
  imageIndex = 0;
  hitSounds = FenceHitSounds(0);
}

void objFence::OnUserEvent(int number) {
  switch (number) {
    case kConnect: UpdateConnections(); break;
    case kSetUp: SetUpMaterial(); break;
    default: parStructure::OnUserEvent(number); break;
  }
}

void objFence::OnStep() {
  // The placing code sets the material after the creation, so the set-up waits for the first step.
  if (frame == 0) {
    SetUpMaterial();
    UpdateConnections();
  }
  frame += 1;
  parStructure::OnStep();
}

void objFence::SetUpMaterial() {
  SetSprite(FenceSprite(type, false));
  hitSounds = FenceHitSounds(type);
  hp = FenceHitPoints(type) * (HasSkill(Skill::Architecture) ? 2 : 1);
  hpMax = hp;
}

void objFence::UpdateConnections() {
  const double column = std::floor(x / kCell) * kCell + kCell / 2;
  const double row = std::floor(y / kCell) * kCell + kCell / 2;
  int mask = 0;
  for (const Side& direction : kSides) {
    objFence* neighbour = FenceInCell(*this, column + direction.dx * kCell, row + direction.dy * kCell);
    if (!neighbour || neighbour->type != type || neighbour->isDestroyed) continue;
    // A fence being destroyed asks its neighbours to let go of it, but joins nobody itself.
    if (!isDestroyed) mask |= direction.bit;
    if (!isNeighbor) {
      neighbour->isNeighbor = true;
      neighbour->UpdateConnections();
    }
  }
  TakeConnections(mask);
  isNeighbor = false;
}

void objFence::TakeConnections(int mask) { imageIndex = mask; }

void objFence::OnHit() { HitAndKnock(); }

void objFence::DestroyAsFence() {
  parStructure::OnDestroy();
  isDestroyed = true;
  UpdateConnections();
}

void objFence::OnDestroy() {
  DestroyAsFence();
  if (const std::optional<Item> item = FenceItem(type)) DropItem(*this, *item, 1);
}

void objGate::OnCreate() {
  objFence::OnCreate();
  structure = ToId(Structure::Gate);
  baseIndex = 0;
  usable = true;
  open = false;
  // A gate's own start timer stands in for the structure parent's: it announces nothing.
  SetAlarm(0, 0);
  SetAlarm(kGateStartAlarm, 1);
}

void objGate::OnAlarm(int index) {
  if (index == kGateStartAlarm) return;
  objFence::OnAlarm(index);
}

void objGate::SetUpMaterial() {
  objFence::SetUpMaterial();
  SetSprite(FenceSprite(type, true));
}

void objGate::TakeConnections(int mask) {
  if (mask & (kLeft | kRight)) baseIndex = 0;
  // Up and down win over across when both are there.
  if (mask & (kUp | kDown)) baseIndex = 6 - 2 * facedir;
}

void objGate::OnEndStep() { imageIndex = baseIndex + (open ? 1 : 0); }

void objGate::OnUse() {
  open = !open;
  UpdateConnections();
  PathRebuild();
}

std::optional<bool> objGate::PassableFor(const Instance&) const { return open; }

void objGate::OnDestroy() {
  if (const std::optional<Item> item = GateItem(type)) DropItem(*this, *item, 1);
  // The joins round it are right already. Fences do not announce their spawn a second time for it:
  // to a mod that would read as new fences where none were built.
  DestroyAsFence();
}

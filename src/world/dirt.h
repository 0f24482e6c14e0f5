#pragma once

#include <vector>

#include "engine/base/asset_ids.h"
#include "engine/runtime/instance.h"

// Tilled soil. A dug cell shows a patch of plain or irrigated soil on the room's "Dirt" layer; seeds
// are planted only there and irrigated soil makes crops grow two and a half times as fast. Soil is no
// object: each patch is one element of this store with a handle of its own, found through a grid of
// 16-pixel cells. Bare soil crumbles away two minutes after it was made or after its plant went; a
// plant standing on it holds the clock still.

inline constexpr int kNoDirt = -4;
inline constexpr int kDirtGridSize = 336;
inline constexpr double kDirtDespawnFrames = 7200;

// One patch of soil: its sprite element on the layer.
struct DirtPatch {
  double x = 0;
  double y = 0;
  SpriteId sprite;
  double frame = 0;
};

// A pending crumble: the patch's handle and the frames left.
struct DirtDespawnEntry {
  int handle = kNoDirt;
  double frames = kDirtDespawnFrames;
};

// Makes soil in the cell of pixel (x, y), irrigated or plain, and returns its handle. Callers make soil
// only where the cell has none. The patch starts its two-minute clock and throws a little earth.
int CreateDirt(double x, double y, bool irrigated);
// Removes the soil of the cell of pixel (x, y), if any; its pending crumble is left in the list, where
// the despawn pass finds it stale and drops it.
void DestroyDirt(double x, double y);
// The soil marker of the cell of pixel (x, y), made afresh (any earlier marker goes), or nullptr on a
// bare cell, which leaves the last marker alone.
Instance* CheckDirt(double x, double y);
// The handle of the soil in the cell of pixel (x, y), or kNoDirt; reads only.
int DirtAt(double x, double y);
// The patch behind a handle; nullptr once that soil is gone.
DirtPatch* DirtPatchOf(int handle);
// True when cell (column, row) holds irrigated soil: what the growth pass asks.
bool DirtIrrigatedCell(int column, int row);
// Turns the soil of a handle irrigated in place: the handle and its clock stay.
void IrrigateDirt(int handle);

// The crumble clock of a patch: a plant taking the cell stops it (the first entry for the handle goes),
// a plant leaving it starts a fresh one.
void DirtHoldDespawn(int handle);
void DirtStartDespawn(int handle);
const std::vector<DirtDespawnEntry>& DirtDespawnList();

// One pass of the crumble clock, every 20 frames: each entry loses 20 frames, and those run out turn
// their soil to a vanishing patch. An entry whose soil has gone already is dropped and touches nothing.
void DirtProcess();

// Every patch of the room, in the order they were made: what the zone save writes.
std::vector<int> DirtHandles();
// Forgets every patch and pending crumble: a room's end.
void DirtClear();
// Draws the patches in view; hung on the "Dirt" layer of the island room.
void DrawDirtLayer();

// The marker that stands for one soil cell for selection, watering and planting; at most one exists.
class objDirtNode : public Instance {
 public:
  int sprite_id = kNoDirt;
  TILLWICK_FIELDS(objDirtNode, Instance, sprite_id)
};

// A patch of soil crumbling away: its sprite's animation played once, then gone.
class objDirtKill : public Instance {
 public:
  void OnAnimationEnd() override;
};

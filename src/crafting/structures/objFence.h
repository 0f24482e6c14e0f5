#pragma once

#include <array>

#include "engine/base/asset_ids.h"
#include "objects/placed/parStructure.h"

// A fence: a wall of one of twelve materials, placed from an item. It joins with the fences and gates
// of its own material in the four neighbouring cells; its frame is the mask of those joins (1 left,
// 2 right, 4 up, 8 down). It learns its material on its first step, after the placing code has set
// `type`, and a change beside it (a new fence, one destroyed, a gate swung) refreshes it and its four
// neighbours, never further.
class objFence : public parStructure {
 public:
  static constexpr int kLeft = 1, kRight = 2, kUp = 4, kDown = 8;

  bool open = false;
  // Steps lived; the first one sets the fence up.
  int frame = 0;
  // Being refreshed on behalf of a neighbour: the refresh goes no further.
  bool isNeighbor = false;
  // From the start of its destruction: neighbours no longer join it.
  bool isDestroyed = false;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnDestroy() override;
  void OnUserEvent(int number) override;

  // The named user events beside the hit protocol.
  enum FenceEvent { kConnect = 3, kSetUp = 9 };
  // Sprite, sounds and hit points of the material.
  virtual void SetUpMaterial();
  // Looks for joins in the four directions and takes the frame they make.
  void UpdateConnections();
  // The frame of the joins found; a gate turns them into its orientation.
  virtual void TakeConnections(int mask);

  TILLWICK_FIELDS(objFence, parStructure, open, frame, isNeighbor, isDestroyed)

 protected:
  // The fence part of the destruction, shared with gates.
  void DestroyAsFence();
};

// A gate: a fence that the player opens and shuts. Shut, it blocks creatures and the path grid; open,
// nothing collides with it. Its frames come in pairs, shut then open: 0 and 1 across, 4 and 5 up and
// down facing right, 8 and 9 facing left. Whether it is open stays on this machine and out of the save.
class objGate : public objFence {
 public:
  // The first frame of the orientation: 0, 4 or 8.
  int baseIndex = 0;

  void OnCreate() override;
  void OnEndStep() override;
  void OnUse() override;
  void OnDestroy() override;
  void OnAlarm(int index) override;
  void SetUpMaterial() override;
  void TakeConnections(int mask) override;
  std::optional<bool> PassableFor(const Instance& mover) const override;

  TILLWICK_FIELDS(objGate, objFence, baseIndex)
};

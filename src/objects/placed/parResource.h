#pragma once

#include <vector>

#include "content/item_ids.h"
#include "engine/runtime/ref.h"
#include "objects/parZOZavObject.h"

// An item lying on the ground, waiting to be picked up. It hops out of its source in a small arc, lands,
// bobs, swallows neighbours of the same item once its merge timer runs out, and goes into the bag (or a
// vault) when the player comes within reach. Every end, picked up, absorbed or faded, is the killed
// state: it then flies to its target, fades for 13 frames and is destroyed.
class parResource : public parZOZavObject {
 public:
  // The alarm that counts down the merge timer.
  static constexpr int kMergeAlarm = 0;
  static constexpr int kMergeFrames = 60;
  static constexpr int kArcFrames = 40;
  static constexpr double kFadeFrames = 300 * 60;

  Item item = static_cast<Item>(-4);
  int stack = 1;
  bool autoCollect = false;
  bool kill = false;
  // What a killed item flies to: the player, the ground item that absorbed it, or a vault.
  Ref<Instance> target;
  int type = 0;
  double value = 0;
  bool preBakedEffects = true;

  // The arc, from where it was dropped to where it lands.
  double startX = 0;
  double startY = 0;
  double targetX = 0;
  double targetY = 0;
  double timer = 0;
  double length = kArcFrames;
  double z = 0;
  // The resting height the bob swings round.
  double yy = 0;
  double t = 0;
  double fade = kFadeFrames;
  bool collect = false;
  double scaleAnim = 0;
  double shineAnim = 0;
  double shadowAlpha = 0.5;
  double shadowScale = 0.7;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnAlarm(int index) override;
  // Pushes apart from another ground item once both have settled.
  void OnCollision(Instance& other) override;
  void OnDraw() override;
  void OnCleanUp() override;
  // 0 picks the item up; 1 sends it into the vault in `target`.
  void OnUserEvent(int number) override;

  bool MergePending() const { return Alarm(kMergeAlarm) > 0; }
  bool Landed() const { return timer >= length; }
  // Tries to go into a vault or the bag; true when the item was taken.
  bool PickUp();
  // Absorbs every active neighbour of the same item within 32 pixels that is still lying there.
  void Merge();

  TILLWICK_FIELDS(parResource, parZOZavObject, item, stack, autoCollect, kill, target, type, value,
                  preBakedEffects, startX, startY, targetX, targetY, timer, length, z, yy, t, fade, collect,
                  scaleAnim, shineAnim, shadowAlpha, shadowScale)

 private:
  void IntoVault();
  void PickUpFlash() const;
};

// The ids of ground items already absorbed by another, so that none is absorbed twice.
std::vector<int>& ResourceCache();

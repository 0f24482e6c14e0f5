#pragma once

#include "engine/base/asset_ids.h"
#include "objects/placed/parNatural.h"

// What the harvestable nodes of the world share beyond their parent: hit points rolled in a range with
// half of them as experience, a still frame picked from the sprite, the chime of a node appearing, and
// the sounds of being struck and broken. A C++ base only: each node kind names parNatural as its
// parent.
class ResourceNode : public parNatural {
 protected:
  // hp and hpMax uniform from low to high, xp half of them rounded down.
  void RollHitPoints(int low, int high);
  // A still frame, any of the sprite's, each as likely.
  void PickAnyFrame();
  // One of the two, as the throttle allows.
  static void PlayHitSound(SoundId first, SoundId second);
  // A break sound that is already ringing starts again only now and then, so a row of rocks going at
  // once does not pile up.
  static void PlayDestroySound(SoundId sound);
  // The frame as a whole number, for the tables that read it.
  int Frame() const;
};

// The chime of a node or plant growing back, kept quiet while lands are being bought or filled and
// outside the island room.
void PlaySpawnSound();
// The uniform whole base count of a harvest; `mining` adds one once the mining skill is learned.
int BaseCount(int low, int high, bool mining = false);

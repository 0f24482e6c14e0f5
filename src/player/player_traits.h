#pragma once

#include "content/skill_ids.h"

// What the rest of the game asks of the local player's progression: which skills it has learnt and
// which buffs count as active. The player sets itself here while it exists; without a player nothing
// is learnt and nothing is active.

// The buff numbers as saves and mods see them.
inline constexpr int kBuffBuilder = 18;

class PlayerTraits {
 public:
  virtual ~PlayerTraits() = default;
  virtual bool HasSkill(Skill skill) const = 0;
  virtual bool HasBuff(int buff) const = 0;
};

// The local player's progression, or nullptr while there is no player.
void SetPlayerTraits(const PlayerTraits* traits);
const PlayerTraits* CurrentPlayerTraits();

bool HasSkill(Skill skill);
bool HasBuff(int buff);

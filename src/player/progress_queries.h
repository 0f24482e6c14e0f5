#pragma once

#include "content/item_ids.h"
#include "content/skill_ids.h"
#include "player/skills.h"

// What the player has earned, as the rest of the game asks it: running buffs, worn gear and the
// amulet's bonus (learned skills are asked of the skill grid itself, HasSkill). The player object
// answers while it exists; without a player nothing runs and counts stay as they are.

// The buffs by their saved numbers.
enum class Buff : int {
  Thunderbound = 0,
  Glittery,
  Lucky,
  Wise,
  Enraged,
  Greedy,
  Venomous,
  Dragonheart,
  Foraging,
  Lumberjacking,
  Mining,
  Crafting,
  Combat,
  Hoarder,
  Industrious,
  Scholar,
  Dexterous,
  Excavator,
  Builder,
  Colonist,
  Merchant,
  Count,
};

class ProgressSource {
 public:
  virtual ~ProgressSource() = default;
  // Lucky also answers true while the hoarder's buff runs.
  virtual bool HasBuff(Buff buff) const = 0;
  // The item is worn or held as current gear of its category.
  virtual bool HasGear(Item item) const = 0;
  // The count plus the equipped amulet's percentage of it.
  virtual double AmuletCalculate(double count) const = 0;
};
// The player's own answers (the default); a null source puts them back.
const ProgressSource& PlayerProgressSource();
void SetProgressSource(const ProgressSource* source);

bool HasBuff(Buff buff);
bool HasGear(Item item);
double AmuletCalculate(double count);

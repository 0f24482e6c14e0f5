/*
 * Holds one borrowed traits pointer behind the global queries, both of which answer false while it
 * is null.
 */
#include "player/player_traits.h"

namespace {

const PlayerTraits* current = nullptr;

}  // namespace

void SetPlayerTraits(const PlayerTraits* traits) { current = traits; }

const PlayerTraits* CurrentPlayerTraits() { return current; }

bool HasSkill(Skill skill) { return current && current->HasSkill(skill); }

bool HasBuff(int buff) { return current && current->HasBuff(buff); }

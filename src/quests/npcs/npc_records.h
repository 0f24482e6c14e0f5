#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/npc.h"

class ContentRegistry;
class Instance;

// Building and reading the NPC records of the registry. Mods call the same operations; callers never
// pass an NPC id that has no record to the three that add quests and states.

// Creates the record at `index`, or after the last one when none is given, replacing a record there,
// and returns its id. The name is kept in lower case; inside mod code the record is the mod's.
int NPCCreate(ContentRegistry& registry, std::optional<int> index, const std::string& name);
// Adds an empty quest, replacing one of that name, and lists the name in the quest order again.
void NPCQuestCreate(ContentRegistry& registry, int npc, const std::string& name);
// Stores a state in a quest of the NPC, replacing one of that name. Logs and stores nothing when the
// NPC has no such quest. A next state need not exist yet: it is looked up when the NPC talks.
void NPCQuestAddState(ContentRegistry& registry, int npc, const std::string& questName,
                      const std::string& stateName, std::vector<std::string> dialogue,
                      std::optional<std::string> stateNext, std::vector<int> itemRequirement = {},
                      QuestCallback callBack = {});
// A chatter state: the NPC says one of the lines at random each time and never leaves the state by
// talking.
void NPCQuestAddRandomState(ContentRegistry& registry, int npc, const std::string& questName,
                            const std::string& stateName, std::vector<std::string> dialogue);
// Moves an NPC in the world to a quest, or to a state of its current quest. Each logs and changes
// nothing when `self` is no NPC, or the record lacks the quest or the state.
void NPCSetQuest(Instance& self, const std::string& questName);
void NPCSetState(Instance& self, const std::string& stateName);
// The record of an NPC id, or nullptr outside the table.
const NpcRecord* NPCGet(const ContentRegistry& registry, int npc);

// The quest and the state of a record, or nullptr when it has none of that name.
const Quest* NpcQuest(const NpcRecord& record, const std::string& quest);
const QuestState* NpcState(const NpcRecord& record, const std::string& quest, const std::string& state);

// The registry's NPC step: the 16 people of the game and all their quests, in the player's language.
void BuildNpcs(ContentRegistry& registry);

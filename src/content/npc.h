#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "mods/script_ref.h"

class Instance;

// The people of the islands talk through a small machine of quests and states. Each NPC has one record:
// its quests by name, each quest a set of named states. A state says what the NPC says in it, which
// state follows, what the player must hold to talk it through, and what happens once the talk is over.
// Records are content: they are built with the registry and only read while the game runs. Where an NPC
// stands in its quests is kept by the NPC in the world.

// The slots of an NPC record as mods number them.
enum class NPCData { Index, Name, Quests, SaveID, Source, QuestOrder, Count };

// The NPC ids of the game's own people.
enum class NPC : int {
  Goblin,
  Princess,
  OldMan,
  Grumpy,
  Trader,
  Trader2,
  Miner,
  Hexer,
  Archaeologist,
  Engineer,
  Wizard,
  Velkin,
  Ghost,
  Foxmage,
  FairyQueen,
  Druid,
  Count
};

constexpr int ToId(NPC npc) { return static_cast<int>(npc); }

// The quest and state of an NPC that has none.
inline constexpr const char* kNoQuest = "<noone>";

using NpcScript = void(Instance& npc);

// What runs after the talk through a state.
struct QuestCallback {
  enum class Kind {
    // Nothing: the state has no callback.
    None,
    // A name the NPC object handles itself, on both peers of a two-player game.
    Name,
    // A mod's function, run on this peer only.
    Script,
    // The chatter of a random state, which never has one.
    Random,
  };
  Kind kind = Kind::None;
  std::string name;
  ScriptRef<NpcScript> script;

  static QuestCallback Named(std::string name) { return {.kind = Kind::Name, .name = std::move(name)}; }
  friend bool operator==(const QuestCallback&, const QuestCallback&) = default;
};

struct QuestState {
  std::string name;
  // Already in the player's language.
  std::vector<std::string> dialogue;
  // Unset: the quest ends after this state. A random state names itself.
  std::optional<std::string> next;
  // Empty, or the pair {item id, count}.
  std::vector<int> itemRequirement;
  QuestCallback callback;
  // One line picked at random instead of all of them.
  bool random = false;
};

// A quest: its states by name. Their order is the map's own (by name).
using Quest = std::map<std::string, QuestState>;

struct NpcRecord {
  int index = 0;
  std::string name = "defaultName";
  std::map<std::string, Quest> quests;
  std::string saveId = "unset ID";
  std::string source = "Tillwick";
  std::vector<std::string> questOrder;
};

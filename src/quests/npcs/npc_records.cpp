/*
 * Builds and reads the registry's NPC records: each record holds quests by name, and each quest
 * holds states by name with their dialogue, next state, needed items and callback. BuildNpcs fills
 * in the game's own people through Builder, which calls the same functions that stand open to
 * other callers. An NPC must exist before its quests, and a quest before its states, because each
 * step looks up the one before and adds nothing when it is not there. NPCSetQuest and NPCSetState
 * then move a living NPC through this data, checking each name against its record first.
 */
#include "quests/npcs/npc_records.h"

#include "content/content_registry.h"
#include "content/item_ids.h"
#include "core/localization.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "mods/mod_scope.h"
#include "objects/creatures/parNPC.h"

namespace {

constexpr const char* kQuestMissing = "Quest not found in NPC!";
constexpr const char* kStateMissing = "State not found in Quest!";
constexpr const char* kNotAnNpc = "Must be called from a child of parNPC!";

// The writers' lookup, giving a quest that can be changed. The pointer leads into the registry's
// vector, so use it at once and do not keep it across an NPCCreate, which may move the records.
Quest* FindQuest(ContentRegistry& registry, int npc, const std::string& questName) {
  if (npc < 0 || npc >= static_cast<int>(registry.npcs.size())) return nullptr;
  auto& quests = registry.npcs[static_cast<std::size_t>(npc)].quests;
  const auto found = quests.find(questName);
  return found == quests.end() ? nullptr : &found->second;
}

}  // namespace

// Without an index the NPC goes at the end. An index past the end grows the list and leaves blank
// records between: with 16 NPCs, index 20 makes the size 21 and leaves 16 to 19 blank. An index
// already taken has its whole record replaced, quests included. A negative index adds nothing and
// returns -4.
int NPCCreate(ContentRegistry& registry, std::optional<int> index, const std::string& name) {
  const int id = index.value_or(static_cast<int>(registry.npcs.size()));
  if (id < 0) return -4;
  NpcRecord record;
  record.index = id;
  // Lowered before the save id is built from it, so the case in which a name is written does not
  // change the id.
  record.name = LowerCase(name);
  record.source = InsideMod() ? std::string(RunningModId()) : std::string(kGameSource);
  record.saveId = SaveIdConstruct(record.name);
  if (id >= static_cast<int>(registry.npcs.size())) registry.npcs.resize(static_cast<std::size_t>(id) + 1);
  // Must come before the move below, which empties the record that the save id is read from.
  registry.npcIDTranslations.Set(record.saveId, id);
  registry.npcs[static_cast<std::size_t>(id)] = std::move(record);
  return id;
}

// Quests are looked up by name, so the order in which they were made is kept apart in questOrder.
// An unknown NPC is passed over without a log line.
void NPCQuestCreate(ContentRegistry& registry, int npc, const std::string& name) {
  if (npc < 0 || npc >= static_cast<int>(registry.npcs.size())) return;
  NpcRecord& record = registry.npcs[static_cast<std::size_t>(npc)];
  record.questOrder.push_back(name);
  record.quests[name] = Quest{};
}

// A state whose name is already in the quest is replaced. `stateNext` is stored unchecked, so a
// state may name one that is added later; nullopt means that none follows. `itemRequirement` is an
// item id followed by a count, as Needs builds it, or empty.
void NPCQuestAddState(ContentRegistry& registry, int npc, const std::string& questName,
                      const std::string& stateName, std::vector<std::string> dialogue,
                      std::optional<std::string> stateNext, std::vector<int> itemRequirement,
                      QuestCallback callBack) {
  Quest* quest = FindQuest(registry, npc, questName);
  if (!quest) {
    LogDebug(kQuestMissing);
    return;
  }
  (*quest)[stateName] = QuestState{.name = stateName,
                                   .dialogue = std::move(dialogue),
                                   .next = std::move(stateNext),
                                   .itemRequirement = std::move(itemRequirement),
                                   .callback = std::move(callBack),
                                   .random = false};
}

// The state names itself as the next one, so following the link leads back to it and the chatter
// has no end. It asks for no items, and its callback is of the Random kind instead of a named one.
void NPCQuestAddRandomState(ContentRegistry& registry, int npc, const std::string& questName,
                            const std::string& stateName, std::vector<std::string> dialogue) {
  Quest* quest = FindQuest(registry, npc, questName);
  if (!quest) {
    LogDebug(kQuestMissing);
    return;
  }
  (*quest)[stateName] = QuestState{.name = stateName,
                                   .dialogue = std::move(dialogue),
                                   .next = stateName,
                                   .itemRequirement = {},
                                   .callback = {.kind = QuestCallback::Kind::Random},
                                   .random = true};
}

// Changes the quest alone and leaves the state as it was, even if the new quest has no state of
// that name. To change both, call this first and NPCSetState after it. On failure the NPC is
// untouched and only a log line tells of it.
void NPCSetQuest(Instance& self, const std::string& questName) {
  auto* npc = dynamic_cast<parNPC*>(&self);
  if (!npc) {
    LogDebug(kNotAnNpc);
    return;
  }
  const NpcRecord* record = npc->Record();
  if (!record || !NpcQuest(*record, questName)) {
    LogDebug(kQuestMissing);
    return;
  }
  npc->quest = questName;
}

// The name is checked against the quest that the NPC has now, so a state of another quest is
// refused until NPCSetQuest has switched to it.
void NPCSetState(Instance& self, const std::string& stateName) {
  auto* npc = dynamic_cast<parNPC*>(&self);
  if (!npc) {
    LogDebug(kNotAnNpc);
    return;
  }
  const NpcRecord* record = npc->Record();
  const Quest* quest = record ? NpcQuest(*record, npc->quest) : nullptr;
  if (!quest) {
    LogDebug(kQuestMissing);
    return;
  }
  if (!quest->count(stateName)) {
    LogDebug(kStateMissing);
    return;
  }
  npc->state = stateName;
}

// The pointer holds only until the list is rebuilt or grows; keep the index rather than the
// record.
const NpcRecord* NPCGet(const ContentRegistry& registry, int npc) {
  if (npc < 0 || npc >= static_cast<int>(registry.npcs.size())) return nullptr;
  return &registry.npcs[static_cast<std::size_t>(npc)];
}

const Quest* NpcQuest(const NpcRecord& record, const std::string& quest) {
  const auto found = record.quests.find(quest);
  return found == record.quests.end() ? nullptr : &found->second;
}

// Gives nullptr both when the quest is unknown and when the quest lacks the state, so a caller
// cannot tell the two apart.
const QuestState* NpcState(const NpcRecord& record, const std::string& quest, const std::string& state) {
  const Quest* found = NpcQuest(record, quest);
  if (!found) return nullptr;
  const auto at = found->find(state);
  return at == found->end() ? nullptr : &at->second;
}

// --- The game's own people --------------------------------------------------------------------------

namespace {

// The texts of `prefix` followed by each number, looked up now.
std::vector<std::string> Lines(const std::string& prefix, std::initializer_list<int> numbers) {
  std::vector<std::string> lines;
  for (const int n : numbers) lines.push_back(Localize(Format("{}{}", prefix, n)));
  return lines;
}

// Both ends count: "dialogueGoblin" with 0 and 2 gives the texts of dialogueGoblin0, 1 and 2. The
// finished texts are stored in the records, so they keep the language of the moment until the
// records are built again.
std::vector<std::string> Range(const std::string& prefix, int first, int last) {
  std::vector<std::string> lines;
  for (int n = first; n <= last; ++n) lines.push_back(Localize(Format("{}{}", prefix, n)));
  return lines;
}

std::vector<int> Needs(Item item, int count) { return {ToId(item), count}; }

// Keeps the NPC's index and not a pointer to its record, so it stays usable if the list of records
// moves. The registry must outlive it.
struct Builder {
  ContentRegistry& registry;
  int npc;
  std::string prefix;

  void Quest(const std::string& name) { NPCQuestCreate(registry, npc, name); }
  void State(const std::string& quest, const std::string& state, std::vector<std::string> lines,
             std::optional<std::string> next, std::vector<int> needs = {}, const char* callback = nullptr) {
    // Without a callback name the state gets a default QuestCallback.
    NPCQuestAddState(registry, npc, quest, state, std::move(lines), std::move(next), std::move(needs),
                     callback ? QuestCallback::Named(callback) : QuestCallback{});
  }
  // A quest that gives its opening lines, then waits for the items and ends with `complete`; `gave` runs
  // when the quest is handed out.
  void Fetch(const std::string& quest, std::vector<std::string> give, std::vector<std::string> done,
             std::vector<int> needs, const char* complete, const char* gave = nullptr) {
    // The quest has to be made first, or both states would be dropped with a log line. "Give"
    // leads to "started", which holds the needed items, the closing lines and the `complete`
    // callback, and has no state after it.
    Quest(quest);
    State(quest, "Give", std::move(give), "started", {}, gave);
    State(quest, "started", std::move(done), std::nullopt, std::move(needs), complete);
  }
  // A quest of chatter alone.
  void Chatter(const std::string& quest, int first, int last) {
    Quest(quest);
    NPCQuestAddRandomState(registry, npc, quest, "talk", Range(prefix, first, last));
  }
  std::vector<std::string> R(int first, int last) const { return Range(prefix, first, last); }
};

}  // namespace

void BuildNpcs(ContentRegistry& registry) {
  // Everything registered earlier goes, NPCs added by mods included, so those have to be added
  // again after this call. The translations are reset along with the list, so that no save id
  // points at a record that is gone.
  registry.npcs.clear();
  registry.npcIDTranslations = SaveIdMap{};
  constexpr const char* kNames[] = {"Goblin", "Princess", "OldMan",        "Grumpy",   "Trader", "Trader2",
                                    "Miner",  "Hexer",    "Archaeologist", "Engineer", "Wizard", "Velkin",
                                    "Ghost",  "Foxmage",  "FairyQueen",    "Druid"};
  // Names are read by NPC id, so kNames must follow the order of the NPC enum and have an entry
  // for every id below NPC::Count. Trader, Trader2 and Velkin get a record here but no quests
  // below.
  for (int id = 0; id < static_cast<int>(NPC::Count); ++id) NPCCreate(registry, id, kNames[id]);
  const std::nullopt_t end = std::nullopt;

  Builder goblin{registry, ToId(NPC::Goblin), "dialogueGoblin"};
  goblin.Fetch("bone", goblin.R(0, 2), goblin.R(3, 5), Needs(Item::Bone, 100), "completeBone");
  goblin.Chatter("funny", 6, 8);

  Builder princess{registry, ToId(NPC::Princess), "dialoguePrincess"};
  princess.Fetch("flower", princess.R(0, 4), princess.R(5, 6), Needs(Item::Flower, 40), "completeFlower");
  princess.Fetch("royal", princess.R(7, 9), princess.R(10, 11), Needs(Item::RoyalClothing, 2),
                 "completeRoyal");
  princess.Chatter("funny", 12, 16);

  Builder oldMan{registry, ToId(NPC::OldMan), "dialogueOldMan"};
  oldMan.Quest("poop");
  // A quest of a single state: it asks for nothing, and its callback sits on the opening lines.
  oldMan.State("poop", "Give", oldMan.R(0, 1), end, {}, "completePoop");
  oldMan.Fetch("egg", oldMan.R(2, 5), oldMan.R(6, 10), Needs(Item::GoldenEgg, 1), "completeEgg");
  oldMan.Chatter("funny", 11, 13);

  Builder grumpy{registry, ToId(NPC::Grumpy), "dialogueGrumpy"};
  grumpy.Chatter("funny", 0, 5);

  Builder miner{registry, ToId(NPC::Miner), "dialogueMiner"};
  miner.Chatter("funny1", 0, 4);
  miner.Chatter("funny2", 5, 9);

  Builder hexer{registry, ToId(NPC::Hexer), "dialogueHexer"};
  hexer.Fetch("challenge", hexer.R(0, 3), hexer.R(4, 5), Needs(Item::Bone, 10), "challengeAccept");

  Builder archaeologist{registry, ToId(NPC::Archaeologist), "dialogueArchaeologist"};
  archaeologist.Quest("gear");
  // No link joins the two states: "notComplete" leads back to itself, so "complete" is reached
  // only when the state is set by name, as NPCSetState does.
  archaeologist.State("gear", "notComplete", archaeologist.R(0, 4), "notComplete");
  archaeologist.State("gear", "complete", archaeologist.R(5, 7), end, {}, "reward");
  archaeologist.Chatter("funny", 8, 10);

  Builder engineer{registry, ToId(NPC::Engineer), "dialogueEngineer"};
  engineer.Fetch("factory", engineer.R(0, 2), engineer.R(3, 5), Needs(Item::RoyalSteel, 10),
                 "completeFactory");
  engineer.Chatter("funny", 6, 8);

  Builder wizard{registry, ToId(NPC::Wizard), "dialogueWizard"};
  // The wizard's three fetch quests, like the druid's, share the callback name "gave", so the name
  // alone does not tell which quest was handed out.
  wizard.Fetch("rerudu", wizard.R(0, 4), wizard.R(5, 6), Needs(Item::Rerudubloom, 20), "completeRerudu",
               "gave");
  wizard.Fetch("star", wizard.R(7, 8), wizard.R(9, 10), Needs(Item::StarFragment, 5), "completeStar", "gave");
  wizard.Fetch("void", wizard.R(11, 13), wizard.R(14, 18), Needs(Item::VoidSteel, 10), "completeVoid",
               "gave");
  wizard.Chatter("funny", 19, 21);

  Builder ghost{registry, ToId(NPC::Ghost), "dialogueGhost"};
  ghost.Fetch("horn", ghost.R(0, 4), ghost.R(5, 7), Needs(Item::DemonHorn, 2), "completeHorn");
  ghost.Fetch("kapala", Lines("dialogueGhost", {0, 8, 9, 10, 11, 12}), ghost.R(13, 15),
              Needs(Item::Kapala, 1), "completeKapala");
  ghost.Chatter("funny", 16, 18);

  // The prefix is given by hand and need not match the NPC's name: here it is "dialogueFox" for
  // Foxmage.
  Builder fox{registry, ToId(NPC::Foxmage), "dialogueFox"};
  fox.Fetch("poop", fox.R(0, 3), fox.R(4, 6), Needs(Item::Poop, 500), "completePoop");
  fox.Quest("brick");
  fox.State("brick", "Give", fox.R(7, 9), end, {}, "completeBrick");
  fox.Chatter("funny", 10, 12);

  Builder fairy{registry, ToId(NPC::FairyQueen), "dialogueFairyQueen"};
  fairy.Fetch("coin", fairy.R(0, 4), fairy.R(5, 6), Needs(Item::Coin, 1000), "completeCoin");
  fairy.Chatter("funny", 7, 9);

  Builder druid{registry, ToId(NPC::Druid), "dialogueDruid"};
  druid.Fetch("torchbug", druid.R(0, 2), druid.R(3, 4), Needs(Item::BottledTorchbug, 2), "completeTorchbug",
              "gave");
  druid.Fetch("seed", druid.R(5, 6), druid.R(7, 8), Needs(Item::SeedTree, 30), "completeSeed", "gave");
  druid.Fetch("dino egg", druid.R(9, 13), Lines("dialogueDruid", {7, 14, 15}), Needs(Item::DinoEgg, 1),
              "completeDino", "gave");
  druid.Chatter("funny", 16, 18);
}

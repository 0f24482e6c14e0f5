/*
 * Carries a quest NPC's talk from the prompt to the reward and opens the speech boxes it speaks
 * through. OnEndStep starts the talk and OnUse carries it out: it stores the callback of the state
 * being left, moves quest and state on and sets an alarm. OnAlarm sends the new state to the peer,
 * waits out any cutscene and then runs the callback. On the receiving side ReceiveState must come
 * before ReceiveEvent, which accepts just the callback the state change led to. The world
 * control's cutscene flag, raised in OpenBox and lowered by the endCutscene hook, is what delays
 * the reward.
 */
#include "objects/creatures/parNPC.h"

#include <cmath>

#include "assets/art/resources.h"
#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/io/text.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "inventory/drop_item.h"
#include "inventory/inventory.h"
#include "mods/mod_events.h"
#include "net/session/roles.h"
#include "objects/use_prompt.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "quests/npcs/npc_records.h"
#include "resources/objTreasureChest.h"
#include "save/load/game_save.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"
#include "ui/speech_text.h"
#include "world/world_camera.h"
#include "world/world_control.h"

TILLWICK_KIND(parNPC, {.parent = "parEntity"});

namespace {

constexpr int kTalkTimer = 0;
constexpr int kCallbackEvent = 2;
// Feat 56 counts first talks, feat 57 completed quests.
constexpr int kFirstTalkFeat = 56;
// Thirteen first talks make 13 * 7.7 = 100.1, just past the 100 that QuestFeats sets for a quest's
// own feat; twelve stop at 92.4.
constexpr double kFirstTalkStep = 7.7;
constexpr int kQuestsFeat = 57;
// Fifteen quests make 15 * 6.67 = 100.05, while fourteen stop at 93.38.
constexpr double kQuestStep = 6.67;
constexpr double kMarkerSeconds = 1;
// The signpost's rune line, drawn in the plain font whatever the language.
constexpr const char* kRuneLine = "\xC2\xA8_-\xC2\xA8--_-\xC2\xA8-_ ";

bool TriviaRunning() {
  const KindId trivia = FindKind("objVelkinTriviaControl");
  return trivia && TheWorld().Any(trivia);
}

// Without a world control there is no cutscene to wait for, so a pending callback runs at the
// first alarm.
bool InCutscene() {
  const WorldControl* control = TheWorldControl();
  return control && control->cutscene;
}

bool RelayUp() { return !isNotConnect(); }

}  // namespace

NpcNetwork& TheNpcNetwork() {
  // Built on first use, with its functions empty until they are connected; that is why callers
  // test each one before calling it.
  static NpcNetwork network;
  return network;
}

void parNPC::OnCreate() {
  parEntity::OnCreate();
  npc = -4;
  quest = kNoQuest;
  state = kNoQuest;
  callbackPending.reset();
  itemRequirement.clear();
  hasSpoken = false;
  usable = true;
  voice = sndDialogue;
}

const NpcRecord* parNPC::Record() const {
  const ContentRegistry* content = GameContent();
  return content ? NPCGet(*content, npc) : nullptr;
}

// A random callback runs nothing when the alarm comes, so it does not hold saves back. It still
// blocks talking until then, because UsableNow looks at callbackPending itself.
bool parNPC::CallbackWaiting() const {
  return callbackPending && callbackPending->kind != QuestCallback::Kind::None &&
         callbackPending->kind != QuestCallback::Kind::Random;
}

bool parNPC::UsableNow() const {
  if (quest == kNoQuest || state == kNoQuest) return false;
  // A quest that the record does not know (a save of other content) is never talked through.
  const NpcRecord* record = Record();
  if (!record || !NpcQuest(*record, quest)) return false;
  if (itemRequirement.size() == 2 && ItemCount(itemRequirement[0]) < itemRequirement[1]) return false;
  return !callbackPending;
}

void parNPC::OnBeginStep() {
  parEntity::OnBeginStep();
  usable = UsableNow();
  // Swings between 0 and 2 once a second: 2 at a quarter second, 0 at three quarters.
  // DrawQuestMarks subtracts it from y, so the mark floats 26 to 28 above the NPC.
  questMarker = 1 + std::sin(Clock().Milliseconds() / 1000.0 / kMarkerSeconds * 2 * M_PI);
}

void parNPC::OnEndStep() {
  // The parent's step and the mod event may both destroy this NPC, so the reference is tested
  // after each before a member is touched again.
  const Ref<parNPC> self(*this);
  parEntity::OnEndStep();
  if (!self.Get()) return;
  if (alpha <= 0 || !UsePromptStep(*this)) return;
  ModEventFireEntityInteract(Id());
  if (self.Get()) OnUserEvent(kUse);
}

// The callback event ends here and is not passed to the parent. It handles named callbacks;
// scripts are run straight from OnAlarm.
void parNPC::OnUserEvent(int number) {
  if (number == kCallbackEvent) {
    if (callbackPending && callbackPending->kind == QuestCallback::Kind::Name)
      OnQuestCallback(callbackPending->name);
    return;
  }
  parEntity::OnUserEvent(number);
}

void parNPC::OnUse() {
  const NpcRecord* record = Record();
  const Quest* current = record ? NpcQuest(*record, quest) : nullptr;
  // An NPC in a quest its record lacks stays as it is: nothing is taken, nothing said.
  if (!current || current->empty()) return;
  if (const objPlayer* player = LocalPlayer()) facing = player->x >= x ? 1 : -1;
  if (record->source == kGameSource && !hasSpoken && !FeatDone(kFirstTalkFeat))
    FeatAdd(kFirstTalkFeat, kFirstTalkStep);
  hasSpoken = true;
  // This marks every open box, so it has to come before the new one is opened, or that one would
  // be told to close too.
  CloseSpeechBoxes();
  // The demand is taken while itemRequirement still holds that of the current state; further down
  // it is replaced by the next state's.
  if (itemRequirement.size() == 2) RemoveItem(itemRequirement[0], itemRequirement[1]);
  // The quest was found to be non-empty above, so the fallback has a first state to take.
  auto found = current->find(state);
  // A state the quest does not have (an old save) falls back to the quest's first.
  if (found == current->end()) {
    found = current->begin();
    state = found->first;
  }
  const QuestState& said = found->second;
  Ref<objText> box;
  if (said.random) {
    // The highest index is the size minus one, which would wrap round for an empty list; hence the
    // test before it.
    if (!said.dialogue.empty()) box = Dialogue(*this, {said.dialogue[IRandom(said.dialogue.size() - 1)]});
  } else {
    box = DialogueArray(*this, said.dialogue);
  }
  // Replaces the depth OpenBox chose, so the box lies just in front of its speaker. There is no
  // box when a random state has no lines.
  if (objText* shown = box.Get()) shown->depth = depth - 1;
  if (said.callback.kind == QuestCallback::Kind::None) {
    callbackPending.reset();
  } else {
    // Kept as a copy, because the NPC leaves this state below while the callback still has to wait
    // for the alarm.
    callbackPending = said.callback;
  }
  const QuestState* next = said.next ? NpcState(*record, quest, *said.next) : nullptr;
  if (said.next && !next)
    LogWarning("{}: the state {} of {} is not in the quest", KindName(), *said.next, quest);
  if (next) {
    state = next->name;
    itemRequirement = next->itemRequirement;
  } else {
    // The quest is over (or leads nowhere the record knows).
    state = kNoQuest;
    quest = kNoQuest;
    // UsableNow is not asked again until the next begin step, so the flag is lowered by hand for
    // the rest of this one.
    usable = false;
    itemRequirement.clear();
  }
  // Set even when no callback waits, since the alarm also sends the new state to the peer.
  SetAlarm(kTalkTimer, 1);
}

void parNPC::RestoreQuest(const std::string& savedQuest, bool spoken, const std::string& savedState,
                          const std::vector<int>& requirement) {
  // Kept whatever becomes of the quest below, so a rejected quest does not make the first talk
  // count again.
  hasSpoken = spoken;
  const NpcRecord* record = Record();
  // A finished quest is saved under this name and is accepted before the record is searched for
  // it.
  if (savedQuest == kNoQuest) {
    quest = state = kNoQuest;
    itemRequirement.clear();
    return;
  }
  const Quest* known = record ? NpcQuest(*record, savedQuest) : nullptr;
  if (!known) {
    LogWarning("{}: the saved quest {} is unknown and left out", KindName(), savedQuest);
    return;
  }
  if (!known->count(savedState)) {
    LogWarning("{}: the saved state {} of {} is unknown and left out", KindName(), savedState, savedQuest);
    return;
  }
  quest = savedQuest;
  state = savedState;
  // A saved demand needs a known item and a count above zero. Anything else, such as an empty list
  // or a count of 0, gives way to the demand the record has for this state.
  const bool valid = requirement.size() == 2 && GameItem(requirement[0]) && requirement[1] > 0;
  itemRequirement = valid ? requirement : known->at(savedState).itemRequirement;
}

void parNPC::SendState() {
  if (RelayUp() && TheNpcNetwork().syncNPCState) TheNpcNetwork().syncNPCState(*this);
}

void parNPC::OnAlarm(int index) {
  if (index != kTalkTimer) {
    parEntity::OnAlarm(index);
    return;
  }
  // Sent before the callback runs, because the peer accepts the event only after the state change
  // has told it which callback to expect.
  SendState();
  if (InCutscene()) {
    // Looks again every 15 steps until the cutscene ends. Each round sends the state once more,
    // which changes nothing at a peer that already has it.
    SetAlarm(kTalkTimer, 15);
    return;
  }
  if (!callbackPending) return;
  // A copy, because the handler may change callbackPending or destroy the NPC, and the name is
  // still needed for the message afterwards.
  const QuestCallback callback = *callbackPending;
  const Ref<parNPC> self(*this);
  if (callback.kind == QuestCallback::Kind::Name) {
    OnUserEvent(kCallbackEvent);
    if (!self.Get()) return;
    if (RelayUp() && TheNpcNetwork().syncNPCEvent) TheNpcNetwork().syncNPCEvent(*this, callback.name);
  } else if (callback.kind == QuestCallback::Kind::Script) {
    if (TheNpcNetwork().scriptCall) {
      TheNpcNetwork().scriptCall(callback.script, *this);
    } else {
      LogWarning("{}: a mod's callback cannot run without the mods", KindName());
    }
    if (!self.Get()) return;
  }
  // Must be empty before the deferred saves run, as NpcRewardWaiting reports this NPC for as long
  // as a named or script callback is stored.
  callbackPending.reset();
  // A save asked for while the reward waited is made now that it is given.
  RunDeferredSaves();
}

void parNPC::ReceiveState(const std::string& newQuest, bool spoken, const std::string& newState,
                          std::vector<int> requirement) {
  // The talk the peer made: the callback of the state it left is the one event expected from it.
  if (newQuest != quest || newState != state) {
    const NpcRecord* record = Record();
    // Looked up before quest and state are overwritten, since the callback belongs to the state
    // being left. A repeated message with the same quest and state skips this and leaves the
    // expectation standing.
    const QuestState* left = record ? NpcState(*record, quest, state) : nullptr;
    expectedRemoteCallback_ =
        left && left->callback.kind == QuestCallback::Kind::Name ? left->callback.name : std::string();
  }
  quest = newQuest;
  hasSpoken = spoken;
  state = newState;
  if (requirement.size() != 2) requirement.clear();
  itemRequirement = std::move(requirement);
}

// An empty name is refused separately, because it would equal the expectation when nothing is
// expected.
void parNPC::ReceiveEvent(const std::string& name) {
  // A peer may only ask for the reward its last talk earned, and only once.
  if (name.empty() || name != expectedRemoteCallback_) return;
  // Cleared before the callback runs, so a second message with the same name fails the test above.
  expectedRemoteCallback_.clear();
  callbackPending = QuestCallback::Named(name);
  const Ref<parNPC> self(*this);
  OnUserEvent(kCallbackEvent);
  if (self.Get()) callbackPending.reset();
}

void NpcReceiveEvent(std::uint32_t networkId, const std::string& callback) {
  Ref<parNPC> first;
  TheWorld().ForEach<parNPC>([&](parNPC& npc) {
    if (!first && npc.zozav_uuid == networkId) first = Ref<parNPC>(npc);
  });
  // Runs after the walk over the NPCs, so whatever the reward creates or destroys does not disturb
  // it.
  if (parNPC* npc = first.Get()) npc->ReceiveEvent(callback);
}

namespace {

constexpr std::uint8_t kMessageClass = 1;
constexpr std::uint8_t kStateKind = 17;

}  // namespace

ByteBuffer NpcStateMessage(const parNPC& npc) {
  // The frame: every peer, a message, its kind.
  ByteBuffer buffer;
  buffer.WriteS32(0);
  buffer.WriteU8(kMessageClass);
  buffer.WriteU8(kStateKind);
  buffer.WriteU32(npc.zozav_uuid);
  // The jester sends the step of its show where the others send a quest.
  if (const std::optional<int> step = npc.QuestNumber()) {
    // The step travels as one byte, so it has to stay within 0 to 255.
    buffer.WriteU8(static_cast<std::uint8_t>(*step));
  } else {
    buffer.WriteString(npc.quest);
  }
  buffer.WriteBool(npc.hasSpoken);
  buffer.WriteString(npc.state);
  // The count goes first, then four bytes for each entry: a demand of {12, 3} is sent as 2, 12, 3
  // in ten bytes.
  buffer.WriteU16(static_cast<std::uint16_t>(npc.itemRequirement.size()));
  for (const int entry : npc.itemRequirement) buffer.WriteU32(static_cast<std::uint32_t>(entry));
  return buffer;
}

bool NpcRewardWaiting() {
  bool waiting = false;
  TheWorld().ForEach<parNPC>([&](parNPC& npc) {
    if (npc.CallbackWaiting()) waiting = true;
  });
  return waiting;
}

// --- Drawing ----------------------------------------------------------------------------------------

void parNPC::DrawQuestMarks() const {
  if (InCutscene()) return;
  if (state == "Give") {
    SetFont(Fonts().fontXp);
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Top);
    SetColor(colors::kWhite);
    SetAlpha(alpha);
    DrawTextTransformed(x + 6, y - 26 - questMarker, "!", 0.35, 0.35, 0);
    DrawReset();
  }
  if (itemRequirement.size() != 2) return;
  const ItemRecord* item = GameItem(itemRequirement[0]);
  DrawSpriteExt(sprGlow, 0, x, y - 16, 0.25, 0.1, 0, colors::kBlack, 0.35 * alpha);
  if (item && item->sprite) DrawSpriteExt(item->sprite, 0, x - 12, y - 16, 1, 1, 0, colors::kWhite, alpha);
  const int held = ItemCount(itemRequirement[0]);
  SetFont(Fonts().font);
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  SetAlpha(alpha);
  // The same comparison as in UsableNow, so green means the demand is met: 3 held of 5 shows a red
  // 3/5.
  SetColor(held >= itemRequirement[1] ? Color{0, 255, 0} : Color{255, 0, 0});
  DrawTextTransformed(x + 10, y - 13, NumDisplay(held) + "/" + NumDisplay(itemRequirement[1]), 0.25, 0.25, 0);
  DrawReset();
}

void parNPC::OnDraw() {
  parEntity::OnDraw();
  DrawQuestMarks();
  DrawTalkPrompt();
}

void parNPC::DrawTalkPrompt() const {
  // While its own speech box is open the glyph would sit on the box; it comes back as the box goes.
  if (!talking) DrawUsePrompt(*this, 16);
}

// --- Rewards ----------------------------------------------------------------------------------------

void parNPC::RewardItem(Item item, int count) {
  const objPlayer* player = LocalPlayer();
  DropOptions options{.forced = true};
  // Half way to the player and 8 lower: from an NPC at (100, 100) to a player at (140, 60) the
  // item lands at (120, 88).
  if (player) options.landing = Vec2{x + (player->x - x) / 2, y + (player->y - y) / 2 + 8};
  DropItem(*this, item, count, options);
}

void parNPC::RewardChest(double dx, double dy, int reward, bool blue) {
  // In a shared game the callback runs on both machines, so the host alone makes the chest;
  // otherwise there would be two.
  if (!isNotConnect() && !isHost()) return;
  Ref<objTreasureChest> chest = Create<objTreasureChest>(x + dx, y + dy);
  if (objTreasureChest* made = chest.Get()) {
    made->setReward = reward;
    if (blue) made->SetSprite(sprTreasureChestBLue);
  }
}

void parNPC::RewardSmallChest(double dx, double dy) {
  if (!isNotConnect() && !isHost()) return;
  Ref<objTreasureChestSmall> chest = Create<objTreasureChestSmall>(x + dx, y + dy);
  if (objTreasureChestSmall* made = chest.Get()) made->spawnAnimation = false;
}

void parNPC::QuestFeats(int ownFeat) {
  // A negative number means the quest has no feat of its own.
  if (ownFeat >= 0 && !FeatDone(ownFeat)) FeatSet(ownFeat, 100);
  if (!FeatDone(kQuestsFeat)) FeatAdd(kQuestsFeat, kQuestStep);
}

// Meant to be called from a callback, after OnUse has ended the old quest. The NPC can be talked
// to again at a begin step after callbackPending is cleared.
void parNPC::NextQuest(const std::string& nextQuest, const std::string& nextState) {
  NPCSetQuest(*this, nextQuest);
  NPCSetState(*this, nextState);
  const NpcRecord* record = Record();
  const QuestState* now = record ? NpcState(*record, quest, state) : nullptr;
  // A quest or state the record lacks leaves no demand, rather than the one from before.
  itemRequirement = now ? now->itemRequirement : std::vector<int>{};
}

// --- Speech -----------------------------------------------------------------------------------------

namespace {

Ref<objText> OpenBox(Instance& speaker, const std::vector<std::string>& lines) {
  if (auto* entity = dynamic_cast<parEntity*>(&speaker)) entity->talking = true;
  WorldControl* control = TheWorldControl();
  Ref<objText> box = Create<objText>(speaker.x, speaker.y, control ? control->depth - 99 : speaker.depth - 1);
  objText* made = box.Get();
  if (!made) return box;
  // The box's last slot is left as it was created, and lines that do not fit before it are
  // dropped.
  for (std::size_t i = 0; i < made->dialogue.size() - 1 && i < lines.size(); ++i)
    made->dialogue[i] = lines[i];
  if (const auto* npc = dynamic_cast<const parNPC*>(&speaker); npc && npc->voice) made->voice = npc->voice;
  const bool trivia = TriviaRunning();
  if (!made->dialogue[1].empty()) {
    if (control) {
      control->cutscene = true;
      // From 1 the zoom goes to 0.85; a second dialogue opened before it is reset would give 0.70
      // and is held at 0.75.
      control->zoom = std::clamp(control->zoom - 0.15, 0.75, 1.0);
    }
    made->exitsCutscene = true;
  } else if (made->dialogue[0] == kRuneLine) {
    // The constant ends in a blank, so a signpost text passed to Dialogue without one matches once
    // the blank is added.
    made->westernFont = true;
    if (!trivia) made->SetAlarm(0, 1200);
  } else if (!trivia) {
    // Twelve steps for each character, the added blank included: 30 characters stay for 360 steps.
    // The minimum of 1 still sets an alarm for an empty text.
    made->SetAlarm(0, std::max(1.0, 60.0 * TextLength(made->dialogue[0]) / 5));
  }
  made->owner = Ref<Instance>(speaker);
  return box;
}

}  // namespace

Ref<objText> Dialogue(Instance& speaker, const std::vector<std::string>& lines) {
  std::vector<std::string> spaced;
  for (const std::string& line : lines) spaced.push_back(line + " ");
  return OpenBox(speaker, spaced);
}

Ref<objText> DialogueArray(Instance& speaker, const std::vector<std::string>& lines) {
  return OpenBox(speaker, lines);
}

void CloseSpeechBoxes() {
  TheWorld().ForEach<objText>([](objText& box) { box.kill = true; });
}

void SolveFanfare() {
  SoundPlay(sndSecretFound);
  PadRumble(1, 1);
  CameraKick(1, -0.15, 0.35);
}

void ConnectNpcSpeech() {
  SetSaveHold(NpcRewardWaiting);
  TheSpeechHooks().setTalking = [](Instance& speaker, bool talking) {
    if (auto* entity = dynamic_cast<parEntity*>(&speaker)) entity->talking = talking;
  };
  TheSpeechHooks().visibleArea = []() -> std::optional<std::array<double, 4>> {
    const CameraRect& camera = TheCameraRect();
    // A camera rectangle without width or height counts as no visible area.
    if (camera.right <= camera.left || camera.bottom <= camera.top) return std::nullopt;
    return std::array{camera.left, camera.top, camera.right, camera.bottom};
  };
  TheSpeechHooks().screenOver = [] { return IsMenuOpen(); };
  TheSpeechHooks().endCutscene = [](const objText& ending) {
    if (TriviaRunning()) return;
    // A box told to make way for a new dialogue leaves the cutscene to that one.
    bool held = false;
    // The ending box is left out of the search, so it cannot keep its own cutscene alive.
    TheWorld().ForEach<objText>([&](objText& box) {
      if (&box != &ending && box.exitsCutscene && !box.kill) held = true;
    });
    if (held) return;
    if (WorldControl* control = TheWorldControl()) {
      control->cutscene = false;
      control->zoom = 1;
    }
  };
}

namespace {

// Initialising this constant makes the connection during static initialisation, so the hooks must
// not depend on anything set up later.
const bool kSpeechConnected = [] {
  ConnectNpcSpeech();
  return true;
}();

}  // namespace

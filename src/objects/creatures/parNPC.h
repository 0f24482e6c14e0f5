#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "content/item_ids.h"
#include "content/npc.h"
#include "engine/base/asset_ids.h"
#include "engine/io/byte_buffer.h"
#include "objects/creatures/parEntity.h"

class objText;

// The island's people. They never die of hit points and are not pushed about. Each runs the quest
// machine of its NPC record: the player talks to it when its state's demand is met; a talk takes the
// demanded items, says the state's lines, moves on to the next state (or ends the quest), and once the
// dialogue is over runs the state's callback, which the child handles to give its reward and pick the
// next quest. A "!" floats over an NPC that offers a quest, and what it asks for shows over its head.
class parNPC : public parEntity {
 public:
  // The record's index; -4 until the child sets it.
  int npc = -4;
  std::string quest = kNoQuest;
  std::string state = kNoQuest;
  // Empty, or {item id, count}: what the player must hold to talk in the current state.
  std::vector<int> itemRequirement;
  // The callback of the last talk, waiting for its dialogue to end; empty when nothing waits.
  std::optional<QuestCallback> callbackPending;
  bool hasSpoken = false;
  // The bob of the quest marker.
  double questMarker = 0;
  // The chatter of this speaker's speech box.
  SoundId voice;

  bool DiesOfHitPoints() const override { return false; }
  void OnCreate() override;
  void OnBeginStep() override;
  void OnEndStep() override;
  void OnAlarm(int index) override;
  void OnUserEvent(int number) override;
  void OnDraw() override;
  // The talk.
  void OnUse() override;
  // The callback of a finished talk, by name. The game's own NPCs give their rewards here.
  virtual void OnQuestCallback(const std::string& name) { (void)name; }
  // Whether the player may talk now, worked out every begin step.
  virtual bool UsableNow() const;
  // Whether the zone file keeps this NPC; one that is leaving for good is not kept.
  virtual bool Saved() const { return true; }
  // The jester keeps the step of its show where the others keep a quest name.
  virtual std::optional<int> QuestNumber() const { return std::nullopt; }
  virtual void RestoreQuestNumber(int step) { (void)step; }
  // The step as the host's world tells it to a peer.
  virtual void ReceiveQuestNumber(int step) { (void)step; }
  // Takes back what a zone file kept, after the create event. A quest or state the record does not know
  // (a save of other content) is passed over, and the NPC keeps what its creation gave it.
  void RestoreQuest(const std::string& savedQuest, bool spoken, const std::string& savedState,
                    const std::vector<int>& requirement);

  // The record, or nullptr while the NPC has none.
  const NpcRecord* Record() const;
  // A callback is waiting for the end of its dialogue.
  bool CallbackWaiting() const;
  // Draws the "!" of an offered quest and the demand over the head; nothing during a cutscene.
  void DrawQuestMarks() const;
  // The Interact glyph over the head, hidden while the NPC's own speech box is open.
  void DrawTalkPrompt() const;

  // A peer's talk, as its state message tells it: the NPC takes the quest, state and demand without
  // speaking or taking items, and expects that talk's callback once.
  void ReceiveState(const std::string& newQuest, bool spoken, const std::string& newState,
                    std::vector<int> requirement);
  // A peer's callback: run when it is the one the last received talk led to, and only once.
  void ReceiveEvent(const std::string& name);

  TILLWICK_FIELDS(parNPC, parEntity, npc, quest, state, itemRequirement, hasSpoken, questMarker)

 protected:
  // The reward forms of the callbacks: an item dropped towards the local player, a chest (host or
  // single-player only) with a fixed reward or random treasure, a small chest that drops in.
  void RewardItem(Item item, int count);
  void RewardChest(double dx, double dy, int reward = -4, bool blue = false);
  void RewardSmallChest(double dx, double dy);
  // The quest's own feat goes to 100 and the quest counts toward the feat of all quests.
  static void QuestFeats(int ownFeat);
  // Moves to the next quest after a completion.
  void NextQuest(const std::string& nextQuest, const std::string& nextState);

 private:
  // The callback a peer's talk led to, waiting for its event message.
  std::string expectedRemoteCallback_;
  void SendState();
};

// The callback kinds of a two-player game, fed by the session: the state message (kind 17) and the
// event message (kind 18). The session connects the senders; without them nothing is sent.
struct NpcNetwork {
  std::function<void(parNPC& npc)> syncNPCState;
  std::function<void(parNPC& npc, const std::string& callback)> syncNPCEvent;
  // Runs a mod's callback in the NPC's scope; without it such a callback is logged and skipped.
  std::function<void(const ScriptRef<NpcScript>& script, parNPC& npc)> scriptCall;
};
NpcNetwork& TheNpcNetwork();
// The receiving side of the event message: the first NPC with the network id runs the callback, if it
// is the reward of the talk that NPC last heard of. The session reads the state message itself.
void NpcReceiveEvent(std::uint32_t networkId, const std::string& callback);

// The state message as bytes, little-endian, frame included (target 0 for every peer, class 1, kind
// 17); the session's manager builds the event message from the id and the callback.
ByteBuffer NpcStateMessage(const parNPC& npc);

// True while some NPC's reward waits for its dialogue to end: the items are taken but the reward not
// yet given, so a save now would lose it.
bool NpcRewardWaiting();

// Opens a speech box over `speaker` with up to five lines (more are left out). Texts given one by one
// get a trailing blank, as the box shows them; an array of lines is shown as it is. Several lines make
// a cutscene that the player reads through with Interact; a single line closes by itself.
Ref<objText> Dialogue(Instance& speaker, const std::vector<std::string>& lines);
Ref<objText> DialogueArray(Instance& speaker, const std::vector<std::string>& lines);
// Tells every open speech box to close.
void CloseSpeechBoxes();
// Connects the speech box to its speakers and the camera's cutscene, and holds saves back while a
// reward waits; done once at start.
void ConnectNpcSpeech();
// The reward fanfare of quests, secrets and puzzles: the secret chime, a rumble, a shake, a zoom punch
// and a white flash.
void SolveFanfare();

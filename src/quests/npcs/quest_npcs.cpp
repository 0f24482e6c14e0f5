/*
 * Gives the quest people their voice, their first quest and their rewards, along with the habits
 * that set some of them apart. OnCreate puts an NPC on a quest and state of its record, in most
 * cases through Begin. When a quest reaches a callback, OnQuestCallback receives its name, pays
 * the reward and calls NextQuest; these chains end in the quest "funny", except for the hexer's
 * challenger, who leaves instead. The step methods run the parent's step first and then adjust
 * fading, timers or `usable` on top of it. Miners are also driven from outside, through
 * HandleMiners and MinersAfterCrystal.
 */
#include "quests/npcs/quest_npcs.h"

#include <algorithm>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/npcs.h"
#include "assets/sound/effects.h"
#include "content/gear.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "net/session/roles.h"
#include "objects/use_prompt.h"
#include "player/objPlayer.h"
#include "quests/npcs/npc_records.h"
#include "world/instance_registry.h"
#include "world/time_control.h"

TILLWICK_KIND(objGoblin, {.parent = "parNPC", .sprite = sprGoblin});
TILLWICK_KIND(objPrincess, {.parent = "parNPC", .sprite = sprPrincess});
TILLWICK_KIND(objOldMan, {.parent = "parNPC", .sprite = sprOldMan});
TILLWICK_KIND(objGrumpy, {.parent = "parNPC", .sprite = sprGrumpy});
TILLWICK_KIND(objEngineer, {.parent = "parNPC", .sprite = sprEngineer});
TILLWICK_KIND(objWizard, {.parent = "parNPC", .sprite = sprWizard});
TILLWICK_KIND(objDruid, {.parent = "parNPC", .sprite = sprDruid});
TILLWICK_KIND(objMiner, {.parent = "parNPC", .sprite = sprMiner});
TILLWICK_KIND(objHexerChallenge, {.parent = "parNPC", .sprite = sprHexerChallenger});
TILLWICK_KIND(objArchaeologist, {.parent = "parNPC", .sprite = sprArchaeologist});
TILLWICK_KIND(objGhost, {.parent = "parNPC", .sprite = sprGhost});
TILLWICK_KIND(objFoxmage, {.parent = "parNPC", .sprite = sprFoxmage});
TILLWICK_KIND(objFairyQueen, {.parent = "parNPC", .sprite = sprFairyQueen});

namespace {

// Each quest's own feat.
enum Feat {
  // QuestFeats is given one of these, or -1 by a quest that has no feat of its own.
  kFeatDruid = 58,
  kFeatPrincess = 59,
  kFeatWizard = 60,
  kFeatGoblin = 61,
  kFeatFairy = 62,
  kFeatEngineer = 63,
  kFeatGhost = 64,
  kFeatOldMan = 65,
  kFeatFox = 66,
};

// The common start of every quest NPC: its record, its voice, its first quest and state.
void Begin(parNPC& self, NPC id, SoundId voice, const std::string& quest, const std::string& state) {
  // The order matters: NPCSetQuest finds the record through the id, and NPCSetState searches the
  // quest that is current by then. A name the record lacks is logged and changes nothing.
  self.npc = ToId(id);
  self.voice = voice;
  NPCSetQuest(self, quest);
  NPCSetState(self, state);
}

double Distance(const Instance& a, const Instance& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

// --- Goblin -----------------------------------------------------------------------------------------

void objGoblin::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::Goblin, sndVoiceGoblin, "bone", "Give");
}

void objGoblin::OnQuestCallback(const std::string& name) {
  if (name != "completeBone") return;
  RewardChest(0, 16, ToId(Item::SkeletonKey));
  SolveFanfare();
  QuestFeats(kFeatGoblin);
  NextQuest("funny", "talk");
}

// --- Princess ---------------------------------------------------------------------------------------

void objPrincess::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::Princess, sndVoicePrincess, "flower", "Give");
}

void objPrincess::OnQuestCallback(const std::string& name) {
  if (name == "completeFlower") {
    RewardItem(Item::GlitterElixir, 2);
    QuestFeats(kFeatPrincess);
    NextQuest("royal", "Give");
  } else if (name == "completeRoyal") {
    RewardChest(0, 16, ToId(Item::PinkBow));
    SolveFanfare();
    QuestFeats(-1);
    NextQuest("funny", "talk");
  }
}

// --- Old man ----------------------------------------------------------------------------------------

void objOldMan::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::OldMan, sndVoiceOldMan, "poop", "Give");
}

void objOldMan::OnQuestCallback(const std::string& name) {
  if (name == "completePoop") {
    RewardItem(Item::Poop, 1);
    // No QuestFeats call here: the old man's feat comes with his second quest, the egg.
    NextQuest("egg", "Give");
  } else if (name == "completeEgg") {
    RewardChest(0, 16);
    SolveFanfare();
    QuestFeats(kFeatOldMan);
    NextQuest("funny", "talk");
  }
}

// --- Grumpy -----------------------------------------------------------------------------------------

void objGrumpy::OnCreate() {
  parNPC::OnCreate();
  // He starts where the others end, in "funny", and so has no callback to handle.
  Begin(*this, NPC::Grumpy, sndVoiceGrumpy, "funny", "talk");
}

// --- Engineer ---------------------------------------------------------------------------------------

void objEngineer::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::Engineer, sndVoiceEngineer, "factory", "Give");
}

void objEngineer::OnQuestCallback(const std::string& name) {
  if (name != "completeFactory") return;
  RewardChest(0, 32);
  SolveFanfare();
  QuestFeats(kFeatEngineer);
  NextQuest("funny", "talk");
}

// --- Wizard -----------------------------------------------------------------------------------------

void objWizard::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::Wizard, sndVoiceWizard, "rerudu", "Give");
}

void objWizard::OnQuestCallback(const std::string& name) {
  if (name == "completeRerudu") {
    RewardItem(Item::LiquidLuck, 1);
    RewardItem(Item::DraughtOfWisdom, 1);
    RewardItem(Item::Mandragora, 1);
    QuestFeats(kFeatWizard);
    NextQuest("star", "Give");
  } else if (name == "completeStar") {
    RewardItem(Item::SageScroll, 2);
    RewardItem(Item::WizardScroll, 2);
    QuestFeats(-1);
    NextQuest("void", "Give");
  } else if (name == "completeVoid") {
    RewardChest(0, 16, ToId(Item::MagicScepter));
    SolveFanfare();
    QuestFeats(-1);
    NextQuest("funny", "talk");
  }
}

// --- Druid ------------------------------------------------------------------------------------------

void objDruid::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::Druid, sndVoiceDruid, "torchbug", "Give");
}

void objDruid::OnQuestCallback(const std::string& name) {
  if (name == "completeTorchbug") {
    RewardItem(Item::DruidScroll, 3);
    QuestFeats(kFeatDruid);
    NextQuest("seed", "Give");
  } else if (name == "completeSeed") {
    RewardChest(0, 32);
    SolveFanfare();
    QuestFeats(-1);
    // The quest is called "dino egg" but its callback "completeDino"; the two strings are
    // independent of each other.
    NextQuest("dino egg", "Give");
  } else if (name == "completeDino") {
    RewardSmallChest(-16, 24);
    RewardSmallChest(16, 24);
    QuestFeats(-1);
    NextQuest("funny", "talk");
  }
}

// --- Miner ------------------------------------------------------------------------------------------

void objMiner::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::Miner, sndVoiceMiner, "funny1", "talk");
  toolSwing = 0;
  // Between 120 and 240. MinerTick takes off 20 a call, so the first swing is due after about 6 to
  // 12 calls.
  swing_timer = 60 * RandomRange(2, 4);
}

void objMiner::MinerTick() {
  if (swing_timer > 0) {
    swing_timer -= 20;
    return;
  }
  const KindId crystalKind = FindKind("objGiantCrystal");
  // Leaves without setting the timer again, so it stays at or below 0 and the miner is ready on
  // the first tick that finds a crystal.
  if (!crystalKind || TrueInstanceNumber(crystalKind) == 0) return;
  // A miner who is talking, or whose alarm 0 is running, misses this swing but still waits a full
  // new interval of 240 to 480.
  if (!talking && Alarm(0) <= 0) {
    if (auto* crystal = dynamic_cast<GameObject*>(TrueInstanceFind(crystalKind, 0))) {
      xscale = 1.33;
      yscale = 0.66;
      facing = crystal->x < x ? -1 : 1;
      toolSwing = facing > 0 ? -120 : 140;
      crystal->OnUserEvent(GameObject::kHit);
    }
  }
  swing_timer = 60 * RandomRange(4, 8);
}

void objMiner::OnEndStep() {
  parNPC::OnEndStep();
  // Undoes what a swing set, a little each step: a toolSwing of -120 is back at 0 after 15 steps,
  // 140 after 18, and the squash after about 7 when `scale` is 1.
  toolSwing = Approach(toolSwing, 0, 8);
  xscale = Approach(xscale, scale, 0.05);
  yscale = Approach(yscale, scale, 0.05);
}

void objMiner::OnDraw() {
  // Draws the parts itself instead of calling the parent's OnDraw, so that the pickaxe comes
  // between the body and the prompt.
  DrawGameObject(*this);
  const double angle = (facing > 0 ? 90 : 0) + toolSwing;
  // At rest the pickaxe sits 6 behind him. A swing to the right starts with toolSwing at -120,
  // which gives the angle 90 - 120 = -30 and shifts it 1.25 * 120 / 15 = 10 forward, so it begins
  // 4 in front of him and slides back as toolSwing returns to 0.
  DrawSpriteExt(sprPickaxe, 0, xprevious - facing * 6 - 1.25 * toolSwing / 15, yprevious - 2 + floatY, facing,
                1, angle, colors::kWhite, alpha);
  DrawTalkPrompt();
}

void HandleMiners() {
  // Collected first, because a swing runs the crystal's own code, which must not change the world
  // under a running ForEach. Get() then skips a miner that is gone by its turn.
  std::vector<Ref<objMiner>> miners;
  TheWorld().ForEach<objMiner>([&](objMiner& miner) { miners.emplace_back(miner); });
  for (const Ref<objMiner>& miner : miners) {
    if (objMiner* live = miner.Get()) live->MinerTick();
  }
}

void MinersAfterCrystal() {
  const KindId kind = KindOf<objMiner>();
  const int count = TrueInstanceNumber(kind);
  for (int i = 0; i < count; ++i) {
    auto* miner = dynamic_cast<objMiner*>(TrueInstanceFind(kind, i));
    if (!miner) continue;
    // Written straight into the fields, without the lookup of NPCSetQuest, so nothing checks or
    // logs these names: the record has to hold "funny2" with a state "talk".
    miner->quest = "funny2";
    miner->state = "talk";
  }
}

// --- Hexer challenge --------------------------------------------------------------------------------

void objHexerChallenge::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::Hexer, sndVoiceHexer, "challenge", "Give");
}

void objHexerChallenge::OnQuestCallback(const std::string& name) {
  if (name != "challengeAccept") return;
  // Set before the checks below, so the challenger also fades on a client, and when objHexer does
  // not exist.
  kill = true;
  SoundPlay(sndChallenge);
  if (!isNotConnect() && !isHost()) return;
  const KindId hexer = FindKind("objHexer");
  if (!hexer) {
    LogWarning("the hexers of the challenge cannot come: the game has no objHexer");
    return;
  }
  // One hexer on each side: a challenger at (300, 200) brings them to (300, 136), (300, 264),
  // (236, 200) and (364, 200).
  for (const auto& [dx, dy] : {std::pair{0, -64}, std::pair{0, 64}, std::pair{-64, 0}, std::pair{64, 0}}) {
    Instance* made = TheWorld().Create(hexer, x + dx, y + dy, depth);
    if (!made) continue;
    // Looked up by name, as the kind is; a hexer without such a field still comes.
    if (const FieldSlot drops = FindField(*made, "dropsChest")) drops.SetBool(true);
  }
}

void objHexerChallenge::OnEndStep() {
  parNPC::OnEndStep();
  if (!kill) return;
  usable = false;
  alpha -= 0.05;
  if (alpha <= 0) DestroyInstance(*this);
}

// --- Archaeologist ----------------------------------------------------------------------------------

std::function<int()>& MuseumBundlesComplete() {
  // Empty until other code assigns a counter through the returned reference. Calling an empty
  // std::function throws, hence the test in OnBeginStep, which takes an unset counter as 0.
  static std::function<int()> count;
  return count;
}

void objArchaeologist::OnCreate() {
  parNPC::OnCreate();
  npc = ToId(NPC::Archaeologist);
  voice = sndVoiceArchaeologist;
  SetAlarm(1, 1);
}

void objArchaeologist::OnAlarm(int index) {
  if (index != 1) {
    parNPC::OnAlarm(index);
    return;
  }
  // Decided afresh one frame after creation, so also after a load has put the saved quest back.
  const objPlayer* player = LocalPlayer();
  const auto seal = static_cast<std::size_t>(ToId(Gear::SealNine));
  // The index is checked against the size before it is used, and any value but -4 counts as having
  // the seal. Without a local player the answer is no, and he starts on "gear".
  const bool sealed = player && seal < player->gearCurrent.size() && player->gearCurrent[seal] != -4;
  NPCSetQuest(*this, sealed ? "funny" : "gear");
  NPCSetState(*this, sealed ? "talk" : "notComplete");
}

void objArchaeologist::OnBeginStep() {
  parNPC::OnBeginStep();
  const int complete = MuseumBundlesComplete() ? MuseumBundlesComplete()() : 0;
  // Checked every step, so the eighth bundle counts as soon as it is in. Testing for "notComplete"
  // keeps the states "complete" and "talk" from being overwritten.
  if (complete >= 8 && state == "notComplete") state = "complete";
}

void objArchaeologist::OnQuestCallback(const std::string& name) {
  if (name != "reward") return;
  RewardChest(8, 24, ToId(Item::SealNine), true);
  SolveFanfare();
  NextQuest("funny", "talk");
}

// --- Ghost ------------------------------------------------------------------------------------------

void objGhost::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::Ghost, sndVoiceGhost, "horn", "Give");
  alpha = 0;
}

void objGhost::OnEndStep() {
  parNPC::OnEndStep();
  // Once spoken to, the ghost stays, at full alpha within 10 steps. Before that it takes 40 steps
  // beside it, with at most 8 between the two boxes, and it fades again when the player goes.
  if (hasSpoken) {
    alpha = Approach(alpha, 1, 0.1);
    return;
  }
  const objPlayer* player = LocalPlayer();
  const bool near = player && BoxGap(player->BoundingBox(), BoundingBox()) <= 8;
  alpha = std::clamp(alpha + (near ? 0.025 : -0.025), 0.0, 1.0);
}

void objGhost::OnQuestCallback(const std::string& name) {
  if (name == "completeHorn") {
    RewardSmallChest(16, 0);
    QuestFeats(kFeatGhost);
    NextQuest("kapala", "Give");
  } else if (name == "completeKapala") {
    RewardChest(32, 0);
    SolveFanfare();
    QuestFeats(-1);
    NextQuest("funny", "talk");
  }
}

// --- Fox mage ---------------------------------------------------------------------------------------

void objFoxmage::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::Foxmage, sndVoiceFoxmage, "poop", "Give");
  poopJokeTimer = 480;
}

void objFoxmage::Dab() {
  SetSprite(sprFoxmageDab);
  // Starts the dab from its first frame even when one is already playing.
  imageIndex = 0;
}

void objFoxmage::OnAnimationEnd() {
  if (Sprite() == sprFoxmageDab) SetSprite(sprFoxmage);
}

void objFoxmage::OnEndStep() {
  parNPC::OnEndStep();
  const objPlayer* player = LocalPlayer();
  const bool close = player && Distance(*this, *player) <= 100;
  if (!close) {
    // With no player within 100 the wait is put back to 600 on each step, so the 480 from OnCreate
    // only counts if one is near from the start.
    poopJokeTimer = 600;
    return;
  }
  // While he talks or a menu is open the countdown pauses and keeps its value.
  if (talking || IsMenuOpen()) return;
  if (poopJokeTimer > 0) {
    poopJokeTimer -= 1;
    return;
  }
  poopJokeTimer = 3600;
  Dab();
  RewardItem(Item::Poop, 1);
}

void objFoxmage::OnQuestCallback(const std::string& name) {
  if (name == "completePoop") {
    Dab();
    RewardChest(24, 0);
    SolveFanfare();
    QuestFeats(kFeatFox);
    NextQuest("brick", "Give");
  } else if (name == "completeBrick") {
    Dab();
    RewardItem(Item::Brick, 1);
    NextQuest("funny", "talk");
  }
}

// --- Fairy queen ------------------------------------------------------------------------------------

void objFairyQueen::OnCreate() {
  parNPC::OnCreate();
  Begin(*this, NPC::FairyQueen, sndVoiceFairyQueen, "coin", "Give");
  selectionSize = 2;
  lightRadius = 0.75;
  alpha = 0;
}

void objFairyQueen::OnBeginStep() {
  // The parent goes first, so that nothing it does to `usable` can override the daytime rule.
  parNPC::OnBeginStep();
  // By day she is not there to talk to, even while she fades.
  if (!IsNight()) usable = false;
}

void objFairyQueen::OnEndStep() {
  parNPC::OnEndStep();
  // Coming or going takes 100 steps from one end to the other.
  alpha = std::clamp(alpha + (IsNight() ? 0.01 : -0.01), 0.0, 1.0);
  // Comes after the parent's step so that this depth is the one that stays: at y = 100 it is -132.
  depth = -y - 32;
}

void objFairyQueen::OnQuestCallback(const std::string& name) {
  if (name != "completeCoin") return;
  RewardChest(0, 48, ToId(Item::FairyAura));
  SolveFanfare();
  QuestFeats(kFeatFairy);
  NextQuest("funny", "talk");
}

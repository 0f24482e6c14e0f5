#include <gtest/gtest.h>

#include "combat/objArrow.h"
#include "combat/objIceBolt.h"
#include "content/content_registry.h"
#include "core/game_state.h"
#include "engine/io/files.h"
#include "engine/runtime/world.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "inventory/stores/objTrader.h"
#include "net/session/net_codec.h"
#include "net/session/objNetManager.h"
#include "net/session/session_world.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "quests/npcs/npc_records.h"
#include "quests/npcs/objVelkin.h"
#include "quests/npcs/quest_npcs.h"
#include "quests/npcs/shrines.h"
#include "resources/objTreasureChest.h"
#include "save/load/game_run.h"
#include "save/load/game_save.h"
#include "save/load/zone_chunk.h"
#include "save/save_container.h"
#include "save/save_files.h"
#include "ui/speech_text.h"
#include "world/time_control.h"
#include "world/world_control.h"

namespace {

// --- The records ------------------------------------------------------------------------------------

class NpcRecords : public testing::Test {
 protected:
  void SetUp() override { BuildNpcs(registry); }
  const QuestState* State(NPC npc, const char* quest, const char* state) {
    return NpcState(*NPCGet(registry, ToId(npc)), quest, state);
  }
  ContentRegistry registry;
};

TEST_F(NpcRecords, TheSixteenPeopleAndTheirQuests) {
  ASSERT_EQ(registry.npcs.size(), 16u);
  EXPECT_EQ(NPCGet(registry, 5)->name, "trader2");
  EXPECT_EQ(NPCGet(registry, 6)->name, "miner");
  // The save-id rule keeps letters only, so both traders share one.
  EXPECT_EQ(NPCGet(registry, 4)->saveId, "Tillwick.trader");
  EXPECT_EQ(NPCGet(registry, 5)->saveId, "Tillwick.trader");
  EXPECT_EQ(NPCGet(registry, -1), nullptr);
  EXPECT_EQ(NPCGet(registry, 16), nullptr);
  EXPECT_EQ(NPCGet(registry, ToId(NPC::Wizard))->questOrder,
            (std::vector<std::string>{"rerudu", "star", "void", "funny"}));

  const QuestState* bones = State(NPC::Goblin, "bone", "started");
  ASSERT_TRUE(bones);
  EXPECT_EQ(bones->itemRequirement, (std::vector<int>{ToId(Item::Bone), 100}));
  EXPECT_FALSE(bones->next);
  EXPECT_EQ(bones->callback, QuestCallback::Named("completeBone"));
  // The ghost's second quest opens with the first one's opening line; six lines, of which five show.
  EXPECT_EQ(State(NPC::Ghost, "kapala", "Give")->dialogue.size(), 6u);
  EXPECT_EQ(State(NPC::Ghost, "kapala", "Give")->dialogue[0], State(NPC::Ghost, "horn", "Give")->dialogue[0]);
  EXPECT_EQ(State(NPC::Druid, "dino egg", "started")->dialogue[0],
            State(NPC::Druid, "seed", "started")->dialogue[0]);
  // The archaeologist repeats itself until its object moves it on.
  EXPECT_EQ(State(NPC::Archaeologist, "gear", "notComplete")->next, "notComplete");
  const QuestState* chatter = State(NPC::Miner, "funny2", "talk");
  ASSERT_TRUE(chatter);
  EXPECT_TRUE(chatter->random);
  EXPECT_EQ(chatter->next, "talk");
  EXPECT_EQ(chatter->callback.kind, QuestCallback::Kind::Random);
}

TEST_F(NpcRecords, BuildingOperationsAppendReplaceAndRefuse) {
  EXPECT_EQ(NPCCreate(registry, std::nullopt, "Newcomer"), 16);
  EXPECT_EQ(NPCGet(registry, 16)->name, "newcomer");
  NPCQuestCreate(registry, 16, "task");
  NPCQuestAddState(registry, 16, "task", "Give", {"a"}, "done");
  NPCQuestAddState(registry, 16, "task", "Give", {"b"}, std::nullopt);
  EXPECT_EQ(NpcState(registry.npcs[16], "task", "Give")->dialogue, std::vector<std::string>{"b"});
  // A second quest of the same name starts empty and is listed again.
  NPCQuestCreate(registry, 16, "task");
  EXPECT_EQ(NpcQuest(registry.npcs[16], "task")->size(), 0u);
  EXPECT_EQ(registry.npcs[16].questOrder, (std::vector<std::string>{"task", "task"}));
  // A state for a quest the NPC lacks is not stored.
  NPCQuestAddState(registry, 16, "missing", "Give", {"x"}, std::nullopt);
  NPCQuestAddRandomState(registry, 16, "missing", "talk", {"x"});
  EXPECT_EQ(NpcQuest(registry.npcs[16], "missing"), nullptr);
}

// --- In the running game ----------------------------------------------------------------------------

class NpcGame : public GameRun {
 protected:
  objPlayer& Player() { return *LocalPlayer(); }
  // Beside the player, and kept in play: the test's camera does not follow the player, so culling
  // would put it to sleep.
  template <class T>
  T& Beside() {
    T& made = *Create<T>(Player().x + 20, Player().y).Get();
    made.antiCull = true;
    return made;
  }
  // Reads the speech through: every open box goes, as the player's last Interact makes it go.
  void ReadThrough() {
    std::vector<Ref<objText>> boxes;
    TheWorld().ForEach<objText>([&](objText& box) { boxes.emplace_back(box); });
    for (const Ref<objText>& box : boxes)
      if (box) DestroyInstance(*box.Get());
  }
  int Count(const char* kind) { return TheWorld().Count(FindKind(kind)); }
  bool Cutscene() { return TheWorldControl()->cutscene; }
};

TEST_F(NpcGame, AQuestTakesItsItemsAndRewardsOnlyOnceTheLastLineIsRead) {
  objGoblin& goblin = Beside<objGoblin>();
  Frames(1);
  EXPECT_TRUE(goblin.usable);
  goblin.OnUse();
  EXPECT_EQ(goblin.state, "started");
  EXPECT_EQ(goblin.itemRequirement, (std::vector<int>{ToId(Item::Bone), 100}));
  EXPECT_TRUE(Cutscene());
  ReadThrough();
  Frames(20);
  EXPECT_FALSE(goblin.usable);
  GainItem(ToId(Item::Bone), 100);
  Frames(1);
  ASSERT_TRUE(goblin.usable);
  const double questsBefore = Feats().progress[57];

  goblin.OnUse();
  EXPECT_EQ(ItemCount(ToId(Item::Bone)), 0);
  EXPECT_EQ(goblin.quest, kNoQuest);
  Frames(40);
  // Still reading: no reward yet, and a save now would keep the bones taken without it.
  EXPECT_EQ(Count("objTreasureChest"), 0);
  EXPECT_TRUE(NpcRewardWaiting());
  FileDelete(MainFilePath(TheGame().saveFile));
  EXPECT_EQ(SaveGame(), SaveOutcome::Refused);
  EXPECT_FALSE(FileExists(MainFilePath(TheGame().saveFile)));

  ReadThrough();
  Frames(20);
  ASSERT_EQ(Count("objTreasureChest"), 1);
  EXPECT_EQ(dynamic_cast<objTreasureChest*>(TheWorld().Nth(FindKind("objTreasureChest"), 0))->setReward,
            ToId(Item::SkeletonKey));
  EXPECT_EQ(goblin.quest, "funny");
  EXPECT_EQ(goblin.state, "talk");
  EXPECT_TRUE(FeatDone(61) || Feats().progress[61] >= 100);
  EXPECT_NEAR(Feats().progress[57], questsBefore + 6.67, 1e-9);
  // The save that was put off is made now that the reward is given.
  EXPECT_FALSE(NpcRewardWaiting());
  EXPECT_TRUE(FileExists(MainFilePath(TheGame().saveFile)));
}

// Each completion gives its reward and moves the NPC on to the quest that follows.
TEST_F(NpcGame, EveryCompletionRewardsAndLeadsToTheNextQuest) {
  struct Case {
    const char* kind;
    const char* callback;
    const char* quest;
    const char* state;
    int chests;  // big and small chests made
    bool drops;
  };
  const Case cases[] = {
      {"objGoblin", "completeBone", "funny", "talk", 1, false},
      {"objPrincess", "completeFlower", "royal", "Give", 0, true},
      {"objPrincess", "completeRoyal", "funny", "talk", 1, false},
      {"objOldMan", "completePoop", "egg", "Give", 0, true},
      {"objOldMan", "completeEgg", "funny", "talk", 1, false},
      {"objEngineer", "completeFactory", "funny", "talk", 1, false},
      {"objWizard", "completeRerudu", "star", "Give", 0, true},
      {"objWizard", "completeStar", "void", "Give", 0, true},
      {"objWizard", "completeVoid", "funny", "talk", 1, false},
      {"objGhost", "completeHorn", "kapala", "Give", 1, false},
      {"objGhost", "completeKapala", "funny", "talk", 1, false},
      {"objFoxmage", "completePoop", "brick", "Give", 1, false},
      {"objFoxmage", "completeBrick", "funny", "talk", 0, true},
      {"objFairyQueen", "completeCoin", "funny", "talk", 1, false},
      {"objDruid", "completeTorchbug", "seed", "Give", 0, true},
      {"objDruid", "completeSeed", "dino egg", "Give", 1, false},
      {"objDruid", "completeDino", "funny", "talk", 2, false},
  };
  const auto chests = [&] { return Count("objTreasureChest") + Count("objTreasureChestSmall"); };
  for (const Case& c : cases) {
    auto* npc = dynamic_cast<parNPC*>(TheWorld().Create(FindKind(c.kind), Player().x + 20, Player().y));
    ASSERT_TRUE(npc) << c.kind;
    const int chestsBefore = chests();
    const int dropsBefore = Count("parResource");
    npc->OnQuestCallback(c.callback);
    EXPECT_EQ(npc->quest, c.quest) << c.kind << " " << c.callback;
    EXPECT_EQ(npc->state, c.state) << c.kind << " " << c.callback;
    EXPECT_EQ(chests() - chestsBefore, c.chests) << c.kind << " " << c.callback;
    EXPECT_EQ(Count("parResource") > dropsBefore, c.drops) << c.kind << " " << c.callback;
    DestroyInstance(*npc, false);
  }
  // Fifteen completions carry the feat of all quests past its goal.
  EXPECT_GE(Feats().progress[57] + (FeatDone(57) ? 100 : 0), 100);
}

// A partner who joins finds each person where the host's game has it in its quests, the jester's
// show included: talking there goes on from that state, not from the start.
TEST_F(NpcGame, APersonsQuestReachesThePartnerWithItsRecord) {
  objPrincess& princess = Beside<objPrincess>();
  princess.quest = "flower";
  princess.state = "started";
  princess.hasSpoken = true;
  princess.itemRequirement = {6, 40};
  objVelkin& jester = Beside<objVelkin>();
  jester.RestoreQuestNumber(2);
  const std::optional<int> step = jester.QuestNumber();
  ASSERT_TRUE(step);
  for (parNPC* person : std::initializer_list<parNPC*>{&princess, &jester}) {
    NetMessage record;
    MessageWriter writer(record);
    WriteInstanceRecord(writer, *person);
    const std::vector<int> demand = person->itemRequirement;
    DestroyInstance(*person, false);
    MessageReader reader(record);
    auto* copy = dynamic_cast<parNPC*>(CreateInstanceFromRecord(reader));
    ASSERT_TRUE(copy);
    EXPECT_EQ(reader.Remaining(), 0u);
    if (copy->QuestNumber()) {
      EXPECT_EQ(copy->QuestNumber(), step);
    } else {
      EXPECT_EQ(copy->quest, "flower");
      EXPECT_EQ(copy->state, "started");
      EXPECT_TRUE(copy->hasSpoken);
      EXPECT_EQ(copy->itemRequirement, demand);
    }
  }
}

TEST_F(NpcGame, APeersRewardRunsOnlyForTheTalkItReportedAndOnlyOnce) {
  objPrincess& princess = Beside<objPrincess>();
  princess.zozav_uuid = 5;
  princess.quest = "flower";
  princess.state = "started";
  auto drops = [&] { return TheWorld().Count(FindKind("parResource")); };
  const int before = drops();
  // A reward the peer never earned here is ignored.
  NpcReceiveEvent(5, "completeFlower");
  EXPECT_EQ(drops(), before);
  princess.ReceiveState(kNoQuest, true, kNoQuest, {});
  NpcReceiveEvent(5, "completeRoyal");
  EXPECT_EQ(princess.quest, kNoQuest);
  // An id no NPC has reaches nobody.
  NpcReceiveEvent(6, "completeFlower");
  EXPECT_EQ(drops(), before);
  NpcReceiveEvent(5, "completeFlower");
  EXPECT_GT(drops(), before);
  EXPECT_EQ(princess.quest, "royal");
  const int after = drops();
  NpcReceiveEvent(5, "completeFlower");
  EXPECT_EQ(drops(), after);
  EXPECT_EQ(princess.quest, "royal");
}

TEST_F(NpcGame, TheStateMessageCarriesAQuestAcrossAndAMalformedOneChangesNothing) {
  objDruid& druid = Beside<objDruid>();
  druid.zozav_uuid = 77;
  druid.quest = "seed";
  druid.state = "started";
  druid.hasSpoken = true;
  druid.itemRequirement = {ToId(Item::SeedTree), 30};
  const ByteBuffer message = NpcStateMessage(druid);
  // The session reads it past the frame: target, class and kind.
  const std::span<const std::uint8_t> body = message.Bytes().subspan(6);
  std::vector<std::uint8_t> stretched(body.begin(), body.end());
  stretched.push_back(0);
  ByteBuffer three;
  three.WriteU32(77);
  three.WriteString("seed");
  three.WriteBool(true);
  three.WriteString("started");
  three.WriteU16(3);
  for (int i = 0; i < 3; ++i) three.WriteU32(1);
  const struct {
    const char* name;
    std::span<const std::uint8_t> bytes;
  } refused[] = {
      {"cut short", body.first(body.size() - 3)},
      {"a byte over", stretched},
      {"a demand of three entries", three.Bytes()},
  };
  for (const auto& c : refused) {
    druid.quest = "torchbug";
    druid.state = "Give";
    druid.itemRequirement.clear();
    ApplyNpcState(c.bytes);
    EXPECT_EQ(druid.quest, "torchbug") << c.name;
    EXPECT_TRUE(druid.itemRequirement.empty()) << c.name;
  }
  ApplyNpcState(body);
  EXPECT_EQ(druid.quest, "seed");
  EXPECT_EQ(druid.state, "started");
  EXPECT_EQ(druid.itemRequirement, (std::vector<int>{ToId(Item::SeedTree), 30}));
}

TEST_F(NpcGame, SpeechOpensAsTextsOrAsAnArray) {
  objGrumpy& grumpy = Beside<objGrumpy>();
  WorldControl& control = *TheWorldControl();
  control.zoom = 1;
  objText& two = *Dialogue(grumpy, {"hello", "bye"}).Get();
  EXPECT_EQ(two.dialogue[0], "hello ");
  EXPECT_EQ(two.dialogue[1], "bye ");
  EXPECT_TRUE(two.exitsCutscene && control.cutscene);
  EXPECT_DOUBLE_EQ(control.zoom, 0.85);
  Dialogue(grumpy, {"a", "b"});
  EXPECT_DOUBLE_EQ(control.zoom, 0.75);
  ReadThrough();
  EXPECT_FALSE(control.cutscene);
  EXPECT_DOUBLE_EQ(control.zoom, 1);
  // One line closes by itself after a fifth of a second a character, the trailing blank counted.
  objText& one = *Dialogue(grumpy, {"ten chars!"}).Get();
  EXPECT_EQ(one.Alarm(0), 132);
  EXPECT_FALSE(one.exitsCutscene);
  objText& plain = *DialogueArray(grumpy, {"as it is", "", ""}).Get();
  EXPECT_EQ(plain.dialogue[0], "as it is");
  EXPECT_FALSE(plain.exitsCutscene);
  objText& six = *DialogueArray(grumpy, {"1", "2", "3", "4", "5", "6"}).Get();
  EXPECT_EQ(six.dialogue[4], "5");
  EXPECT_EQ(six.dialogue[5], "");
}

TEST_F(NpcGame, QuestsComeBackFromTheZoneFileAndWhatItDoesNotKnowIsPassedOver) {
  objWizard& wizard = Beside<objWizard>();
  wizard.quest = "star";
  wizard.state = "started";
  wizard.itemRequirement = {ToId(Item::StarFragment), 5};
  wizard.hasSpoken = true;
  objVelkin& midShow = Beside<objVelkin>();
  midShow.step = 5;
  objVelkin& leaving = Beside<objVelkin>();
  leaving.kill = true;

  SaveContainer zone(*GameContent());
  WriteZoneChunk(*zone.CreateChunk("DATA", true));
  auto fields = zone.Find("DATA")->Parse();
  ASSERT_TRUE(fields) << fields.error;
  for (const char* kind : {"objWizard", "objVelkin"})
    TheWorld().ForEach(FindKind(kind), [](Instance& npc) { DestroyInstance(npc, false); });
  Frames(1);
  ApplyZoneChunk(*fields);

  ASSERT_EQ(Count("objWizard"), 1);
  const auto* back = dynamic_cast<objWizard*>(TheWorld().Nth(FindKind("objWizard"), 0));
  EXPECT_EQ(back->quest, "star");
  EXPECT_EQ(back->state, "started");
  EXPECT_TRUE(back->hasSpoken);
  EXPECT_EQ(back->itemRequirement, (std::vector<int>{ToId(Item::StarFragment), 5}));
  // The jester that was leaving stays gone; the one saved mid-show starts its show again.
  ASSERT_EQ(Count("objVelkin"), 1);
  auto* jester = dynamic_cast<objVelkin*>(TheWorld().Nth(FindKind("objVelkin"), 0));
  EXPECT_EQ(jester->step, 0);
  EXPECT_TRUE(jester->UsableNow());

  objWizard& fresh = Beside<objWizard>();
  fresh.RestoreQuest("a quest of other content", true, "Give", {});
  EXPECT_EQ(fresh.quest, "rerudu");
  fresh.RestoreQuest("star", true, "a state of other content", {});
  EXPECT_EQ(fresh.quest, "rerudu");
  EXPECT_EQ(fresh.state, "Give");
}

// A person left in a quest its record does not know (a save of other content) is not talked to, and a
// talk asked of it takes nothing and says nothing.
TEST_F(NpcGame, APersonInAnUnknownQuestTakesNothing) {
  objGoblin& goblin = Beside<objGoblin>();
  goblin.quest = "a quest of other content";
  goblin.state = "started";
  goblin.itemRequirement = {ToId(Item::Bone), 100};
  GainItem(ToId(Item::Bone), 100);
  Frames(1);
  EXPECT_FALSE(goblin.usable);
  goblin.OnUse();
  EXPECT_EQ(ItemCount(ToId(Item::Bone)), 100);
  EXPECT_EQ(Count("objText"), 0);
  EXPECT_FALSE(goblin.CallbackWaiting());
}

TEST_F(NpcGame, TheStatuesKeepTheirTricks) {
  objEyeStatue& eye = Beside<objEyeStatue>();
  for (const double direction : {85.0, 95.0}) {
    Ref<objArrow> arrow = Create<objArrow>(eye.x, eye.y + 20);
    arrow->SetDirection(direction);
    eye.OnStruckBy(*arrow.Get());
    DestroyInstance(*arrow.Get(), false);
  }
  EXPECT_FALSE(eye.solved);
  Ref<objArrow> up = Create<objArrow>(eye.x, eye.y + 20);
  up->SetDirection(90);
  eye.OnStruckBy(*up.Get());
  EXPECT_TRUE(eye.solved);
  EXPECT_EQ(Count("objTreasureChest"), 1);

  objSleepingStatue& sleeper = Beside<objSleepingStatue>();
  sleeper.socket = ToId(Item::Crystal);
  Frames(2);
  EXPECT_FALSE(sleeper.solved);
  // Using it again gives the crystal back.
  sleeper.OnUse();
  EXPECT_EQ(sleeper.socket, kNoItem);
  sleeper.socket = ToId(Item::Rerudubloom);
  Frames(2);
  EXPECT_TRUE(sleeper.solved);
  EXPECT_FALSE(sleeper.usable);

  SaveContainer zone(*GameContent());
  WriteZoneChunk(*zone.CreateChunk("DATA", true));
  auto fields = zone.Find("DATA")->Parse();
  ASSERT_TRUE(fields) << fields.error;
  for (const char* kind : {"objEyeStatue", "objSleepingStatue"})
    TheWorld().ForEach(FindKind(kind), [](Instance& thing) { DestroyInstance(thing, false); });
  Frames(1);
  ApplyZoneChunk(*fields);
  EXPECT_TRUE(dynamic_cast<objEyeStatue*>(TheWorld().Nth(FindKind("objEyeStatue"), 0))->solved);
  const auto* woken = dynamic_cast<objSleepingStatue*>(TheWorld().Nth(FindKind("objSleepingStatue"), 0));
  EXPECT_TRUE(woken->solved);
  EXPECT_EQ(woken->socket, ToId(Item::Rerudubloom));
}

TEST_F(NpcGame, AnIceBoltFlyingUpOpensTheEyeStatue) {
  // A bolt of nobody's (a hexer's) counts as the player's would; only its heading matters.
  Ref<objEyeStatue> eye = Create<objEyeStatue>(Player().x + 80, Player().y);
  eye->antiCull = true;
  // Nothing of the island stands in the shots' way.
  TheWorld().ForEach(FindKind("parNatural"), [](Instance& thing) { DestroyInstance(thing, false); });
  const auto shoot = [&](double dx, double dy, double heading) {
    Ref<objIceBolt> bolt = Create<objIceBolt>(eye->x + dx, eye->y + dy);
    bolt->boltDirection = heading;
    Frames(40);
    EXPECT_FALSE(bolt.Get()) << "the bolt at " << heading << " degrees never reached the statue";
  };
  shoot(40, -4, 180);
  EXPECT_FALSE(eye->solved);
  shoot(0, 40, 90);
  EXPECT_TRUE(eye->solved);
  EXPECT_EQ(Count("objTreasureChest"), 1);
}

TEST_F(NpcGame, TheTraderTradesOnlyByNight) {
  TimeControl& clock = *TheTimeControl();
  const auto at = [&](LightState light, double fraction) {
    clock.lightState = static_cast<int>(light);
    clock.timer = clock.timerMax[static_cast<std::size_t>(light)] * fraction;
  };
  // Dawn still counts as night in its first half, and not after.
  at(LightState::Dawn, 0.25);
  objTrader& trader = Beside<objTrader>();
  const Ref<objTrader> kept(trader);
  Frames(10);
  ASSERT_TRUE(kept.Get());
  EXPECT_TRUE(trader.usableByPlayer);
  at(LightState::Dawn, 0.75);
  Frames(10);
  EXPECT_FALSE(kept.Get());
  // One that comes before the night has begun never trades, even once it has.
  at(LightState::Dusk, 0.25);
  objTrader& early = Beside<objTrader>();
  EXPECT_FALSE(early.usableByPlayer);
  at(LightState::Night, 0.5);
  Frames(1);
  EXPECT_FALSE(early.usableByPlayer);
}

TEST_F(NpcGame, TheDruidTreeOpensToAPlayerBelowItsTrunkOnly) {
  objDruidTree& tree = *Create<objDruidTree>(Player().x, Player().y - 40).Get();
  struct Case {
    double dx, dy;
    bool opens;
  };
  // The band below the trunk runs from 15 pixels left of the tree's foot to 25 right of it.
  for (const Case& c : {Case{0, 4, true}, Case{-14, 4, true}, Case{24, 4, true}, Case{-17, 4, false},
                        Case{27, 4, false}, Case{0, -4, false}, Case{0, 30, false}}) {
    Player().x = tree.x + c.dx;
    Player().y = tree.y + c.dy;
    Player().selectionData = {tree.Id(), objPlayer::kSelObject};
    for (int i = 0; i < 12; ++i) tree.OnStep();
    EXPECT_EQ(tree.Prompt() > 0, c.opens) << c.dx << ", " << c.dy;
  }
}

TEST_F(NpcGame, TheSlimePortalTakesItsOfferingOnce) {
  objSlimePortal& portal = Beside<objSlimePortal>();
  GainItem(ToId(Item::Jelly), 9998);
  Frames(1);
  EXPECT_FALSE(portal.usable);
  GainItem(ToId(Item::Jelly), 2);
  Frames(1);
  ASSERT_TRUE(portal.usable);
  portal.OnUse();
  EXPECT_TRUE(TheGame().slimeRitual);
  EXPECT_EQ(ItemCount(ToId(Item::Jelly)), 1);
  portal.OnUse();
  EXPECT_EQ(ItemCount(ToId(Item::Jelly)), 1);
}

TEST_F(NpcGame, TheBookcaseRestsFiveMinutesOfPlayAfterAScroll) {
  objBookcase& shelf = Beside<objBookcase>();
  ASSERT_TRUE(shelf.usable);
  const int drops = Count("parResource");
  shelf.OnUse();
  EXPECT_EQ(Count("parResource"), drops + 1);
  EXPECT_FALSE(shelf.usable);
  EXPECT_DOUBLE_EQ(TheGame().freeScrollTimer, 300 * 60);
  // The timer runs with play, but this bookcase stays used until it is made again.
  Frames(10);
  EXPECT_DOUBLE_EQ(TheGame().freeScrollTimer, 300 * 60 - 10);
  TheGame().freeScrollTimer = 0;
  shelf.OnUse();
  EXPECT_EQ(Count("parResource"), drops + 1);
  EXPECT_TRUE(Beside<objBookcase>().usable);
}

}  // namespace

#include <gtest/gtest.h>

#include <algorithm>

#include "content/content_registry.h"
#include "content/structure.h"
#include "crafting/crafting_menu.h"
#include "engine/graphics/sprite.h"
#include "input/logical_input.h"
#include "mods/chat_console.h"
#include "mods/mod_control.h"
#include "mods/mod_events.h"
#include "mods/mod_objects.h"
#include "mods/mod_scope.h"
#include "mods/objModEnemy.h"
#include "mods/objModStructure.h"
#include "player/objPlayer.h"
#include "resources/objRock.h"
#include "save/load/game_run.h"

namespace {

class ModStructure : public GameRun {};

// A structure that a mod defines stands as the generic mod structure: its first step takes the record's
// sprite and use, and the mods hear of it once, with its structure number.
TEST_F(ModStructure, TakesItsLookFromItsRecordAndIsAnnouncedOnce) {
  int structure = -1;
  {
    ModCallScope running("KaiBees");
    structure = StructureCreate(*GameContent(), {.name = "Hive", .sprite = "sprEmpty", .producer = true});
  }
  const StructureRecord* record = StructureGet(*GameContent(), structure);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->object, "objModStructure");
  EXPECT_EQ(record->source, "KaiBees");

  std::vector<double> announced;
  SetModEventListener([&](std::string_view name, const std::vector<ModEventValue>& values) {
    if (name == "OnStructureSpawn") announced.push_back(values[1].value);
  });
  auto hive = Create<objModStructure>(320, 320);
  hive->structure = structure;
  EXPECT_GT(hive->hp, 0);
  EXPECT_EQ(hive->hpMax, hive->hp);
  Frames(3);
  SetModEventListener({});
  EXPECT_EQ(announced, std::vector<double>{static_cast<double>(structure)});
  EXPECT_TRUE(hive->usable);
  EXPECT_EQ(hive->Sprite(), FindSprite("sprEmpty"));
  hive->OnUse();
  EXPECT_TRUE(TheWorld().Any(FindKind("uiCrafting"))) << "its crafting menu opens";
}

}  // namespace

namespace {

// A mod's enemy takes the numbers of the row it is given, and the mods hear of its spawn; an NPC of a
// mod keeps its number.
TEST_F(ModStructure, ModEnemiesTakeTheirRowAndModNPCsTheirNumber) {
  std::vector<std::string> heard;
  SetModEventListener(
      [&](std::string_view name, const std::vector<ModEventValue>&) { heard.emplace_back(name); });
  const double id = ModEnemySpawn(320, 320, 0, static_cast<int>(Enemy::Boar));
  SetModEventListener({});
  auto* boar = dynamic_cast<objModEnemy*>(TheWorld().Find(static_cast<int>(id)));
  ASSERT_NE(boar, nullptr);
  EXPECT_EQ(boar->enemy, static_cast<int>(Enemy::Boar));
  EXPECT_EQ(boar->hpMax, EnemyGet(Enemy::Boar).hp);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "OnMobSpawn"), 1);
  Frames(5);
  EXPECT_NE(TheWorld().Find(static_cast<int>(id)), nullptr);
  for (const double bad : {-1.0, 0.5, 1e300}) EXPECT_EQ(ModEnemySpawn(0, 0, 0, bad), -4) << bad;

  const double npc = ModNPCSpawn(200, 200, 0, 7);
  auto* person = dynamic_cast<objModNPC*>(TheWorld().Find(static_cast<int>(npc)));
  ASSERT_NE(person, nullptr);
  EXPECT_EQ(person->npc, 7);
}

}  // namespace

namespace {

// Tab completes item names for "/give": repeated Tabs go round the matches, Space keeps the match,
// any other key puts the typed prefix back.
TEST_F(ModStructure, TabCompletesItemNamesForGive) {
  script::ScriptConsole& console = TheChatConsole();
  auto step = [&](ConsoleStepKeys keys) { ChatConsoleStep(keys); };
  step({.openKey = true});
  step({.keys = {.typed = "/give IRON"}});
  step({.tabPressed = true});
  const std::string first = console.Input();
  EXPECT_TRUE(first.starts_with("/give iron")) << first;
  const std::vector<std::string> matches = TheChatCompletion().matches;
  ASSERT_GE(matches.size(), 2u);
  step({.tabPressed = true});
  EXPECT_EQ(console.Input(), "/give " + matches[1]);
  for (std::size_t i = 2; i <= matches.size(); ++i) step({.tabPressed = true});
  EXPECT_EQ(console.Input(), "/give " + matches[0]) << "the last match wraps to the first";
  step({.spacePressed = true, .otherKeyPressed = true});
  EXPECT_EQ(console.Input(), "/give " + matches[0] + " ");
  step({.keys = {.typed = "x"}});
  EXPECT_EQ(TheChatCompletion().index, -1);

  step({.keys = {.escapeReleased = true}});
  step({.openKey = true});
  step({.keys = {.typed = "/give zzz"}});
  step({.tabPressed = true});
  EXPECT_EQ(console.Input(), "/give zzz") << "no match keeps the prefix";
  EXPECT_EQ(TheChatCompletion().index, -1);
  step({.keys = {.typed = " more"}});
  step({.tabPressed = true});
  EXPECT_EQ(console.Input(), "/give zzz more") << "a second argument takes no completion";
}

// A step method assigned with its default switched off stops a rock's own step; a later one without
// the flag switches it on again.
TEST_F(ModStructure, AMethodDecidesWhetherAWorldObjectsOwnStepRuns) {
  auto rock = Create<objRock>(320, 320);
  const script::Value wrapper = TheModControl()->Interpreter().NewArray(
      {script::Value("wrapper"), script::Value("Tillwick"), script::Value("Trace")});
  InstanceAssignMethod(rock->Id(), "step", wrapper, false);
  EXPECT_FALSE(rock->runStepEvent);
  InstanceAssignMethod(rock->Id(), "Step", wrapper, true);
  EXPECT_TRUE(rock->runStepEvent);
  Frames(2);
  EXPECT_TRUE(rock->Exists());
}

// A rock that only a mod's interact method makes usable shows no prompt, but Interact pressed at it
// from close by runs the method and tells the mods.
TEST_F(ModStructure, AnInteractMethodAloneMakesAnObjectAnswerWithoutAPrompt) {
  objPlayer* player = LocalPlayer();
  ASSERT_NE(player, nullptr);
  auto rock = Create<objRock>(player->x + 20, player->y);
  ASSERT_FALSE(rock->usable);
  std::vector<double> used;
  SetModEventListener([&](std::string_view name, const std::vector<ModEventValue>& values) {
    if (name == "OnStructureInteract") used.push_back(values[2].value);
  });
  const auto pressAt = [&] {
    player->selectionData = {rock->Id(), objPlayer::kSelObject};
    player->canMove = true;
    Status(LogicalInput::Interact) = {InputState::Pressed, InputState::Idle};
    rock->OnStep();
    Status(LogicalInput::Interact) = {InputState::Idle, InputState::Idle};
  };
  pressAt();
  EXPECT_TRUE(used.empty()) << "without a method the rock is no use";
  const script::Value wrapper = TheModControl()->Interpreter().NewArray(
      {script::Value("wrapper"), script::Value("Tillwick"), script::Value("Trace")});
  InstanceAssignMethod(rock->Id(), "interact", wrapper, true);
  pressAt();
  SetModEventListener({});
  EXPECT_EQ(used, std::vector<double>{static_cast<double>(rock->Id())});
  EXPECT_EQ(rock->usePrompt[9], 0) << "no prompt shows";
}

}  // namespace

namespace {

// An HTTP or networking result that reaches the world controller reaches the mods with its map.
TEST_F(ModStructure, AsyncResultsReachTheModsWithTheirMap) {
  std::vector<std::pair<std::string, double>> heard;
  SetModEventListener([&](std::string_view name, const std::vector<ModEventValue>& values) {
    if (name.ends_with("Async") && values.size() == 1 && values[0].type == ModEventValue::Type::Map)
      heard.emplace_back(name, values[0].value);
  });
  TheWorld().PostAsync({.kind = AsyncKind::Http, .payload = ModAsyncResult{5}});
  TheWorld().PostAsync({.kind = AsyncKind::Networking, .payload = ModAsyncResult{6}});
  TheWorld().PostAsync({.kind = AsyncKind::Http, .payload = 12});
  Frames(1);
  SetModEventListener({});
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, double>>{{"OnHTTPAsync", 5}, {"OnNetworkAsync", 6}}));
}

}  // namespace

/*
 * Writes small mods into the data folder of a running game, compiles them through the mod
 * controller and checks both what their functions return and what they do to the world, the
 * spawns, the bindings and the texts. Load has to come before any Call: it writes the mod and
 * steps the game until the compile is over, and Call then runs one function and turns its outcome
 * into text. A mod's globals keep their values between calls, so many tests change something in
 * one call, run frames so the engine can act on it, and read it back in another.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item.h"
#include "content/npc.h"
#include "content/skill_ids.h"
#include "content/spawn_ids.h"
#include "content/structure.h"
#include "engine/input/input.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "mods/mod_control.h"
#include "mods/mod_objects.h"
#include "objects/creatures/parEnemy.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "resources/resource_spawn.h"
#include "save/load/game_run.h"
#include "world/dirt.h"
#include "world/floors.h"
#include "world/land_grid.h"
#include "world/world_control.h"

namespace {

// The mod API as a mod meets it: one mod in a running game, each case a function of its source whose
// result (or error) is compared.
class ApiFamilies : public GameRun {
 protected:
  // The mod controller outlives the game; the next test starts with no mod of this one.
  void TearDown() override {
    if (TheModControl()) TheModControl()->Shutdown();
    GameRun::TearDown();
  }
  std::filesystem::path ModFolder() { return folder_.Path() / "data" / "mods" / "probe"; }

  // Makes the probe the only mod in the load order and steps frames while the controller compiles.
  // The wait is capped at 200 frames, so a compile that never ends shows up as a failed count of
  // active mods, with the log printed, and does not hang the run.
  void Load(const std::string& source) {
    std::filesystem::create_directories(ModFolder());
    // Both files are written through temporary streams, which close at the end of their
    // statements, so the text is on disk before the recompile is asked for. The author and name
    // given here together form the \"TessProbe\" that cases below expect as the source of the
    // items and zones they create.
    std::ofstream(ModFolder() / "modConfig.json")
        << R"({"name": "Probe", "author": "Tess", "targetAPIVersion": "1.0.1", "dependencies": []})";
    std::ofstream(ModFolder() / "main.vexl") << source;
    ASSERT_TRUE(WriteLoadOrder({"mods/probe"}));
    TheModControl()->RequestRecompile();
    for (int i = 0; i < 200 && TheModControl()->Compiling(); ++i) Frames(1);
    ASSERT_EQ(TheModControl()->ActiveMods().size(), 1u) << Log();
  }
  // The function's result as text, or "error: " and the error's own words.
  std::string Call(const std::string& function) {
    script::Value result;
    // The log grows as calls fail, so its length before the call marks where this call's own lines
    // begin. Cutting there keeps the error of an earlier case from satisfying a later one.
    const std::size_t before = Log().size();
    const int status = TheModControl()->ModCall(*TheModControl()->ModAt(0), function, {}, &result);
    // Any status other than 3 counts as a failed call, and its result value is then ignored.
    if (status != 3) return "error: " + Log().substr(before);
    return script::ToText(result);
  }
  // Reads the file afresh each time, since the controller writes to it between calls; a log that
  // does not exist yet reads as an empty text.
  std::string Log() {
    std::ifstream in(folder_.Path() / "data" / "mods" / "log.txt");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

// The family only labels a failure. The body is pasted between the braces of a function, so it has
// to be whole statements and needs a return for its value to be compared.
struct Case {
  const char* family;
  const char* body;
  const char* expected;  // the result as text, or a part of the error
};

// All bodies are compiled as one mod, so a single one that does not compile fails them all at
// Load. The cases also share one game and run in table order: the spawn and zone cases expect the
// fixed ids 48 and 3, so a case that creates a spawn kind or a zone ahead of them would shift
// those numbers.
TEST_F(ApiFamilies, EachFamilyAnswersFromModCode) {
  // Some expected values take working out. String places count from 1, so deleting 3 characters of
  // \"hello\" from place 2 leaves \"ho\". Setting index 3 of a two-element array grows it to
  // length 4. The wrapping buffer holds 5 bytes, and a 2-byte number plus \"hi\" with its closing
  // zero fill it exactly, so the position is back at 0 and the reads start at the beginning
  // without a seek. Snapping x = 13 to a grid of 16 gives 16, the nearest line.
  const Case cases[] = {
      {"random", "return choose(7);", "7"},
      {"random", "random_set_seed(5); var a = irandom(1000); random_set_seed(5); return a == irandom(1000);",
       "true"},
      {"random", "return choose(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17);",
       "Argument count cannot exceed 16"},
      {"geometry",
       "return [point_in_rectangle(5, 5, 0, 0, 10, 10), rectangle_in_rectangle(0, 0, 4, 4, 2, 2, 10, 10), "
       "rectangle_in_circle(-1, -1, 1, 1, 0, 0, 10), point_in_triangle(9, 9, 0, 0, 4, 0, 0, 4)];",
       "[true, 2, 1, false]"},
      {"instances",
       "var a = instance_create_depth(100, 100, 0, objModEmpty); var n = instance_number(objModEmpty); "
       "instance_destroy(a); return [n >= 1, instance_exists(a), instance_find(objModEmpty, -1)];",
       "[true, false, -4]"},
      {"instances", "instance_destroy(ModControl.id); return 1;", "cannot be destroyed"},
      {"instances", "return instance_create_depth(0, 0, 0, 99999);", "no such object"},
      {"movement",
       "var a = instance_create_depth(13, 40, 0, objModEmpty); with (a) { move_snap(16, 16); } "
       "var x = a.x; instance_destroy(a); return x;",
       "16"},
      {"objects",
       "return [object_exists(objPlayer), object_get_name(objPlayer), object_is_ancestor(objPlayer, "
       "objPlayer)];",
       R"([true, "objPlayer", false])"},
      {"sprites", "return sprite_get_width(-1);", "no such sprite"},
      {"colours",
       "return [colour_get_red(make_colour_rgb(10, 20, 30)), colour_get_blue(merge_colour(0, 0xFF0000, 1))];",
       "[10, 255]"},
      {"drawing", "draw_primitive_end(); return 1;", "no primitive was begun"},
      {"drawing", "draw_sprite_part_ext(-1, 0, 0, 0, 4, 4, 0, 0, 2, 2, 0xFFFFFF, 1); return 1;",
       "no such sprite"},
      {"surfaces",
       "var s = surface_create(8, 8); var w = surface_get_width(s); surface_free(s); "
       "return [w, surface_exists(s)];",
       "[8, false]"},
      {"surfaces", "return surface_create(0, 5);", "1 to 8192"},
      {"values", "return [real(\"2.5\"), is_int32(3), is_int32(0.5), bool(0), int64(7.9)];",
       "[2.5, true, false, false, 7]"},
      {"strings",
       "return [string_delete(\"hello\", 2, 3), string_insert(\"XY\", \"abc\", 2), string_format(3.14159, 6, "
       "2), "
       "string_lettersdigits(\"a-1 b_2\"), string_byte_at(\"A\", 1), string_hash_to_newline(\"a#b\"), "
       "string_ord_at(\"a\u00e9\", 2), string_set_byte_at(\"abc\", 2, 65)];",
       "[\"ho\", \"aXYbc\", \"  3.14\", \"a1b2\", 65, \"a\nb\", 233, \"aAc\"]"},
      {"strings", "return string_set_byte_at(\"abc\", 4, 65);", "no byte at that place"},
      {"arrays",
       "var a = [1, 2]; array_set(a, 3, 9); return [array_length_1d(a), array_get(a, 3), "
       "array_equals([1, 2], [1, 2])];",
       "[4, 9, true]"},
      {"arrays", "return array_get([1], 5);", "index out of range"},
      {"buffers",
       "var b = buffer_create(5, buffer_wrap, 1); buffer_write(b, buffer_u16, 513); "
       "buffer_write(b, buffer_string, \"hi\"); var r = [buffer_tell(b), buffer_read(b, buffer_u16), "
       "buffer_read(b, buffer_string)]; buffer_delete(b); return r;",
       R"([0, 513, "hi"])"},
      {"buffers", "buffer_delete(77); return 1;", "no such buffer"},
      {"json", "var m = json_decode(\"{\\\"a\\\": 3}\"); return [m[\"a\"], json_decode(\"{oops\")];",
       "[3, -1]"},
      {"globals", "variable_global_set(\"probeSeen\", 4); return variable_global_get(\"probeSeen\");", "4"},
      {"game",
       "return [Item.Wood, Item.Count, Cosmetic.Count, BUFFS.BUFFCOUNT, Option.Weather, Input.Menu, "
       "NPC.Trader2, NPC.Druid, SAVE_MVC, VERSION];",
       R"([0, 319, 123, 21, 18, 19, 5, 15, "2.30", ""])"},
      {"game",
       "return [ItemGet(Item.Wood, ItemData.Name), ItemGet(99999, ItemData.Name), NPCGet(NPC.Miner, "
       "NPCData.Index)];",
       R"(["wood", undefined, 6])"},
      {"game",
       "var id = ItemCreate(undefined, \"glowcap\", \"A cap\", undefined, ItemType.Consumable, undefined, "
       "12, "
       "undefined, undefined, [[Item.Wood, 2]]); return [ItemGet(id, ItemData.Name), ItemGet(id, "
       "ItemData.Type), ItemGet(id, ItemData.Value), ItemGet(id, ItemData.Blueprint), ItemGet(id, "
       "ItemData.Source)];",
       R"(["glowcap", 1, 12, [[0, 2]], "TessProbe"])"},
      {"game", "return ItemCreate(Item.Wood, \"not mine\");", "belongs to the game"},
      {"game",
       "var n = NPCCreate(undefined, \"Bram\"); NPCQuestCreate(n, \"errand\"); NPCQuestAddState(n, "
       "\"errand\", "
       "\"start\", [\"Hi\"], undefined, [Item.Stone, 3], undefined); return NPCGet(n, NPCData.Quests);",
       R"(["errand"])"},
      {"game",
       "GainItem(Item.Stone, 3); var had = ItemCount(Item.Stone); RemoveItem(Item.Stone, 3); "
       "return [had >= 3, ItemCount(Item.Stone) == had - 3];",
       "[true, true]"},
      {"game", "GainItem(99999); return 1;", "no such item"},
      {"game",
       "var c = CosmeticCreate(undefined, \"halo of leaves\", CosmeticType.Head); "
       "return [c >= Cosmetic.Count, CosmeticGet(c, CosmeticData.Name), CosmeticGet(Cosmetic.Crown, "
       "CosmeticData.Type)];",
       R"([true, "halo of leaves", 0])"},
      {"game",
       "return [EnemyGet(Enemy.Boar, EnemyData.Index), EnemyGet(Enemy.Count, EnemyData.HP), "
       "LighthouseCalculate(-5000, -5000)];",
       "[2, undefined, 1]"},
      {"spawns",
       "var k = SpawnCreate(undefined, SpawnType.Enemy, Enemy.Boar, ScriptWrap(Weigh)); "
       "return [k, SpawnGet(k, SpawnData.Source), SpawnGet(k, SpawnData.Type), SpawnGet(k, SpawnData.ID), "
       "SpawnGet(Spawn.UraniumRock, SpawnData.ID) == objUraniumRock, SpawnGet(k + 1, SpawnData.ID), "
       "SpawnGet(Spawn.Tree, SpawnData.EligibleCheck)];",
       R"([48, "Tillwick", 1, 2, true, undefined, ["wrapper", "Tillwick", "EligibleCheckFirstParty"]])"},
      {"spawns", "SpawnEdit(999, SpawnData.ID, 1); return 1;", "no such spawn kind"},
      {"spawns", "return SpawnCreate(undefined, 7, objTree, ScriptWrap(Weigh));", "spawn types are"},
      {"zones",
       "var z = ZoneCreate(undefined, \"Mossy Cave\", ZoneType.Single, 320, 240, undefined, undefined, "
       "undefined); "
       "return [z, ZoneGet(z, ZoneData.Name), ZoneGet(z, ZoneData.SaveID), ZoneGet(z, ZoneData.Source), "
       "ZoneGet(z, ZoneData.Spawns), ZoneGet(z, ZoneData.TopTileset), ZoneGet(Zone.Main, ZoneData.Type), "
       "array_length(ZoneGet(Zone.Main, ZoneData.Spawns)), ZoneGet(Zone.Void, ZoneData.Spawns), "
       "ZoneGet(z + 1, ZoneData.Name), ZoneCurrent()];",
       R"([3, "mossy cave", "TessProbe.mossycave", "TessProbe", [], -4, 0, 48, [], undefined, 0])"},
      {"zones", "return ZoneCreate(Zone.Void, \"second void\", 1, 64, 64, 0, 1, 2);", "are the game's"},
      {"zones", "return ZoneCreate(undefined, \"tiles\", ZoneType.Single, 64, 64, 99, 1, 2);",
       "no tileset 99"},
      {"zones", "ZoneGoTo(77); return 1;", "no such zone"},
      // A command's argument names may be left undefined; a method's run-default flag, once given, may not.
      {"mod system", "CommandCreate(\"wave\", 0, ScriptWrap(Weigh), \"who\", undefined); return 1;", "1"},
      {"mod system",
       "InstanceAssignMethod(ModObjectSpawn(0, 0, 0), \"step\", ScriptWrap(Weigh), undefined); return 1;",
       "argument 3: Expected a number"},
      {"effects",
       "var a = instance_create_depth(0, 0, 0, objModEmpty); DustEntityToggle(a, true); "
       "with (a) { DustEntityAdd(self.x, self.y); } var on = a.dustEnabled; instance_destroy(a); "
       "DustEntityToggle(ModControl.id, true); return on;",
       "true"},
  };
  // Weigh stands outside the cases because several of them wrap it as a callback for a spawn kind,
  // a command or a method.
  std::string source = "function Main() {}\nfunction WispStart(inst) { InstanceAddVariable(inst, \"wisp\"); "
                       "inst.wisp = true; }\nfunction Weigh() { return 2; }\n";
  // A case's function is named by its place in the table, and the loop that calls them counts the
  // same way, so cases can be added or moved without renaming anything.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    source += "function Case" + std::to_string(i) + "() { " + cases[i].body + " }\n";
  Load(source);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string got = Call("Case" + std::to_string(i));
    const std::string expected = cases[i].expected;
    // The outcome picks the comparison. An error only has to contain the expected words, because
    // the log puts more text around them, while a result must match in full. A case that should
    // fail but does not is still caught: draw_primitive_end followed by return 1 would give \"1\",
    // which is not \"no primitive was begun\".
    if (got.starts_with("error: "))
      EXPECT_NE(got.find(expected), std::string::npos) << cases[i].family << ": " << cases[i].body << "\n"
                                                       << got;
    else
      EXPECT_EQ(got, expected) << cases[i].family << ": " << cases[i].body;
  }
  // The effects case ends by toggling dust on the controller itself. That refusal does not stop
  // the function, which still returns true, so the log is the only place where it can be seen.
  EXPECT_NE(Log().find("DustEntityToggle can only be used on instances of objModEmpty!"), std::string::npos);
}

// A mod changes the dust it adds by the record's slot numbers: its fade and colour take effect in the
// next step, the record reports how it moved on, and a record cut short is dropped.
TEST_F(ApiFamilies, AModChangesItsDustByTheSlotNumbers) {
  // Make keeps the record in a global, so that Read and Cut work on the same one after the engine
  // has stepped it. Slot 10 is the fade taken off per step, slot 9 the colour, whose lowest byte
  // is red, so 255 reads back as pure red, and slot 11 is the alpha that Read asks for.
  Load("global maker = undefined;\nglobal mote = undefined;\nfunction Main() {}\n"
       "function Make() { maker = instance_create_depth(100, 100, 0, objModEmpty); "
       "DustEntityToggle(maker, true); with (maker) { mote = DustEntityAdd(self.x, self.y); } "
       "mote[10] = 0.25; mote[9] = 255; mote[2] = 0; return array_length(mote); }\n"
       "function Read(slot) { return mote[slot]; }\n"
       "function Cut() { array_pop(mote); return 1; }\n");
  EXPECT_EQ(Call("Make"), "15");
  const objModEmpty* maker = nullptr;
  TheWorld().ForEach<objModEmpty>([&](objModEmpty& made) { maker = &made; });
  ASSERT_NE(maker, nullptr);
  // Exactly one frame, because the fade applies at each step: a full alpha of 1 less 0.25 gives
  // the 0.75 checked below, and a second frame would take off more.
  Frames(1);
  ASSERT_EQ(maker->dustParticles.size(), 1u);
  EXPECT_EQ(maker->dustParticles[0].color, (Color{255, 0, 0}));
  EXPECT_DOUBLE_EQ(maker->dustParticles[0].alpha, 0.75);
  script::Value alpha;
  const script::Value slot[] = {script::Value(11)};
  // Goes to the controller directly, because Call passes no arguments and hands back text, while
  // this needs a slot number going in and a number to compare coming out.
  ASSERT_EQ(TheModControl()->ModCall(*TheModControl()->ModAt(0), "Read", slot, &alpha), 3);
  EXPECT_DOUBLE_EQ(alpha.Number(), 0.75) << "the mod reads the record as it stands after the step";
  // Popping one entry leaves 14 of the 15 slots. The engine notices at its next step, so a frame
  // has to run before the particle list is empty.
  EXPECT_EQ(Call("Cut"), "1");
  Frames(1);
  EXPECT_TRUE(maker->dustParticles.empty());
}

// A mod's kinds are weighed by the mod's own rule and placed as what they are: an enemy kind brings a mod
// enemy of the mod's row.
TEST_F(ApiFamilies, AModsSpawnKindsAreWeighedByItsRuleAndPlacedAsTheirType) {
  // The weight is a global and not a constant, so Stop can change the answer of a rule that has
  // already been registered with both kinds.
  Load("global weight = 3;\nglobal wisp = -1;\nglobal wispKind = -1;\nglobal rockKind = -1;\n"
       "function Main() {\n"
       "  wisp = EnemyCreate(undefined, \"moss wisp\");\n"
       "  wispKind = SpawnCreate(undefined, SpawnType.Enemy, wisp, ScriptWrap(Weigh));\n"
       "  rockKind = SpawnCreate(undefined, SpawnType.Object, objRock, ScriptWrap(Weigh));\n"
       "}\n"
       "function Weigh() { return weight; }\n"
       "function Kinds() { return [wispKind, rockKind, wisp]; }\n"
       "function Stop() { weight = -2; }\n");
  // New kinds are numbered after the game's own. The two spawn kinds take 48 and 49 in the order
  // Main creates them, and the enemy takes 20, the value of Enemy.Count.
  ASSERT_EQ(Call("Kinds"), "[48, 49, 20]");
  SpawnFacts facts;
  // A list of one kind takes the chance out of the draw: it gives that kind while its weight is
  // above zero, and nothing at all once it is not.
  const std::vector<int> list = {48};
  EXPECT_EQ(GetRandomSpawn(list, facts), 48);
  EXPECT_EQ(SpawnWeight(49, facts), 3);
  // A kind of the game keeps its own rule whatever a mod gave it.
  EXPECT_EQ(SpawnWeight(static_cast<int>(Spawn::Trader), facts), 0);

  const objPlayer* player = LocalPlayer();
  ASSERT_NE(player, nullptr);
  SpawnGround ground = CurrentSpawnGround();
  // Rounds the player's place down to the 16-pixel grid and moves three cells right and down, so
  // the spawn gets a whole cell away from the player. A player at x = 100 gives 96 + 48 = 144.
  const double cellX = std::floor(player->x / 16) * 16 + 48, cellY = std::floor(player->y / 16) * 16 + 48;
  const KindId enemy = FindKind("objModEnemy");
  const int before = TheWorld().Count(enemy);
  ASSERT_TRUE(ResourceSpawnSingle(ground, 48, SpawnCell{cellX, cellY}, false));
  EXPECT_EQ(TheWorld().Count(enemy), before + 1);
  bool found = false;
  TheWorld().ForEach(enemy, [&](Instance& made) {
    // The enemy stands in the middle of its cell, 8 pixels from the corner. Checking its row as
    // well tells the mod's own wisp from a mod enemy of any other row.
    found = found || (made.x == cellX + 8 && dynamic_cast<parEnemy&>(made).enemy == 20);
  });
  EXPECT_TRUE(found);

  // Stop sets the weight to -2. A negative weight counts as 0, so kind 49 weighs nothing and the
  // draw from the single-kind list comes back empty.
  Call("Stop");
  EXPECT_EQ(GetRandomSpawn(list, facts), std::nullopt);
  EXPECT_EQ(SpawnWeight(49, facts), 0);
}

// On the island a respawn keeps off floors and tilled soil. A mod's snapshot is the one its placements
// use, so one taken without floors lets a flower stand on a laid floor.
TEST_F(ApiFamilies, FloorsAndSoilKeepSpawnsAwayUnlessAModsSnapshotLeavesFloorsOut) {
  const objPlayer* player = LocalPlayer();
  ASSERT_NE(player, nullptr);
  const double cellX = std::floor(player->x / 16) * 16 + 48, cellY = std::floor(player->y / 16) * 16 + 48;
  // The floor lies at the centre of the chosen cell and the soil at the centre of the next one to
  // the right, since 24 is 16 + 8. Each refusal below therefore has one cause of its own.
  CreateTile(cellX + 8, cellY + 8, static_cast<int>(FloorKind::Stone));
  CreateDirt(cellX + 24, cellY + 8, false);
  // Taken after the floor and the soil are laid, so that the snapshot has both of them in it.
  SpawnGround ground = CurrentSpawnGround();
  const int flower = static_cast<int>(Spawn::Flower);
  EXPECT_FALSE(ResourceSpawnSingle(ground, flower, SpawnCell{cellX, cellY}, false)) << "a floor";
  EXPECT_FALSE(ResourceSpawnSingle(ground, flower, SpawnCell{cellX + 16, cellY}, false)) << "soil";

  // The cell is written into the mod's source as numbers, because Call cannot pass arguments. The
  // coordinates are whole, so the six decimals that to_string prints lose nothing. The snapshot
  // stays in a global between Take and Put, and the false given to ResourceSnapshot is what leaves
  // the floors out.
  Load(
      "global snap = -1;\nfunction Main() {}\nfunction Take() { snap = ResourceSnapshot(false); return 1; }\n"
      "function Put() { ResourceSpawn(snap, Spawn.Flower, [" +
      std::to_string(cellX) + ", " + std::to_string(cellY) + "], false); return 1; }\n");
  const KindId flowers = FindKind("objFlower");
  const int before = TheWorld().Count(flowers);
  ASSERT_EQ(Call("Take"), "1");
  ASSERT_EQ(Call("Put"), "1");
  // This is the very cell that refused a flower above, with the floor still on it, so the one
  // extra flower is owed to the mod's snapshot.
  EXPECT_EQ(TheWorld().Count(flowers), before + 1);
}

// A mod rebinds as the rebind menu does, stick directions and an emptied slot included; a code that no
// key, button or stick has is refused and leaves the bindings alone.
TEST_F(ApiFamilies, AModRebindsByAnyDevicesCodeAndNoOther) {
  // The codes are the ones the engine's tables hold: a stick pushed up is the negated code of its
  // vertical axis, and -4 is the value of an unbound slot. Empty clears slot 1 before slot 0, so
  // the input is left with no key at all.
  Load("function Main() {}\n"
       "function StickUp() { InputReassign(Input.Interact, 0, -32786, \"gamepad\"); }\n"
       "function Empty() { InputReassign(Input.Y, 1, -4, \"keyboard\"); InputReassign(Input.Y, 0, -4, "
       "\"keyboard\"); }\n"
       "function Nonsense() { InputReassign(Input.Interact, 0, 99999, \"keyboard\"); return 1; }\n"
       "function PastTheEnd() { InputReassign(Input.Count, 0, 70, \"keyboard\"); return 1; }\n"
       "function ThirdSlot() { InputReassign(Input.Up, 2, 70, \"keyboard\"); return 1; }\n"
       "function AskBelow() { return InputCheckDown(-1); }\n"
       "function AskMenu() { return InputCheckPressed(Input.Menu); }\n");
  Call("StickUp");
  // A reference to the live tables, so every check below sees the bindings as the latest call left
  // them.
  const InputGlobals& input = GameInput();
  const int interact = static_cast<int>(LogicalInput::Interact);
  const int up = static_cast<int>(LogicalInput::Up);
  EXPECT_EQ(input.gamepadInputs[interact][0], -pad::kLeftStickY);
  EXPECT_EQ(input.gamepadInputs[up][1], pad::kFace1);  // the displaced code moved over
  Call("Empty");
  EXPECT_EQ(input.keyboardInputs[static_cast<int>(LogicalInput::Y)][0], kUnbound);
  // A copy, unlike the reference above: the refused calls that follow are measured against it, and
  // a single changed slot in any row would show.
  const BindingTable before = input.keyboardInputs;
  EXPECT_NE(Call("Nonsense").find("no key, button or stick has the code 99999"), std::string::npos);
  // Inputs and slots that are no row of the tables are refused before they reach them.
  EXPECT_NE(Call("PastTheEnd").find("no such input 20"), std::string::npos);
  EXPECT_NE(Call("ThirdSlot").find("binding slots are 0 and 1"), std::string::npos);
  EXPECT_NE(Call("AskBelow").find("no such input -1"), std::string::npos);
  // A valid input beside the refused -1: it is answered with a plain false, as nothing is pressed,
  // and not with an error.
  EXPECT_EQ(Call("AskMenu"), "false");
  EXPECT_EQ(input.keyboardInputs, before);
  EXPECT_EQ(input.gamepadInputs[up][1], pad::kFace1);
}

// A mod's text file merges its texts and passes by what is not a text; a file that is missing, not an
// object or outside the mod's folder merges nothing and answers false, and the mod goes on.
TEST_F(ApiFamilies, AModsTextFileMergesOnlyItsTextsAndOnlyFromItsFolder) {
  std::filesystem::create_directories(ModFolder());
  // One entry is a text and one a number, so a single file shows both the merging and the passing
  // by.
  std::ofstream(ModFolder() / "texts.json") << R"({"probeHello": "Hello*there", "probeCount": 3})";
  std::ofstream(ModFolder() / "list.json") << R"(["probeHello"])";
  std::filesystem::create_directories(ModFolder().parent_path() / "other");
  // This file does exist and holds a proper text, so the false that Climb gets comes from the path
  // leaving the mod's folder and not from a missing file.
  std::ofstream(ModFolder().parent_path() / "other" / "texts.json") << R"({"probeOther": "Stolen"})";
  Load("function Main() {}\n"
       "function Merge(file) { return LocalizationMerge(\"english\", file); }\n"
       "function Texts() { return Merge(\"texts.json\"); }\n"
       "function Missing() { return Merge(\"nothing.json\"); }\n"
       "function List() { return Merge(\"list.json\"); }\n"
       "function Climb() { return Merge(\"../other/texts.json\"); }\n"
       "function Read() { return [Localize(\"probeHello\"), Localize(\"probeCount\"), "
       "Localize(\"probeOther\")]; }\n");
  // The refused files go first, so whatever they might have merged would still show in the Read at
  // the end.
  for (const char* refused : {"Missing", "List", "Climb"}) EXPECT_EQ(Call(refused), "false") << refused;
  EXPECT_EQ(Call("Texts"), "true");
  // The star in the file comes back as a line break. The number and the other folder's text have
  // no entry, and Localize answers an empty text for each.
  EXPECT_EQ(Call("Read"), "[\"Hello\nthere\", \"\", \"\"]");
}

// The enumerations carry the game's own numbers: the closing member of each equals the game's count.
TEST_F(ApiFamilies, EnumerationsCountAsTheGamesOwnTables) {
  // All the counts come back as one array and are compared as one text, so the order here and in
  // the expected string below must stay the same; a new enumeration has to be added at the same
  // place in both.
  Load("function Main() {}\n"
       "function Counts() { return [Item.Count, ItemData.Count, Structure.Count, StructureData.Count, "
       "Gear.Count, "
       "GearData.Count, NPC.Count, NPCData.Count, Skill.Count, Biome.Count, Input.Count, BUFFS.BUFFCOUNT, "
       "Spawn.Count, Enemy.Count, ModData.Count]; }\n");
  const std::string expected =
      "[" + std::to_string(ToId(Item::Count)) + ", " + std::to_string(static_cast<int>(ItemData::Count)) +
      ", " + std::to_string(ToId(Structure::Count)) + ", " +
      std::to_string(static_cast<int>(StructureData::Count)) + ", " +
      std::to_string(static_cast<int>(Gear::Count)) + ", " +
      std::to_string(static_cast<int>(GearData::Count)) + ", " +
      std::to_string(static_cast<int>(NPC::Count)) + ", " + std::to_string(static_cast<int>(NPCData::Count)) +
      ", " + std::to_string(static_cast<int>(Skill::Count)) + ", " +
      std::to_string(static_cast<int>(Biome::Count)) + ", " + std::to_string(kInputCount) + ", " +
      std::to_string(static_cast<int>(Buff::Count)) + ", " + std::to_string(static_cast<int>(Spawn::Count)) +
      ", 20, " + std::to_string(static_cast<int>(ModData::Count)) + "]";
  EXPECT_EQ(Call("Counts"), expected);
}

// Two mods' worth of networking in one: a TCP server and a client on loopback meet, the client's packet
// arrives whole at the server, and a request to a closed port fails; all as asynchronous events.
TEST_F(ApiFamilies, SocketsAndRequestsAnswerThroughTheirEvents) {
  // Start tries up to 40 ports and stops at the first one the server can open, so a port already
  // in use does not fail the test. The connection completes later, which is why the packet is sent
  // from its event and not from Start. The length sent is the write position, 6 bytes for
  // \"hello\" and its closing zero. Data events on the client's own socket are left out, so heard
  // can only be filled from the server's side.
  Load(R"(
global server = -1;
global client = -1;
global heard = "";
global connected = false;
global httpStatus = 0;
function Main() {}
function Start() {
  for (var port = 47311; port < 47351 && server < 0; port++) {
    server = network_create_server(network_socket_tcp, port, 4);
    if (server >= 0) {
      client = network_create_socket(network_socket_tcp);
      network_connect(client, "127.0.0.1", port);
    }
  }
  http_get("http://127.0.0.1:1/");
  return server >= 0;
}
function OnNetworkAsync(result) {
  var type = result["type"];
  if (type == network_type_non_blocking_connect && result["succeeded"]) {
    var b = buffer_create(16, buffer_grow, 1);
    buffer_write(b, buffer_string, "hello");
    network_send_packet(client, b, buffer_tell(b));
    buffer_delete(b);
  }
  if (type == network_type_connect) connected = true;
  if (type == network_type_data && result["id"] != client) heard = buffer_read(result["buffer"], buffer_string);
}
function OnHTTPAsync(result) { httpStatus = result["status"]; }
function Heard() { return [connected, heard, httpStatus]; }
)");
  ASSERT_EQ(Call("Start"), "true");
  // The events arrive after an unknown number of frames, so the state is polled for up to 120 of
  // them and the loop ends as soon as all three answers are in. The check after it then prints the
  // last state if one never came. The status of -1 is that of the request which found nothing
  // listening.
  for (int i = 0; i < 120 && Call("Heard") != R"([true, "hello", -1])"; ++i) Frames(1);
  EXPECT_EQ(Call("Heard"), R"([true, "hello", -1])");
}

// A text prompt shows over the game, and the player's answer comes back to the mod that asked.
TEST_F(ApiFamilies, APromptsAnswerReachesTheModThatAsked) {
  // The call returns at once with an id, and the answer comes later through OnDialogAsync, which
  // stores it in a global where Answer can read it.
  Load(R"(
global answer = "";
function Main() {}
function Ask() { return get_string_async("Name the beacon", "Lumen"); }
function OnDialogAsync(result) { answer = [result["status"], result["result"]]; }
function Answer() { return answer; }
)");
  ASSERT_NE(Call("Ask"), "-1");
  Input* devices = WorldDevices();
  ASSERT_NE(devices, nullptr);
  EXPECT_TRUE(devices->PromptQueue().Active());
  // Enter with nothing typed accepts the prompt's default text, so \"Lumen\" is the expected
  // answer. Closing the prompt does not call the mod by itself here; the frames that follow give
  // the event time to be delivered.
  devices->PromptQueue().Update({.enter = true, .guiWidth = 640, .guiHeight = 360});
  Frames(3);
  EXPECT_EQ(Call("Answer"), R"([true, "Lumen"])");
}

}  // namespace

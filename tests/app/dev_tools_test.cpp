/*
 * Checks the developer tools: enumeration names, the content report, the language file generator,
 * the frame rate lines, the controller's scan and the chat line. The tests on the DevTools fixture
 * build a fresh content registry and a temporary data folder, so a test may edit records and write
 * files without touching the next one. Report tests split the text into lines and read an item's
 * entry by line index, which ties them to the report's layout. The scan and chat tests use the
 * shared world and the renderer instead, and skip where assets or a GL context are missing.
 */
#include "app/dev_tools.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/game_host.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/item.h"
#include "content/item_table.h"
#include "content/shipped_english.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/world.h"
#include "engine/script/interpreter.h"
#include "mods/api/mod_api_tables.h"

namespace {

// Has no behaviour of its own, so what a scan finds depends on positions, sprites and masks alone.
class tstScanTarget : public Instance {};
TILLWICK_KIND(tstScanTarget, {});

// A newline at the very end adds no empty line, but empty lines in between are kept, and Entry
// relies on them to find where an item ends.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// The lines of one item's entry in the report, from its name to the empty line after it.
std::vector<std::string> Entry(const std::string& report, const std::string& name) {
  const std::vector<std::string> lines = Lines(report);
  // Whole lines are compared, so an indented mention such as "    - name (10)" in another item's
  // recipe does not match.
  const auto start = std::ranges::find(lines, name);
  // An unknown name gives an empty list, which the size assertions in the tests catch before any
  // line is indexed.
  if (start == lines.end()) return {};
  return {start, std::find(start, lines.end(), std::string())};
}

// Binary mode keeps the line ends as they are, so that files compare byte for byte. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The game's content under the shipped English texts, and the enumerations as the mod system names them.
class DevTools : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure here ends the setup, and the test body is not run; TearDown still is.
    ASSERT_TRUE(OpenShippedEnglish(data_.Path()));
    BuildItems(registry_);
    BuildGearCategories(registry_);
    BuildStructures(registry_);
    BuildCosmetics(registry_);
    SetGameContent(&registry_);
    ModConstantInit(enums_);
  }
  // The game content points at a member of this fixture, so it is cleared before the registry is
  // destroyed.
  void TearDown() override { SetGameContent(nullptr); }

  TempFolder data_;
  ContentRegistry registry_;
  script::Interpreter enums_;
};

}  // namespace

TEST_F(DevTools, AsEnumNamesTheMemberOfAValueAndOwnsUpToAnUnknownOne) {
  struct Case {
    const char* enumeration;
    double value;
    bool withPrefix;
    const char* expected;
  };
  // Value 9 has no member in ItemType, and the answer then carries the enumeration's name with or
  // without the prefix flag, so that the bare number can still be traced. An unknown enumeration
  // reads the same way.
  for (const Case& c :
       {Case{"ItemType", 2, false, "Gear"}, Case{"ItemType", 2, true, "ItemType.Gear"},
        Case{"ItemType", 9, false, "ItemType.undefined (9)"},
        Case{"ItemType", 9, true, "ItemType.undefined (9)"}, Case{"Structure", 81, false, "NuclearFurnace"},
        Case{"NoSuchEnum", 1, false, "NoSuchEnum.undefined (1)"}}) {
    EXPECT_EQ(AsEnum(&enums_, c.enumeration, c.value, c.withPrefix), c.expected)
        << c.enumeration << " " << c.value;
  }
  EXPECT_EQ(AsEnum(nullptr, "ItemType", 2), "ItemType.undefined (2)") << "no mod system, no enumerations";
}

TEST_F(DevTools, TheReportTellsAnItemsFieldsRecipeAndUses) {
  const std::string report = InfoReport(registry_, &enums_);
  const std::vector<std::string> lines = Lines(report);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "> Items");
  EXPECT_NE(std::ranges::find(lines, "> Feats"), lines.end());
  EXPECT_NE(std::ranges::find(lines, "> Enemies"), lines.end());
  EXPECT_EQ(lines.back(), "    - Skull Chests (4)") << "no empty line after the enemy";

  // Nuclear gear names the physics skill; uranium, a plain material, lists the recipes that use it.
  const std::vector<std::string> pickaxe =
      Entry(report, ItemGet(registry_, ToId(Item::NuclearPickaxe))->name);
  // Lines of an entry, counted from 0: the name, a rule of dashes, then type at 3, value at 4,
  // damage at 5, skill at 6, the ingredients from 9. The uses follow the ingredients, so their
  // index depends on the recipe's length.
  ASSERT_GE(pickaxe.size(), 11u);
  EXPECT_EQ(pickaxe[1], std::string(16, '-'));
  EXPECT_EQ(pickaxe[3], "- Type: Gear (Sub: Nuclear)");
  EXPECT_EQ(pickaxe[6], "- Skill: Physics");
  EXPECT_EQ(pickaxe[9], "    - " + ItemGet(registry_, ToId(Item::NuclearMachinery))->name + " (10)");
  const std::vector<std::string> uranium = Entry(report, ItemGet(registry_, ToId(Item::Uranium))->name);
  ASSERT_GE(uranium.size(), 12u);
  EXPECT_EQ(uranium[3], "- Type: Material (Sub: None)");
  EXPECT_EQ(uranium[6], "- Skill: N/A");
  EXPECT_EQ(uranium[10], "- Used In:");
  // The number in brackets is the amount the recipe takes: a nuclear pickaxe needs 50 uranium.
  EXPECT_EQ(uranium[11], "    - " + ItemGet(registry_, ToId(Item::NuclearPickaxe))->name + " (50)");
}

TEST_F(DevTools, TheReportShowsNoValueOfOneNoRecipeAndNoUsesForGear) {
  const int pickaxe = ToId(Item::NuclearPickaxe);
  // A reference into the fixture's own registry, so the edits below show up in the report and are
  // gone with this test.
  ItemRecord& record = *ItemEdit(registry_, pickaxe);
  // A value of 1 and a damage of 0.5 both have to print as N/A.
  record.value = 1;
  record.damage = 0.5;
  // Item 0 stands for no ingredient: a recipe of one such entry prints N/A under the ingredients.
  record.blueprint = {{0, 1}};
  // A gear item named in a recipe still shows no uses.
  ItemEdit(registry_, ToId(Item::NuclearSword))->blueprint = {{pickaxe, 2}};
  const std::vector<std::string> entry = Entry(InfoReport(registry_, &enums_), record.name);
  ASSERT_GE(entry.size(), 12u);
  EXPECT_EQ(entry[4], "- Value: N/A");
  EXPECT_EQ(entry[5], "- Damage: N/A");
  EXPECT_EQ(entry[8], "- Ingredients:");
  EXPECT_EQ(entry[9], "    - N/A");
  EXPECT_EQ(entry[10], "- Used In:");
  EXPECT_EQ(entry[11], "    - N/A");
}

TEST_F(DevTools, GetInfoStartsAFreshFolderEachRunAndKeepsItsFilesInTheDataFolder) {
  // A leftover under another name than info.txt shows that the folder is emptied, not merely
  // written over.
  ASSERT_TRUE(FileWriteText("assets/stale.txt", "from before"));
  GetInfo();
  EXPECT_FALSE(std::filesystem::exists(data_.Path() / "assets" / "stale.txt"));
  const std::string report = ReadFile(data_.Path() / "assets" / "info.txt");
  // GetInfo is not given the fixture's interpreter, so the expected text is made with nullptr as
  // well.
  EXPECT_EQ(report, InfoReport(registry_, nullptr)) << "without the mod system the types read undefined";
  // The second run must give the same text, which it would not if the report were appended to the
  // old one.
  GetInfo();
  EXPECT_EQ(ReadFile(data_.Path() / "assets" / "info.txt"), report);
}

TEST_F(DevTools, PlaceholderLinesGoAfterTheirFamilyInAscendingOrder) {
  // Each entry keeps its own newline, and the last has none, as GenerateLanguageLines takes and
  // returns lines whole.
  const std::vector<std::string> file{"{\n",
                                      "  \"itemName1\": \"a\",\n",
                                      "  \"structureName81\": \"b\",\n",
                                      "  \"structureDesc81\": \"c\",\n",
                                      "  \"other\": \"d\"\n",
                                      "}"};
  const auto name = [this](int index) { return EnumMemberWords(AsEnum(&enums_, "Structure", index)); };
  // The end index is not included. Of 81 to 84, number 81 is already known, 82 and 83 are added,
  // and 84 is turned down by the test given last. The second family has no such test, but no line
  // in the file to go after either.
  std::vector<LanguageFamily> families{{"structureName", 81, 85, name, [](int index) { return index != 84; }},
                                       {"missingFamily", 0, 3, name, {}}};
  const std::vector<std::string> known{"itemName1", "structureName81", "structureDesc81", "other"};
  const std::vector<std::string> out = GenerateLanguageLines(file, families, known);
  ASSERT_EQ(out.size(), file.size() + 2) << "neither a hole nor a family without a line in the file adds";
  // The new lines stand right after structureName81 at index 2, and structureDesc81 moves from
  // index 3 to 5.
  EXPECT_EQ(out[3],
            "  \"structureName82\": \"" + EnumMemberWords(AsEnum(&enums_, "Structure", 82)) + "\",\n");
  EXPECT_EQ(out[4],
            "  \"structureName83\": \"" + EnumMemberWords(AsEnum(&enums_, "Structure", 83)) + "\",\n");
  EXPECT_EQ(out[5], file[3]);

  std::vector<std::string> all = known;
  all.insert(all.end(), {"structureName82", "structureName83"});
  EXPECT_EQ(GenerateLanguageLines(file, families, all), file) << "nothing missing: the file line for line";
  EXPECT_EQ(EnumMemberWords("NuclearFurnace"), "nuclear furnace");
  // Capitals become small letters, with a space before each capital inside the word: only B in
  // "ABC" gets one.
  EXPECT_EQ(EnumMemberWords("ABC"), "a bc") << "no space before the first or the last letter";
}

TEST_F(DevTools, GenerateLanguageWritesTheShippedFileWhenNoKeyIsMissing) {
  GenerateLanguage();
  const std::string shipped =
      ReadFile(std::filesystem::path(TILLWICK_SOURCE_DIR) / "assets/local/english.json");
  const std::string written = ReadFile(data_.Path() / "english_new.json");
  // A missing file reads as empty, so this tells "not written" apart from "written differently"
  // below.
  ASSERT_FALSE(written.empty());
  // The shipped texts have every late structure and item key, so the copy is exact.
  EXPECT_EQ(written, shipped);
}

TEST(DevToolsFps, TheRateIsToldEveryFiveSecondsOfFrames) {
  std::vector<double> history;
  int reports = 0;
  for (int call = 1; call <= 600; ++call) {
    // Each window of 300 calls has one odd rate. In the first it is 30, so the average is (299 *
    // 60 + 30) / 300 = 59.90; in the second it is 240, which must show as the new maximum.
    const std::vector<std::string> lines = FPSUpdate(history, call == 150 ? 30 : call == 450 ? 240 : 60);
    if (lines.empty()) continue;
    ++reports;
    EXPECT_TRUE(call == 300 || call == 600) << call;
    if (call == 300) {
      EXPECT_EQ(lines, (std::vector<std::string>{"Average FPS: 59.90", "Max FPS: 60", "Min FPS: 30"}));
    } else {
      EXPECT_EQ(lines[1], "Max FPS: 240");
    }
    // The history belongs to the caller, and a report empties it, so the next window starts from
    // nothing.
    EXPECT_TRUE(history.empty());
  }
  EXPECT_EQ(reports, 2);
}

TEST(DevToolsScan, TheProbeFindsWhatLiesTowardTheTargetAndLeavesMaskAndRotation) {
  // The world is shared by the tests, so it is emptied before and after; an instance left standing
  // could be found by a scan.
  ResetWorld();
  const std::filesystem::path assets = FindAssetsFolder();
  if (assets.empty() || !LoadSpriteBank(assets.string())) GTEST_SKIP() << "no baked assets beside the tests";
  SpriteInfo square;
  square.name = "tstScanSquare";
  square.width = square.height = 8;
  square.frames.assign(1, SpriteFrame{.width = 8, .height = 8});
  // The box's edges are included: 0 to 7 covers all 8 pixels.
  square.box = {0, 0, 7, 7};
  const SpriteId block = AddSprite(square);
  World& world = TheWorld();
  Instance& caller = *world.Create(KindOf<tstScanTarget>(), 100, 100);
  caller.SetSprite(block);
  const SpriteId ownMask = block;
  // The mask override and an angle other than 0 are set so that the checks at the end can tell a
  // scan that puts them back from one that resets them.
  caller.SetMask(ownMask);
  caller.angle = 12;
  // Stands 16 pixels to the right and 2 higher. The squares are 8 wide, so the two do not touch,
  // and the scan has to reach out toward its aim to find this one.
  Instance& right = *world.Create(KindOf<tstScanTarget>(), 116, 98);
  right.SetSprite(block);
  const KindId kind = KindOf<tstScanTarget>();
  // The coordinates are the point to scan toward, not where an instance stands. The caller is of
  // the scanned kind too, so the empty answers to the left and below also show that it does not
  // find itself.
  EXPECT_EQ(ControllerScan(caller, 200, 100, kind), &right);
  EXPECT_EQ(ControllerScan(caller, 0, 100, kind), nullptr) << "nothing lies to the left";
  EXPECT_EQ(ControllerScan(caller, 100, 300, kind), nullptr) << "nor below";
  EXPECT_EQ(caller.MaskOverride(), ownMask);
  EXPECT_DOUBLE_EQ(caller.angle, 12);
  ResetWorld();
}

TEST(DevToolsChat, ALineIsDrawnInTheDataColourWhenGivenElseInItsOwn) {
  // Drawing needs a GL context even without a window, so the test is skipped where none can be
  // made.
  if (!StartHeadlessRenderer(320, 64)) GTEST_SKIP() << "no headless GL context on this machine";
  SetGuiSize(320, 64);
  // The colours that the line's pixels came out in, as red and green shares.
  const auto drawn = [](std::optional<Color> data) {
    const SurfaceId canvas = CreateSurface(160, 40);
    PushTarget(canvas);
    // Black counts as neither red nor green, so only the text's pixels add to the shares.
    ClearTarget(colors::kBlack, 1);
    ChatDraw(0, 4, 999, 999, Color{255, 0, 0}, 1, "MMMM", data);
    // The target is popped before the pixels are read back, and the surface is freed only after
    // the last read.
    PopTarget();
    int red = 0, green = 0;
    for (int y = 0; y < 40; ++y) {
      for (int x = 0; x < 160; ++x) {
        // The mask keeps the lower 24 bits, the three colour channels, and drops what lies above
        // them.
        const Color pixel = Color::FromNumber(SurfaceGetPixel(canvas, x, y) & 0xffffff);
        // Each comparison adds 1 or 0. The wide gap between 128 and 64 leaves out dim pixels at
        // the edges of letters.
        red += pixel.r > 128 && pixel.g < 64;
        green += pixel.g > 128 && pixel.r < 64;
      }
    }
    FreeSurface(canvas);
    return std::pair{red, green};
  };
  const auto [ownRed, ownGreen] = drawn(std::nullopt);
  EXPECT_GT(ownRed, 0);
  EXPECT_EQ(ownGreen, 0);
  const auto [dataRed, dataGreen] = drawn(Color{0, 255, 0});
  // No red at all may remain: the data colour replaces the line's own colour and is not mixed with
  // it.
  EXPECT_EQ(dataRed, 0);
  EXPECT_GT(dataGreen, 0);
  StopRenderer();
}

/*
 * Covers the drive script language at three levels: ParseDriveScript on text in memory,
 * LoadDriveScript on files that include others, and ShotFollows on the parsed command list.
 * Parsing and loading return a variant that holds either the commands or one DriveParseError, so a
 * test asserts which alternative is there before it reads it. The include test writes small script
 * trees below the test temp folder with WriteScript and reads the good ones back through Loads.
 */
#include "app/drive/drive_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

TEST(DriveScript, ReadsEveryCommandWithItsArguments) {
  const auto parsed = ParseDriveScript(R"(# a whole script
new-game
continue 2
wait 60   # a second
until 600 objPlayer.x > 100 && room == "rm#Game"
key tap Space
type hello world
mouse move 640 360.5
mouse over objRock
mouse click left
wheel -2
touch 1 down 10 20
pad connect
pad axis LeftX -0.5
pad down A
walk 200 -16
walk objFurnace
walk objSpaceTower 0 20.5
monkey 3000
print ItemCount(Item.Stone)
expect ItemCount(Item.Stone) == 10
do GainItem(Item.Stone, 10)
shot out/first.png
hold IceRod
walk objSpaceTower mySeal 29
walk objSpaceTower mySeal 32 0 14
)");
  // The streamed std::get runs only when the assertion fails, which is when the variant holds the
  // error; on success it would throw std::bad_variant_access.
  ASSERT_TRUE(std::holds_alternative<std::vector<DriveCommand>>(parsed))
      << std::get<DriveParseError>(parsed).message;
  const auto& commands = std::get<std::vector<DriveCommand>>(parsed);
  ASSERT_EQ(commands.size(), 25u);
  EXPECT_EQ(commands[0].verb, DriveVerb::NewGame);
  EXPECT_EQ(commands[0].line, 2);
  EXPECT_EQ(commands[1].numbers, std::vector<double>{2});
  EXPECT_EQ(commands[3].verb, DriveVerb::Until);
  EXPECT_EQ(commands[3].numbers, std::vector<double>{600});
  // The # inside the quotes belongs to the expression, while the one after wait 60 starts a
  // comment.
  EXPECT_EQ(commands[3].code, "objPlayer.x > 100 && room == \"rm#Game\"");
  EXPECT_EQ(commands[4].words, (std::vector<std::string>{"tap", "Space"}));
  // The rest of a type line is one word, inner space included.
  EXPECT_EQ(commands[5].words, std::vector<std::string>{"hello world"});
  EXPECT_EQ(commands[6].numbers, (std::vector<double>{640, 360.5}));
  EXPECT_EQ(commands[7].verb, DriveVerb::MouseOver);
  EXPECT_EQ(commands[8].words, (std::vector<std::string>{"click", "left"}));
  EXPECT_EQ(commands[9].numbers, std::vector<double>{-2});
  EXPECT_EQ(commands[10].words, std::vector<std::string>{"down"});
  EXPECT_EQ(commands[12].numbers, std::vector<double>{-0.5});
  // The first argument picks the verb: a number, as in walk 200 -16, gives WalkTo, and a name, as
  // in walk objFurnace, gives WalkToKind.
  EXPECT_EQ(commands[14].verb, DriveVerb::WalkTo);
  EXPECT_EQ(commands[15].verb, DriveVerb::WalkToKind);
  // An omitted offset stays an empty list and is not filled in with zeros.
  EXPECT_TRUE(commands[15].numbers.empty());
  EXPECT_EQ(commands[16].words, std::vector<std::string>{"objSpaceTower"});
  EXPECT_EQ(commands[16].numbers, (std::vector<double>{0, 20.5}));
  EXPECT_EQ(commands[21].words, std::vector<std::string>{"out/first.png"});
  EXPECT_EQ(commands[22].verb, DriveVerb::Hold);
  EXPECT_EQ(commands[22].words, std::vector<std::string>{"IceRod"});
  EXPECT_EQ(commands[23].verb, DriveVerb::WalkToKind);
  // A second name is a field of the object, and the first number after it is the value looked for.
  // So 29 stands alone as a value, while 32 0 14 is the value 32 followed by the offset 0, 14.
  // Without a field, as in commands[16], both numbers are the offset.
  EXPECT_EQ(commands[23].words, (std::vector<std::string>{"objSpaceTower", "mySeal"}));
  EXPECT_EQ(commands[23].numbers, std::vector<double>{29});
  EXPECT_EQ(commands[24].words, (std::vector<std::string>{"objSpaceTower", "mySeal"}));
  EXPECT_EQ(commands[24].numbers, (std::vector<double>{32, 0, 14}));
}

TEST(DriveScript, AWrongLineNamesItsLineAndWhatWasFound) {
  const struct {
    const char* text;
    // Compared in full, so a new wording in the parser has to be repeated here. A missing argument
    // reads as the end of the line; a wrong or surplus one is quoted.
    const char* message;
  } cases[] = {
      {"jump 3", "unknown command \"jump\""},
      {"wait", "expected a number of frames, found the end of the line"},
      {"wait 1.5", "expected a number of frames, found \"1.5\""},
      {"wait 10 20", "unexpected \"20\" at the end of the line"},
      {"until 100", "expected an expression, found the end of the line"},
      {"key press Space", "expected tap, down or up, found \"press\""},
      {"mouse click middle", "expected left or right, found \"middle\""},
      {"touch 0 down 5", "expected Y, found the end of the line"},
      {"shot picture.jpg", "the file of shot must end in .png"},
      {"new-game easy", "expected hard or the end of the line, found \"easy\""},
      {"hold Ice Rod", "unexpected \"Rod\" at the end of the line"},
      {"walk objSpaceTower 0", "expected an offset Y, found the end of the line"},
      {"walk objSpaceTower mySeal", "expected the field's value, found the end of the line"},
      {"walk objSpaceTower mySeal 29 0", "expected an offset Y, found the end of the line"},
  };
  for (const auto& test : cases) {
    const auto parsed = ParseDriveScript(std::string("wait 1\n") + test.text);
    ASSERT_TRUE(std::holds_alternative<DriveParseError>(parsed)) << test.text;
    EXPECT_EQ(std::get<DriveParseError>(parsed).line, 2) << test.text;
    EXPECT_EQ(std::get<DriveParseError>(parsed).message, test.message) << test.text;
  }
}

namespace {

// Replaces a file of the same name, which lets a test rewrite main.drive for each case. The
// temporary stream closes at the end of its statement, so the text is on disk before a load
// follows.
void WriteScript(const std::filesystem::path& path, const std::string& text) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path) << text;
}

// The commands of a script that loads; empty, with the fault reported, when it does not.
std::vector<DriveCommand> Loads(const std::filesystem::path& path) {
  auto loaded = LoadDriveScript(path.string());
  if (auto* fault = std::get_if<DriveParseError>(&loaded)) {
    // ADD_FAILURE does not stop the calling test, so callers assert the size before they index the
    // result.
    ADD_FAILURE() << fault->message;
    return {};
  }
  return std::get<std::vector<DriveCommand>>(std::move(loaded));
}

}  // namespace

TEST(DriveScript, AnIncludedScriptRunsInItsPlaceAndAFaultNamesItsFile) {
  const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / "drive_include";
  // A folder left by an earlier run could hold scripts that a case expects to be missing.
  std::filesystem::remove_all(dir);
  WriteScript(dir / "parts/first.drive", "wait 1\nwait 2\n");
  WriteScript(dir / "main.drive", "new-game\ninclude parts/first.drive\nwait 3\n");
  const std::vector<DriveCommand> commands = Loads(dir / "main.drive");
  ASSERT_EQ(commands.size(), 4u);
  EXPECT_EQ(commands[1].numbers, std::vector<double>{1});
  // The list reads new-game, wait 1, wait 2, wait 3. Index 2 is therefore the second line of the
  // included file, and its line number counts within that file.
  EXPECT_EQ(commands[2].line, 2);
  EXPECT_EQ(commands[2].file, (dir / "parts/first.drive").string());
  EXPECT_EQ(commands[3].numbers, std::vector<double>{3});
  // Commands from the script that was loaded itself carry no file name.
  EXPECT_TRUE(commands[3].file.empty());

  // The words after the file stand in for its $1, $2, ... down the includes it makes.
  WriteScript(dir / "parts/door.drive", "walk $1 0 $2\ninclude step.drive $2\n");
  WriteScript(dir / "parts/step.drive", "wait $1\n");
  // door.drive receives objSpaceTower as $1 and 20 as $2, so its first line becomes walk
  // objSpaceTower 0 20. It passes its $2 on, which step.drive sees as $1, giving wait 20. The name
  // step.drive is resolved against the folder of door.drive, not that of main.drive.
  WriteScript(dir / "main.drive", "include parts/door.drive objSpaceTower 20\n");
  const std::vector<DriveCommand> filled = Loads(dir / "main.drive");
  ASSERT_EQ(filled.size(), 2u);
  EXPECT_EQ(filled[0].words, (std::vector<std::string>{"objSpaceTower"}));
  EXPECT_EQ(filled[0].numbers, (std::vector<double>{0, 20}));
  EXPECT_EQ(filled[1].numbers, std::vector<double>{20});

  // A wrong line of the included script, a missing script, one that includes itself and a word the
  // include does not give.
  WriteScript(dir / "parts/wrong.drive", "wait 1\njump 3\n");
  WriteScript(dir / "loop.drive", "wait 1\ninclude loop.drive\n");
  const struct {
    const char* script;
    const char* file;
    // Counted in the file named beside it, not in main.drive; 0 when that file could not be read
    // at all.
    int line;
    const char* message;
  } cases[] = {
      {"include parts/wrong.drive", "parts/wrong.drive", 2, "unknown command \"jump\""},
      {"include parts/none.drive", "parts/none.drive", 0, "cannot read the script"},
      {"include loop.drive", "loop.drive", 2, "more than 8 deep"},
      {"include parts/door.drive objSpaceTower", "parts/door.drive", 1, "$2 is not given"},
  };
  for (const auto& test : cases) {
    WriteScript(dir / "main.drive", std::string("wait 1\n") + test.script + "\n");
    const auto parsed = LoadDriveScript((dir / "main.drive").string());
    ASSERT_TRUE(std::holds_alternative<DriveParseError>(parsed)) << test.script;
    const DriveParseError& error = std::get<DriveParseError>(parsed);
    EXPECT_EQ(error.file, (dir / test.file).string()) << test.script;
    EXPECT_EQ(error.line, test.line) << test.script;
    // Only a part of the message is looked for here, unlike in the parser test above.
    EXPECT_NE(error.message.find(test.message), std::string::npos) << error.message;
  }
}

// The frames a shot is taken of are those of the last command before it that runs any.
TEST(DriveScript, AShotFollowsUntilACommandThatSurelyRunsAFrame) {
  const struct {
    const char* script;
    // The expected answer of ShotFollows. With wait 5 before the shot it is false, because those
    // frames come after the point asked about; a list that ends without a shot is false too.
    bool drawn;
  } cases[] = {
      {"shot a.png", true},
      {"key tap E\nmouse over objRock\nexpect 1\nshot a.png", true},
      // `until`, the walks and `wait 0` may run no frame: the command before them is drawn too.
      {"until 60 1\nwalk 10 10\nwait 0\nshot a.png", true},
      {"wait 5\nshot a.png", false},
      {"fight objDemon 100 1\nshot a.png", false},
      {"key tap E\nwait 1", false},
      {"", false},
  };
  for (const auto& c : cases) {
    const auto parsed = ParseDriveScript(c.script);
    ASSERT_TRUE(std::holds_alternative<std::vector<DriveCommand>>(parsed)) << c.script;
    EXPECT_EQ(ShotFollows(std::get<std::vector<DriveCommand>>(parsed)), c.drawn) << c.script;
  }
}

/*
 * Runs the save list on slot files written for each test: a case opens the list, clicks on its
 * nodes and checks the chosen slot, the room, the dialogs and the files left behind. The fixture
 * puts its own content registry in place for the test and the previous one back afterwards. A list
 * that closes can stay in the world for a while with kill set, so two lists may exist at once and
 * only the one without kill is the current one.
 */
#include "frontend/save_select.h"

#include "content/content_registry.h"
#include "core/game_options.h"
#include "engine/io/files.h"
#include "engine/runtime/world.h"
#include "front_end_fixture.h"
#include "frontend/mode_select.h"
#include "input/logical_input.h"
#include "save/game_config.h"
#include "save/save_files.h"
#include "save/save_slots.h"
#include "save/slot_files.h"
#include "ui/common_dialog.h"

namespace {

class SaveSelect : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    if (IsSkipped()) return;
    saved_ = GameContent();
    SetGameContent(&content_);
    ASSERT_TRUE(EnterRoom("rmMainMenu"));
  }
  void TearDown() override {
    // content_ goes away with the fixture, so the global pointer must be turned back before then.
    SetGameContent(saved_);
    FrontEndTest::TearDown();
  }
  // Fifteen frames let the list open before anything is clicked. The world holds the instance, so
  // the reference is good only until the list is destroyed.
  uiSaveSelect& Open() {
    uiSaveSelect& list = *Create<uiSaveSelect>(0, 0, 0);
    for (int frame = 0; frame < 15; ++frame) Frame();
    return list;
  }
  // Passes over lists that are closing and gives null when no other is there, which lets a test
  // wait for the next list to appear.
  static uiSaveSelect* List() {
    uiSaveSelect* found = nullptr;
    TheWorld().ForEach<uiSaveSelect>([&](uiSaveSelect& list) {
      if (!list.kill) found = &list;
    });
    return found;
  }
  ContentRegistry content_;
  ContentRegistry* saved_ = nullptr;
};

TEST_F(SaveSelect, TheNewGameTakesTheLowestFreeSlot) {
  uiSaveSelect& empty = Open();
  EXPECT_EQ(empty.saveCount, 0);
  EXPECT_EQ(empty.saveFree, 0);
  DestroyInstance(empty);

  // Slots 0 and 2 are taken, so a new game must go into the gap at 1 and not into 3 after the last
  // one.
  WriteTestSlot(0, 1000);
  WriteTestSlot(2, 3000);
  uiSaveSelect& list = Open();
  EXPECT_EQ(list.saveCount, 2);
  ASSERT_NE(list.NewGameEntry(), nullptr);
  Click(Centre(*list.NewGameEntry()));
  EXPECT_EQ(TheGame().saveFile, 1);
  EXPECT_TRUE(list.kill);
  EXPECT_TRUE(TheWorld().Any(KindOf<uiModeSelect>()));
}

// With a pad each row's Play and Delete carry the pad's button: face 1 (face 2 on the Switch, whose
// Interact it is) and face 3; without one they carry none.
TEST_F(SaveSelect, APadShowsItsButtonsOnPlayAndDelete) {
  WriteTestSlot(0, 1000);
  const GamePlatform before = GameInput().platform;
  // Collects the picture index of each child whose name ends in "Glyph"; an empty result stands
  // for a button without a pad picture.
  const auto glyphs = [](const uiNode& button) {
    std::vector<double> frames;
    for (const uiNode* child : button.nodes) {
      if (child->name.ends_with("Glyph")) frames.push_back(child->imageIndex);
    }
    return frames;
  };
  // Play and Delete share a row node as parent, so Delete is looked up among Play's siblings; null
  // means the row has none.
  const auto deleteOf = [](const uiNode& play) {
    for (const uiNode* sibling : play.parent->nodes) {
      if (sibling->name == "delete") return sibling;
    }
    return static_cast<const uiNode*>(nullptr);
  };
  struct Case {
    GamePlatform platform;
    InputMethod method;
    std::vector<double> play;
    std::vector<double> remove;
  };
  for (const Case& c : {Case{GamePlatform::Ps4, InputMethod::Gamepad1, {7}, {9}},
                        Case{GamePlatform::Switch, InputMethod::Gamepad1, {8}, {9}},
                        Case{GamePlatform::Linux, InputMethod::KeyboardMouse, {}, {}}}) {
    SCOPED_TRACE(PlatformName(c.platform));
    // Set before the list is created, and the list is destroyed after each round, so the rows are
    // always made under the platform and method of their own case.
    GameInput().platform = c.platform;
    GameOptions().inputMethod = c.method;
    uiSaveSelect& list = Open();
    const uiNode* play = list.PlayButtonOf(0);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(glyphs(*play), c.play);
    ASSERT_NE(deleteOf(*play), nullptr);
    EXPECT_EQ(glyphs(*deleteOf(*play)), c.remove);
    DestroyInstance(list);
    Frame();
  }
  GameInput().platform = before;
}

TEST_F(SaveSelect, PlayingASlotSetsTheGlobalsAndEntersTheGame) {
  // Slot 3 is the only one, so its button has to be found by slot number and not by its position
  // in the list.
  WriteTestSlot(3, 1000);
  uiSaveSelect& list = Open();
  // The hidden settings, changed by hand while the list was up, hold for the game.
  ASSERT_TRUE(FileWriteText("secretSettings.ini", "[secrets]\nhurryUp=1\n"));
  ASSERT_NE(list.PlayButtonOf(3), nullptr);
  Click(Centre(*list.PlayButtonOf(3)));
  Frame();
  EXPECT_EQ(CurrentRoomName(), "rmGame");
  EXPECT_EQ(TheGame().saveFile, 3);
  EXPECT_TRUE(TheGame().loadedGame);
  EXPECT_EQ(TheGameConfig().switches.hurryUp, 1);
}

TEST_F(SaveSelect, ASlotThatDoesNotReadWholeStartsNothing) {
  WriteTestSlot(1, 1000);
  // Without its main zone the slot is still listed and has a play button, but loading it cannot
  // succeed.
  ASSERT_TRUE(FileDelete(*ZoneFilePath(1, kMainZoneSaveId)));
  uiSaveSelect& list = Open();
  ASSERT_NE(list.PlayButtonOf(1), nullptr);
  Click(Centre(*list.PlayButtonOf(1)));
  Frame();
  EXPECT_EQ(CurrentRoomName(), "rmMainMenu");
  EXPECT_FALSE(TheGame().loadedGame);
  EXPECT_TRUE(CommonDialogOpen()) << "the player is told why";
  // A failed load must leave the slot's save in place.
  EXPECT_TRUE(SaveFileExists(1));
}

TEST_F(SaveSelect, DeletingAsksFirstAndComesBackToAFreshList) {
  // Cancel first, then OK. Each round ends by removing its list and its slot, so the second starts
  // from the same state as the first.
  for (const bool ok : {false, true}) {
    WriteTestSlot(2, 3000);
    uiSaveSelect& list = Open();
    ASSERT_NE(list.PlayButtonOf(2), nullptr);
    // The delete button stands right of the play button in the same row.
    const uiNode& play = *list.PlayButtonOf(2);
    uiNode* remove = nullptr;
    for (uiNode* node : play.parent->nodes)
      if (node->name == "delete") remove = node;
    ASSERT_NE(remove, nullptr);
    Click(Centre(*remove));
    EXPECT_TRUE(list.kill);
    // The cloud's downloads ending while the question is open ask every list to rebuild: the one
    // fading out still names the slot, and must not take that for a yes.
    list.saveDeleteDelayed = true;
    Frame();
    // Neither the click on delete nor the rebuild asked for above may remove the file before the
    // question is answered.
    EXPECT_TRUE(SaveFileExists(2));
    objCommonDialog* dialog = nullptr;
    TheWorld().ForEach<objCommonDialog>([&](objCommonDialog& d) { dialog = &d; });
    ASSERT_NE(dialog, nullptr);
    (ok ? dialog->isOkClicked : dialog->isCancelClicked) = true;
    // The old list has kill set and is not counted, so this waits for the new one.
    ASSERT_GT(FramesUntil([] { return List() != nullptr; }, 30), 0);
    Frame();
    // After Cancel the file stays and the list counts 1; after OK the file is gone and it counts
    // 0.
    EXPECT_EQ(SaveFileExists(2), !ok);
    EXPECT_EQ(List()->saveCount, ok ? 0 : 1);
    // A game saved into the slot since is not deleted by a later refresh of the same list.
    WriteTestSlot(2, 4000);
    // Asks for the same rebuild again: the answer was used up by the first one, so the new save
    // must survive and be counted.
    List()->saveDeleteDelayed = true;
    Frame();
    EXPECT_TRUE(SaveFileExists(2));
    EXPECT_EQ(List()->saveCount, 1);
    DestroyInstance(*List());
    ASSERT_TRUE(SaveDelete(2));
  }
}

TEST_F(SaveSelect, APressOutsideTheRowsCloses) {
  WriteTestSlot(0, 1000);
  uiSaveSelect& list = Open();
  Frame(PointerAt(20, 700, true));
  Frame();
  EXPECT_TRUE(list.kill);
  // Closing must not be taken for a choice of New game, which would open the mode screen.
  EXPECT_FALSE(TheWorld().Any(KindOf<uiModeSelect>()));
}

}  // namespace

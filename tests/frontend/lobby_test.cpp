/*
 * Drives the multiplayer lobby screens with pointer, typing and pad input, one frame at a time,
 * and checks which screen follows which. What the player chooses ends up in the session, the net
 * manager and the game entry, and the tests read it there. A closing screen first sets `kill` and
 * then fades for some frames, so a test has to let frames pass before it looks for the next
 * screen. The fixture gives each test its own content registry and a cleared session.
 */
#include <string>

#include "content/content_registry.h"
#include "core/localization.h"
#include "engine/runtime/world.h"
#include "front_end_fixture.h"
#include "frontend/main_menu.h"
#include "frontend/muti_create_room.h"
#include "frontend/muti_join_room.h"
#include "frontend/muti_mode_select.h"
#include "frontend/muti_save_select.h"
#include "frontend/net_room_not_found.h"
#include "input/logical_input.h"
#include "net/session/objNetManager.h"
#include "net/session/session_globals.h"
#include "save/game_config.h"
#include "save/slot_files.h"
#include "ui/common_dialog.h"

namespace {

// Returns the first live node of that name, or null. Look a node up again after a screen has
// changed instead of keeping the pointer.
uiNode* Named(const uiManager& menu, const std::string& name) {
  for (uiNode* node : menu.LiveNodes())
    if (!node->destroyed && node->name == name) return node;
  return nullptr;
}

// Finds an open screen of exactly this kind, or null. Screens that are already closing are passed
// over, and so is one whose own kind differs from T, even if the walk visits it. With several
// open, the last one visited is returned.
template <class T>
T* Open() {
  T* found = nullptr;
  TheWorld().ForEach<T>([&](T& screen) {
    if (!screen.kill && screen.KindName() == KindName(KindOf<T>())) found = &screen;
  });
  return found;
}

class Lobby : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    if (IsSkipped()) return;
    saved_ = GameContent();
    SetGameContent(&content_);
    ASSERT_TRUE(EnterRoom("rmMainMenu"));
    TheSession() = {};
    manager_ = &EnsureNetManager();
  }
  void TearDown() override {
    // content_ goes away with the fixture, so the global pointer must not be left on it.
    SetGameContent(saved_);
    TheSession() = {};
    FrontEndTest::TearDown();
  }
  // Lets fades and delayed openings run. Tests pass a larger count where one screen has to fade
  // out and another come in.
  void Settle(int frames = 25) {
    for (int frame = 0; frame < frames; ++frame) Frame();
  }
  void ClickNode(const uiManager& menu, const std::string& name) {
    uiNode* node = Named(menu, name);
    // A failed assertion leaves only this helper; the test itself goes on without the click.
    ASSERT_NE(node, nullptr) << name;
    Click(Centre(*node));
  }
  uiMutiJoinRoom& OpenJoin() {
    uiMutiJoinRoom& screen = *Create<uiMutiJoinRoom>(0, 0, 0);
    Settle();
    return screen;
  }
  // The pointer is kept outside the window, so that a frame with typed text does not also hover or
  // press a node.
  void Type(const std::string& text) {
    UiInput input = PointerAt(-50, -50);
    input.typed = text;
    Frame(input);
  }
  // True presses Enter and false presses Escape, for one frame.
  void Key(bool enter) {
    UiInput input = PointerAt(-50, -50);
    (enter ? input.enterPressed : input.escapePressed) = true;
    Frame(input);
  }
  ContentRegistry content_;
  ContentRegistry* saved_ = nullptr;
  objNetManager* manager_ = nullptr;
};

TEST_F(Lobby, TheCreateRoomScreenAllowsAllOnOpeningAndItsBoxesSetOneRowEach) {
  uiMutiCreateRoom& screen = *Create<uiMutiCreateRoom>(0, 0, 0);
  Settle();
  // A reference, so the checks below see each change that a click makes.
  const SessionGlobals& session = TheSession();
  EXPECT_TRUE(session.ClientCanBuilding && session.ClientCanBuyIsland && session.ClientCanUseRepository);

  // Each right has two boxes, one to allow and one to refuse. Refusing one must leave the other
  // two rights as they were.
  ClickNode(screen, "eleTitleBuyIslandCbNo");
  EXPECT_FALSE(session.ClientCanBuyIsland);
  EXPECT_TRUE(session.ClientCanBuilding && session.ClientCanUseRepository);
  EXPECT_EQ(screen.cbBuyIslandStatus, 0);
  EXPECT_EQ(Named(screen, "eleTitleBuyIslandCb")->imageIndex, 0);
  EXPECT_EQ(Named(screen, "eleTitleBuyIslandCbNo")->imageIndex, 1);
  // A tick that is already set stays.
  ClickNode(screen, "eleTitleBuyIslandCbNo");
  EXPECT_FALSE(session.ClientCanBuyIsland);
  ClickNode(screen, "eleTitleBuyIslandCb");
  EXPECT_TRUE(session.ClientCanBuyIsland);
  // The storehouse box sets ClientCanUseRepository. Refused here, it must still be refused once
  // the next list is open, and allowed again after backing out.
  ClickNode(screen, "eleTitleUseStorehouseCbNo");

  // Create keeps the choice and opens the host-mode list; a second press while the screen fades opens
  // no second one.
  const Vec2 create = Centre(*Named(screen, "createRoomBtn"));
  Frame(PointerAt(create.x, create.y));
  Frame(PointerAt(create.x, create.y, true));
  EXPECT_TRUE(screen.kill);
  // Stands in for the second press. The screen is already closing, so this must not open another
  // list, and the count below stays 1.
  screen.OnNodeClick();
  Settle();
  EXPECT_FALSE(TheWorld().Any(KindOf<uiMutiCreateRoom>()));
  EXPECT_EQ(TheWorld().Count(KindOf<uiMutiSaveSelect>()), 1);
  ASSERT_NE(Open<uiMutiSaveSelect>(), nullptr);
  EXPECT_FALSE(Open<uiMutiSaveSelect>()->fromJoinRoom);
  EXPECT_FALSE(session.ClientCanUseRepository);

  // Backing out of the list brings the screen back with everything allowed again.
  Click({20, 700});
  // Long enough for the list to fade out and the create screen to return.
  Settle(40);
  ASSERT_NE(Open<uiMutiCreateRoom>(), nullptr);
  EXPECT_TRUE(session.ClientCanUseRepository);
  EXPECT_FALSE(TheWorld().Any(KindOf<uiMutiSaveSelect>()));
}

TEST_F(Lobby, WithAPadChosenAMouseClickStillWorksOnADesktopButNotOnAConsole) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  const Platform platform = GameInput().platform;
  for (const Platform system : {Platform::Switch, Platform::Linux}) {
    GameInput().platform = system;
    uiMutiCreateRoom& screen = *Create<uiMutiCreateRoom>(0, 0, 0);
    Settle();
    const Vec2 no = Centre(*Named(screen, "eleTitleBuildingCbNo"));
    Frame(PointerAt(no.x, no.y, true));
    Frame(PointerAt(no.x, no.y));
    // Opening the screen allows building, so each round starts from true. On the Switch the click
    // is ignored and it stays true; on Linux the click refuses it.
    EXPECT_EQ(TheSession().ClientCanBuilding, system == Platform::Switch) << PlatformName(system);
    DestroyInstance(screen, false);
  }
  // The platform is global state, so the old value is put back for later tests.
  GameInput().platform = platform;
}

TEST_F(Lobby, BackFromARoomScreenBringsTheCoopChoiceAndTheLogoBack) {
  Create<objMainMenuControl>(0, 0);
  Settle(50);
  ChangeToMutiMenu(true);
  uiMutiCreateRoom& screen = *Create<uiMutiCreateRoom>(0, 0, 0);
  ChangeToCreateOrJoinRoom(true);
  Settle();
  auto subMenuHidden = [] {
    // Starts as true, so a missing button also reads as hidden. The later check for false thus
    // proves both that the button exists and that it shows.
    bool hidden = true;
    TheWorld().ForEach<objNewMainMenuButton>([&](objNewMainMenuButton& button) {
      if (button.role == MainMenuRole::JoinRoom) hidden = button.hide;
    });
    return hidden;
  };
  EXPECT_TRUE(subMenuHidden());
  ClickNode(screen, "backBtn");
  // The buttons are back at once, while the closed screen is still fading.
  EXPECT_FALSE(subMenuHidden());
  EXPECT_FALSE(screen.bDrawBG) << "the panel stays while the screen fades";
  Settle(30);
  EXPECT_FALSE(TheWorld().Any(KindOf<uiMutiCreateRoom>()));
  EXPECT_FALSE(TheWorld().Any(KindOf<uiMutiSaveSelect>()));
}

TEST_F(Lobby, TheCodeBoxTakesTypingOnlyWhileRaisedAndEndsByEnterOrEscape) {
  Languages& languages = GameLanguages();
  const Languages saved = languages;
  languages = {};
  // The checks below tell the prompt from an emptied box, which works only if the prompt has some
  // text; this one-string language supplies it.
  const TextMap english{{"uiMutiJRTextboxDefaultString", "Type the code"}};
  AddLanguage(languages, "english", &english);
  SelectLanguage("english");
  uiMutiJoinRoom& screen = OpenJoin();
  const std::string prompt = screen.Code();
  ASSERT_FALSE(prompt.empty());
  Type("99");
  EXPECT_EQ(screen.Code(), prompt) << "typing before the box is touched writes over the prompt";

  ClickNode(screen, "textbox");
  // Touching the box clears the prompt, and the join button stays off until the entry has ended.
  EXPECT_TRUE(screen.bInput);
  EXPECT_EQ(screen.Code(), "");
  EXPECT_FALSE(Named(screen, "joinRoomBtn")->interactable);
  // Enter while the box is still rising does nothing.
  Key(true);
  EXPECT_TRUE(screen.bInput);
  Settle();
  Key(true);
  EXPECT_FALSE(screen.bInput);
  EXPECT_EQ(screen.Code(), prompt) << "an empty entry ended by Enter shows the prompt again";

  Settle();
  ClickNode(screen, "textbox");
  Settle();
  // Escape differs from Enter on an empty entry: it does not bring the prompt back.
  Key(false);
  EXPECT_FALSE(screen.bInput);
  EXPECT_EQ(screen.Code(), "") << "Escape leaves the emptied box empty";

  Settle();
  ClickNode(screen, "textbox");
  Settle();
  // The code may hold letters as well as digits, and Enter keeps it as typed.
  Type("23a1");
  Key(true);
  EXPECT_EQ(screen.Code(), "23a1");
  EXPECT_TRUE(Named(screen, "joinRoomBtn")->interactable);
  languages = saved;
}

TEST_F(Lobby, JoinNeedsACodeAndHandsItToTheListInJoinMode) {
  uiMutiJoinRoom& screen = OpenJoin();
  // The box still shows its prompt here, which must not be sent on as a room code.
  ClickNode(screen, "joinRoomBtn");
  Settle();
  EXPECT_FALSE(screen.kill) << "the prompt is no code";
  ClickNode(screen, "textbox");
  Settle();
  Type("2310");
  Key(true);
  Settle();
  ClickNode(screen, "joinRoomBtn");
  Settle();
  uiMutiSaveSelect* list = Open<uiMutiSaveSelect>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->fromJoinRoom);
  EXPECT_EQ(list->joinRoomName, "2310");

  // "new" picks the free slot for a fresh character and asks to join the room of the code.
  ASSERT_NE(list->NewGameEntry(), nullptr);
  Click(Centre(*list->NewGameEntry()));
  // 2 stands for joining and comes with the room's code; the hosting test below gets 1 in the same
  // field.
  EXPECT_EQ(manager_->zoZavType, 2);
  EXPECT_EQ(manager_->zoZavRoomName, "2310");
  // A joined game is marked as not to be saved, and it starts as a new one instead of loading a
  // slot.
  EXPECT_TRUE(TheGameEntry().doNotSave);
  EXPECT_FALSE(TheGame().loadedGame);
  ExitRoom();
  Settle(30);
  EXPECT_FALSE(TheWorld().Any(KindOf<uiSaveSelect>()));
  EXPECT_FALSE(TheWorld().Any(KindOf<uiMutiJoinRoom>())) << "a start re-opens nothing";
}

TEST_F(Lobby, ADeletionInJoinModeComesBackToTheSameCodeAndBackingOutToAFreshJoinScreen) {
  // The list needs one saved row, or there would be no delete button to click.
  WriteTestSlot(4, 1000);
  uiMutiSaveSelect* list = CreateMutiSaveSelect(true, "1035");
  Settle(15);
  ClickNode(*list, "delete");
  Settle(5);
  objCommonDialog* dialog = Cast<objCommonDialog>(TheWorld().Nth(KindOf<objCommonDialog>(), 0));
  ASSERT_NE(dialog, nullptr);
  // Sets the dialog's flag directly instead of clicking its button.
  dialog->isCancelClicked = true;
  Settle(30);
  // The list is fetched again because the earlier pointer may belong to a screen that has closed.
  list = Open<uiMutiSaveSelect>();
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->fromJoinRoom);
  EXPECT_EQ(list->joinRoomName, "1035");
  EXPECT_EQ(list->saveCount, 1) << "Cancel deletes nothing";

  Click({20, 700});
  Settle(40);
  uiMutiJoinRoom* join = Open<uiMutiJoinRoom>();
  ASSERT_NE(join, nullptr);
  // Backing out drops the code, whereas a cancelled deletion keeps it.
  EXPECT_NE(join->Code(), "1035") << "the join screen opens afresh with its prompt";
}

TEST_F(Lobby, OnAConsoleARowIsDeletedByHoldingThePadsDeleteInputAndAnEarlyReleaseKeepsIt) {
  WriteTestSlot(3, 1000);
  GameOptions().inputMethod = InputMethod::Gamepad1;
  const Platform platform = GameInput().platform;
  GameInput().platform = Platform::Switch;
  // Holds the button down for `frames` frames in all, the first as Pressed and the rest as Held,
  // and then runs one frame with it released. hold(150) is thus 1 pressed frame and 149 held ones.
  auto hold = [&](int frames) {
    Status(LogicalInput::Y) = {InputState::Pressed, InputState::Idle};
    Frame();
    Status(LogicalInput::Y) = {InputState::Held, InputState::Idle};
    for (int frame = 1; frame < frames; ++frame) Frame();
    Status(LogicalInput::Y) = {InputState::Idle, InputState::Idle};
    Frame();
  };
  uiMutiSaveSelect* list = CreateMutiSaveSelect(true, "1035");
  Settle(15);
  ASSERT_EQ(list->saveCount, 1);
  ASSERT_NE(list->selectedNode, nullptr);
  // The full hold lies between the two lengths used here: 150 frames are too few and 180 are
  // enough. If the needed time changes, both numbers have to be looked at again.
  hold(150);
  EXPECT_EQ(list->deleteNode, -1);
  EXPECT_EQ(list->saveCount, 1) << "let go before the hold was full";
  hold(180);
  EXPECT_EQ(list->saveCount, 0);
  EXPECT_FALSE(TheWorld().Any(KindOf<objMutiSaveDataDelDialog>())) << "nothing is asked after a full hold";
  EXPECT_EQ(list->joinRoomName, "1035");
  GameInput().platform = platform;
}

TEST_F(Lobby, HostingASavedSlotStartsTheGameAndTheSession) {
  WriteTestSlot(2, 1000);
  // Sets up the state that a joined session leaves behind; hosting has to clear it, or the host's
  // progress would not be saved.
  TheGameEntry().doNotSave = true;
  uiMutiSaveSelect* list = CreateMutiSaveSelect(false);
  Settle(15);
  ClickNode(*list, "play");
  EXPECT_EQ(TheGame().saveFile, 2);
  EXPECT_TRUE(TheGame().loadedGame);
  EXPECT_FALSE(TheGameEntry().doNotSave) << "an earlier joined session leaves the host's saves off";
  EXPECT_EQ(manager_->zoZavType, 1);
  ExitRoom();
}

TEST_F(Lobby, TheHostsNewWorldLocksHardModeUntilThirteenFeats) {
  const double saved = TheGameConfig().totalFeatsAchieved;
  // One total on each side of the limit: 12 feats keep the mode locked and 13 open it. Icon 3 is
  // the one that changes with it.
  for (const double feats : {12.0, 13.0}) {
    TheGameConfig().totalFeatsAchieved = feats;
    uiMutiGameModeSelect& screen = *Create<uiMutiGameModeSelect>(0, 0, 0);
    Settle();
    const bool locked = feats < kCoopHardModeFeats;
    EXPECT_EQ(screen.hardModeLocked, locked) << feats;
    EXPECT_EQ(screen.ModeIcon(3)->interactable, !locked) << feats;
    EXPECT_EQ(Named(screen, "hardModeLock") != nullptr, locked) << feats;
    // A press on the locked icon is no back action.
    Click(Centre(*screen.ModeIcon(3)));
    // A press on empty space can close this screen, as the next test shows. The locked icon takes
    // no clicks, so a press on it could be mistaken for that; these frames would let such a close
    // show.
    Settle(20);
    EXPECT_FALSE(screen.kill) << feats;
    DestroyInstance(screen, false);
    Settle(2);
  }
  TheGameConfig().totalFeatsAchieved = saved;
}

TEST_F(Lobby, PlayOnTheHostsModeSelectArmsHostingAndClosingReopensTheHostList) {
  TheGameEntry().doNotSave = true;
  uiMutiGameModeSelect& screen = *Create<uiMutiGameModeSelect>(0, 0, 0);
  Settle();
  Click(Centre(*screen.ModeIcon(0)));
  // The play button becomes usable only some frames after a mode is chosen. FramesUntil gives -1
  // when the limit runs out, which fails the assertion.
  ASSERT_GT(FramesUntil([&] { return screen.PlayButton()->interactable; }, 200), 0);
  const Vec2 play = Centre(*screen.PlayButton());
  Frame(PointerAt(play.x, play.y));
  Frame(PointerAt(play.x, play.y, true));
  // Hosting is armed in the very frame of the press, before the screen has faded.
  EXPECT_TRUE(manager_->bAutoStartConnectWithHost);
  EXPECT_FALSE(TheGameEntry().doNotSave);
  Settle(120);
  EXPECT_FALSE(TheWorld().Any(KindOf<uiMutiSaveSelect>())) << "play never re-opens the list";

  // Cleared by hand, so that the last check proves that closing the screen does not arm hosting by
  // itself.
  manager_->bAutoStartConnectWithHost = false;
  ASSERT_TRUE(EnterRoom("rmMainMenu"));
  Create<uiMutiGameModeSelect>(0, 0, 0);
  Settle();
  // A press near the bottom left corner, away from the icons, closes the screen and leads back to
  // the host's list.
  Frame(PointerAt(30, 690, true));
  Settle(40);
  ASSERT_NE(Open<uiMutiSaveSelect>(), nullptr);
  EXPECT_FALSE(Open<uiMutiSaveSelect>()->fromJoinRoom);
  EXPECT_FALSE(manager_->bAutoStartConnectWithHost);
}

TEST_F(Lobby, TheRoomNotFoundNoticeClosesOnlyByItsOkAndOpensOneJoinScreen) {
  objNetRoomNotFound& notice = *Create<objNetRoomNotFound>(0, 0, -1);
  // The button is 80 below the middle of the notice, so a press at 300 misses it.
  Frame(PointerAt(640, 300, true));
  Settle(12);
  EXPECT_TRUE(notice.Exists()) << "a press above the button";
  Frame(PointerAt(640, 360 + 80, true));
  EXPECT_TRUE(notice.kill);
  // Keeps pressing the button in every other frame while the notice fades. The later count of 1
  // shows that these extra presses open no further join screens.
  for (int frame = 0; frame < 9; ++frame) Frame(PointerAt(640, 360 + 80, frame % 2 == 0));
  EXPECT_TRUE(notice.Exists());
  Settle(3);
  // The notice should be gone by now, so the world is asked instead of the old reference.
  EXPECT_FALSE(TheWorld().Any(KindOf<objNetRoomNotFound>()));
  EXPECT_EQ(TheWorld().Count(KindOf<uiMutiJoinRoom>()), 1);
}

}  // namespace

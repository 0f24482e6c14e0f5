/*
 * Drives the main menu frame by frame: the fixture enters the menu room and creates one control,
 * then the cases send presses, pad steps or alarms and read the buttons, the control and the world
 * afterwards. Helpers turn a button's role into pointer input at its present place, or a row of
 * pad steps into the roles chosen. The input method, the lock and the level on show are shared
 * state, so a case sets or waits for them before it presses. The last two cases also change the
 * global configuration or the language tables and put saved copies back at their end.
 */
#include "frontend/main_menu.h"

#include "core/game_options.h"
#include "core/localization.h"
#include "engine/runtime/world.h"
#include "front_end_fixture.h"
#include "frontend/extras.h"
#include "frontend/save_select.h"
#include "save/game_config.h"

namespace {

class MainMenu : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    // A skip in the base SetUp only returns from that function, so it has to be asked for again
    // here before the room is entered.
    if (IsSkipped()) return;
    ASSERT_TRUE(EnterRoom("rmMainMenu"));
    control_ = Create<objMainMenuControl>(0, 0);
    Frame();
  }
  // Gives null when no button has the role, and the last match when several do; callers that use
  // the result directly rely on the role being present.
  objNewMainMenuButton* Button(MainMenuRole role) {
    objNewMainMenuButton* found = nullptr;
    TheWorld().ForEach<objNewMainMenuButton>([&](objNewMainMenuButton& button) {
      if (button.role == role) found = &button;
    });
    return found;
  }
  // A press on the button where it stands, as a finger or a click does.
  void Press(MainMenuRole role) {
    const objNewMainMenuButton& button = *Button(role);
    // Large buttons are displaced along x by xOff, the others along y by yOff, so the press
    // follows a button that is still sliding. The pointer works in GUI coordinates, hence the
    // conversion.
    const Vec2 at = MainMenuToGui(button.Large() ? button.x - button.xOff : button.x,
                                  button.Large() ? button.y : button.y - button.yOff);
    // Down for one frame and up in the next, so a press always takes two frames.
    Frame(PointerAt(at.x, at.y, true));
    Frame(PointerAt(at.x, at.y));
  }
  // The pad's Down pressed `moves` times, each let settle: the buttons chosen one after another.
  std::vector<MainMenuRole> WalkDown(int moves) {
    UiInput down;
    down.down = true;
    std::vector<MainMenuRole> visited;
    for (int move = 0; move < moves; ++move) {
      // Down is held for a single frame and 15 idle frames follow before the choice is read, so a
      // move takes 16 frames and six moves take 96.
      Frame(down);
      for (int frame = 0; frame < 15; ++frame) Frame();
      visited.push_back(control_->itemSelected->role);
    }
    return visited;
  }
  static bool ListOpen() { return TheWorld().Any(KindOf<uiSaveSelect>()); }
  Ref<objMainMenuControl> control_;
};

TEST_F(MainMenu, NoButtonReactsForTheFirst45Frames) {
  GameOptions().inputMethod = InputMethod::Touch;
  for (int frame = 0; frame < 20; ++frame) {
    Press(MainMenuRole::Play);
    // SetUp has run one frame and each earlier press two, so the pointer goes down in frame 2 on
    // the first pass and in frame 40 on the last, still inside the 45.
    ASSERT_FALSE(ListOpen()) << "pressed at frame " << 2 * frame + 2;
  }
  while (control_->Locked()) Frame();
  Press(MainMenuRole::Play);
  EXPECT_TRUE(ListOpen());
}

TEST_F(MainMenu, AfterAButtonRunsTheOthersWaitFifteenFrames) {
  GameOptions().inputMethod = InputMethod::Touch;
  while (control_->Locked()) Frame();
  Press(MainMenuRole::Multiplayer);
  EXPECT_TRUE(Button(MainMenuRole::Play)->hide);
  EXPECT_TRUE(control_->Locked());
  // The press itself runs two frames, in which a wait of 15 may already have counted down, so 13
  // to 15 are all accepted.
  EXPECT_LE(control_->Alarm(0), 15);
  EXPECT_GE(control_->Alarm(0), 13);
}

TEST_F(MainMenu, TheSubMenuSwapsTheButtonsTheLogoAndTheFolder) {
  // Called directly, the change needs no unlocked button, and the checks follow without a frame in
  // between: the flags must be set within the call.
  ChangeToMutiMenu(true);
  for (MainMenuRole role : {MainMenuRole::Play, MainMenuRole::Multiplayer, MainMenuRole::Settings})
    EXPECT_TRUE(Button(role)->hide);
  for (MainMenuRole role : {MainMenuRole::CreateRoom, MainMenuRole::JoinRoom, MainMenuRole::Back})
    EXPECT_FALSE(Button(role)->hide);
  EXPECT_FALSE(control_->bDrawLog);
  ChangeToMutiMenu(false);
  EXPECT_FALSE(Button(MainMenuRole::Play)->hide);
  EXPECT_TRUE(Button(MainMenuRole::Back)->hide);
  EXPECT_TRUE(control_->bDrawLog);
}

TEST_F(MainMenu, ThePadStepsOnlyThroughTheButtonsOnShow) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  ChangeToMutiMenu(true);
  // Sixty idle frames outlast the 45 in which the menu does not react.
  for (int frame = 0; frame < 60; ++frame) Frame();
  const std::vector<MainMenuRole> visited = WalkDown(6);
  for (MainMenuRole role : visited) {
    EXPECT_TRUE(role == MainMenuRole::CreateRoom || role == MainMenuRole::JoinRoom ||
                role == MainMenuRole::Back)
        << "a hidden button was reached";
  }
  // With three buttons on show, moves 0 and 3 land on the same one wherever the walk starts.
  EXPECT_EQ(visited[0], visited[3]) << "Down from the last comes round to the first";
}

// A pad cannot press the folder: reaching the settings under it unfolds it, and the walk goes on to the
// credits, which a pad then runs.
TEST_F(MainMenu, ThePadUnfoldsTheFolderAndReachesTheCredits) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  for (int frame = 0; frame < 60; ++frame) Frame();
  // Shows that the folder is still closed at the start; otherwise the alpha check after the walk
  // would prove nothing.
  ASSERT_LT(Button(MainMenuRole::Credits)->alpha, 0.5);
  const std::vector<MainMenuRole> visited = WalkDown(6);
  // The list holds where each Down lands, not the button selected before the first move.
  EXPECT_EQ(visited, (std::vector<MainMenuRole>{MainMenuRole::Multiplayer, MainMenuRole::Extras,
                                                MainMenuRole::Settings, MainMenuRole::Notice,
                                                MainMenuRole::Community, MainMenuRole::Credits}));
  EXPECT_GE(Button(MainMenuRole::Credits)->alpha, 0.5);
}

TEST_F(MainMenu, ClosingTheModScreenBringsBackTheLevelOnShow) {
  ChangeToMutiMenu(true);
  // The mod screen hides every button while it is open.
  TheWorld().ForEach<objNewMainMenuButton>([](objNewMainMenuButton& button) { button.hide = true; });
  // Every hide flag was overwritten above, so the level to bring back cannot be read from the
  // buttons; it has to come from the state ChangeToMutiMenu left.
  MainMenuModdingClosed();
  EXPECT_FALSE(Button(MainMenuRole::Back)->hide);
  EXPECT_TRUE(Button(MainMenuRole::Play)->hide) << "the main level stays away while the sub-menu shows";
}

TEST_F(MainMenu, FoldedButtonsIgnorePresses) {
  GameOptions().inputMethod = InputMethod::Touch;
  while (control_->Locked()) Frame();
  // Gives the folder time to fade its buttons below the 0.5 that separates folded from open.
  for (int frame = 0; frame < 60; ++frame) Frame();
  EXPECT_LT(Button(MainMenuRole::Credits)->alpha, 0.5);
  Press(MainMenuRole::Credits);
  // An accepted press selects its button, as the one on Settings below does, so the selection
  // tells whether this one was ignored.
  EXPECT_NE(control_->itemSelected.Get(), Button(MainMenuRole::Credits));
  Press(MainMenuRole::Settings);
  EXPECT_EQ(control_->itemSelected.Get(), Button(MainMenuRole::Settings)) << "the upper two stay in reach";
}

}  // namespace

namespace {

TEST_F(MainMenu, TheExtrasBadgeMarksNewUnlocksAndGoesWhenTheExtrasOpen) {
  GameConfig& config = TheGameConfig();
  // A full copy, because opening the extras writes to the configuration too, not just the
  // assignments made here.
  const GameConfig saved = config;
  objNewMainMenuButton* extras = Button(MainMenuRole::Extras);
  ASSERT_NE(extras, nullptr);
  // The badge shows when the feats unlock more entries than were announced: 13 feats make four, so
  // 4 announced gives no badge and 3 gives one; 100 feats stop at eight.
  struct Case {
    double feats;
    double announced;
    bool badge;
  };
  // Only the first eight entries count: past 43 feats nothing more is announced.
  for (const Case c : {Case{13, 4, false}, Case{13, 3, true}, Case{100, 8, false}, Case{0, 0, false}}) {
    config.totalFeatsAchieved = c.feats;
    config.extrasUnlocked = c.announced;
    // Cleared so that a badge seen below was set by this round's alarm and not left by the round
    // before.
    extras->attention = false;
    // An alarm of 1 runs out in the next frame, which makes the button work out its badge again
    // from the new numbers.
    extras->SetAlarm(0, 1);
    Frame();
    EXPECT_EQ(extras->attention, c.badge) << c.feats << " " << c.announced;
  }
  config.totalFeatsAchieved = 20;
  config.extrasUnlocked = 0;
  extras->SetAlarm(0, 1);
  Frame();
  ASSERT_TRUE(extras->attention);
  // The press must wait for the lock to end and also for the button to finish sliding in, when
  // xOff is down to 0.
  GameOptions().inputMethod = InputMethod::Touch;
  while (control_->Locked() || extras->xOff > 0) Frame();
  Press(MainMenuRole::Extras);
  EXPECT_FALSE(extras->attention);
  EXPECT_TRUE(TheWorld().Any(KindOf<objExtras>()));
  // Opening the extras stores the new count: 20 feats unlock five entries, so the badge stays away
  // until a sixth.
  EXPECT_EQ(config.extrasUnlocked, 5);
  config = saved;
}

}  // namespace

namespace {

// Play and Co-op show their names painted in English only in English; in another language their bare
// art carries the name in that language's words.
TEST_F(MainMenu, PlayAndCoopArePaintedInEnglishAndWrittenInOtherLanguages) {
  Languages& languages = GameLanguages();
  const Languages saved = languages;
  const std::string language = GameOptions().language;
  languages.maps["english"] = {{"uiPlayStart", "Play"}, {"uiMutiPlay", "Co-op"}};
  languages.maps["chinese"] = {{"uiPlayStart", "开始"}, {"uiMutiPlay", "合作游戏"}};
  // Frame 1 is the painted art and goes with an empty text; frame 0 is the bare art and needs the
  // word from the language's table.
  struct Case {
    const char* language;
    MainMenuRole role;
    double frame;
    const char* text;
  };
  for (const Case c :
       {Case{"english", MainMenuRole::Play, 1, ""}, Case{"english", MainMenuRole::Multiplayer, 1, ""},
        Case{"chinese", MainMenuRole::Play, 0, "开始"},
        Case{"chinese", MainMenuRole::Multiplayer, 0, "合作游戏"}}) {
    GameOptions().language = c.language;
    objNewMainMenuButton* button = Button(c.role);
    // Emptied first, so that a word found afterwards was written by the alarm under the language
    // just set.
    button->text.clear();
    button->SetAlarm(0, 1);
    Frame();
    EXPECT_EQ(button->imageIndex, c.frame) << c.language;
    EXPECT_EQ(button->text, c.text) << c.language;
  }
  languages = saved;
  GameOptions().language = language;
}

}  // namespace

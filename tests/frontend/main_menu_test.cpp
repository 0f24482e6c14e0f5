#include "frontend/main_menu.h"

#include "engine/runtime/world.h"
#include "front_end_fixture.h"
#include "frontend/save_select.h"

namespace {

class MainMenu : public FrontEndTest {
 protected:
  void SetUp() override {
    FrontEndTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_TRUE(EnterRoom("rmMainMenu"));
    control_ = Create<objMainMenuControl>(0, 0);
    Frame();
  }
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
    const Vec2 at = MainMenuToGui(button.Large() ? button.x - button.xOff : button.x,
                                  button.Large() ? button.y : button.y - button.yOff);
    Frame(PointerAt(at.x, at.y, true));
    Frame(PointerAt(at.x, at.y));
  }
  static bool ListOpen() { return TheWorld().Any(KindOf<uiSaveSelect>()); }
  Ref<objMainMenuControl> control_;
};

TEST_F(MainMenu, NoButtonReactsForTheFirst45Frames) {
  GameOptions().inputMethod = InputMethod::Touch;
  for (int frame = 0; frame < 20; ++frame) {
    Press(MainMenuRole::Play);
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
  EXPECT_LE(control_->Alarm(0), 15);
  EXPECT_GE(control_->Alarm(0), 13);
}

TEST_F(MainMenu, TheSubMenuSwapsTheButtonsTheLogoAndTheFolder) {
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
  for (int frame = 0; frame < 60; ++frame) Frame();
  UiInput down;
  down.down = true;
  std::vector<MainMenuRole> visited;
  for (int move = 0; move < 6; ++move) {
    Frame(down);
    for (int frame = 0; frame < 15; ++frame) Frame();
    visited.push_back(control_->itemSelected->role);
  }
  for (MainMenuRole role : visited) {
    EXPECT_TRUE(role == MainMenuRole::CreateRoom || role == MainMenuRole::JoinRoom ||
                role == MainMenuRole::Back)
        << "a hidden button was reached";
  }
  EXPECT_EQ(visited[0], visited[3]) << "Down from the last comes round to the first";
}

TEST_F(MainMenu, ClosingTheModScreenBringsBackTheLevelOnShow) {
  ChangeToMutiMenu(true);
  // The mod screen hides every button while it is open.
  TheWorld().ForEach<objNewMainMenuButton>([](objNewMainMenuButton& button) { button.hide = true; });
  MainMenuModdingClosed();
  EXPECT_FALSE(Button(MainMenuRole::Back)->hide);
  EXPECT_TRUE(Button(MainMenuRole::Play)->hide) << "the main level stays away while the sub-menu shows";
}

TEST_F(MainMenu, FoldedButtonsIgnorePresses) {
  GameOptions().inputMethod = InputMethod::Touch;
  while (control_->Locked()) Frame();
  for (int frame = 0; frame < 60; ++frame) Frame();
  EXPECT_LT(Button(MainMenuRole::Credits)->alpha, 0.5);
  Press(MainMenuRole::Credits);
  EXPECT_NE(control_->itemSelected.Get(), Button(MainMenuRole::Credits));
  Press(MainMenuRole::Settings);
  EXPECT_EQ(control_->itemSelected.Get(), Button(MainMenuRole::Settings)) << "the upper two stay in reach";
}

}  // namespace

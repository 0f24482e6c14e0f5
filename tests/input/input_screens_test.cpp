#include <gtest/gtest.h>

#include <filesystem>

#include "app/game_host.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/input/vk.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/transition.h"
#include "input/binding_capture.h"
#include "input/custom_edit_control.h"
#include "input/input_select.h"
#include "input/input_update.h"
#include "input/logical_input.h"
#include "input/rebind_menu.h"
#include "input/touch_layout.h"
#include "input/touch_routing.h"
#include "platform/display_area.h"
#include "player/objPlayer.h"
#include "ui/screen_buttons.h"
#include "world/world_control.h"

namespace {

InputEvent Down(int finger, double x, double y) {
  return InputEvent::Touch(InputEventType::TouchDown, finger, x, y);
}
InputEvent Move(int finger, double x, double y) {
  return InputEvent::Touch(InputEventType::TouchMove, finger, x, y);
}
InputEvent Up(int finger, double x, double y) {
  return InputEvent::Touch(InputEventType::TouchUp, finger, x, y);
}

class Owner : public Instance {};
TILLWICK_KIND(Owner, {});

// A world on a 1280 x 720 GUI with the shipped sprites (their sizes lay the screens out), and frames
// that run the input update before the world, as the world controller's begin step does.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetWorld();
    const std::filesystem::path assets = FindAssetsFolder();
    if (assets.empty() || !LoadSpriteBank(assets.string()))
      GTEST_SKIP() << "no baked assets beside the tests";
    StartNullRenderer(1280, 720);
    SetGuiSize(1280, 720);
    devices.SetGuiSize(1280, 720);
    GameOptions() = Options{};
    GameOptions().inputMethod = InputMethod::KeyboardMouse;
    GameInput() = InputGlobals{};
    InputInit();
    SetWorldInput(&devices);
  }
  void TearDown() override {
    ResetWorld();
    SetWorldInput(nullptr);
  }
  void Frame(std::initializer_list<InputEvent> events = {}) {
    for (const InputEvent& event : events) devices.Push(event);
    devices.BeginFrame();
    InputUpdate(devices);
    TheWorld().RunFrame();
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) Frame();
  }
  void Tap(int finger, double x, double y) {
    Frame({Down(finger, x, y)});
    Frame({Up(finger, x, y)});
  }

  Input devices;
};

TEST(BindingCapture, AMouseCaptureRearmsDetectionSoTheNextOneIgnoresOldText) {
  GameOptions().inputMethod = InputMethod::KeyboardMouse;
  GameInput() = InputGlobals{};
  InputInit();
  GameInput().startDetection = false;
  Input devices;
  devices.Push(InputEvent::MouseButton(mouse::kMiddle, true));
  devices.BeginFrame();
  EXPECT_EQ(InputDetect(devices), mouse::kMiddle);
  EXPECT_TRUE(GameInput().startDetection);
  // Text typed before the next capture began is not its binding.
  devices.Push(InputEvent::MouseButton(mouse::kMiddle, false));
  devices.Push(InputEvent::Typed("q"));
  devices.BeginFrame();
  EXPECT_EQ(InputDetect(devices), kUnbound);
}

TEST(InputSelect, DesktopsGetKeyboardAndMouseEverythingElseTouch) {
  const std::pair<Platform, InputMethod> cases[] = {
      {Platform::Windows, InputMethod::KeyboardMouse}, {Platform::Linux, InputMethod::KeyboardMouse},
      {Platform::MacOs, InputMethod::KeyboardMouse},   {Platform::Uwp, InputMethod::Touch},
      {Platform::Android, InputMethod::Touch},         {Platform::Switch, InputMethod::Touch}};
  for (const auto& [platform, method] : cases) EXPECT_EQ(PlatformInputMethod(platform), method);
}

TEST_F(ScreenTest, EveryPassThroughInputSelectSetsThePlatformsMethodWritesItAndMovesOn) {
  TempFolder folder;
  ASSERT_TRUE(FilesOpen(folder.Path() / "data", folder.Path() / "assets"));
  TheRooms().Clear();
  TheRooms().Add({.name = "rmInputSelect",
                  .width = 1280,
                  .height = 720,
                  .instances = {{.id = 100950, .kind = "objInputSelect"}}});
  TheRooms().Add({.name = "rmGame", .width = 1280, .height = 720});
  GameInput().platform = Platform::Android;
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    // A pad found in the last game does not outlast the title.
    GameOptions().inputMethod = InputMethod::Gamepad1;
    ASSERT_TRUE(EnterRoom("rmInputSelect"));
    Frame();
    Frame();
    EXPECT_EQ(GameOptions().inputMethod, InputMethod::Touch);
    EXPECT_EQ(CurrentRoomName(), "rmGame");
    EXPECT_TRUE(FileExists("config.txt"));
  }
  TheRooms().Clear();
}

TEST(InputSelect, AConsolesPadConnectedBeforeThePassGoesOnDrivingIt) {
  // A pad in slot 2 only, as the consoles' services may bind any slot.
  Input withPad;
  withPad.Push(InputEvent::PadConnected(2, "pad"));
  withPad.BeginFrame();
  const Input withoutPad;
  const struct {
    Platform platform;
    const Input* devices;
    InputMethod method;
  } cases[] = {
      {Platform::Switch, &withPad, InputMethod::Gamepad1},
      {Platform::Ps4, &withPad, InputMethod::Gamepad1},
      {Platform::XboxOne, &withPad, InputMethod::Gamepad1},
      {Platform::XboxOne, &withoutPad, InputMethod::Touch},
      {Platform::Switch, nullptr, InputMethod::Touch},
      // A phone's pad waits to be discovered again; a desktop keeps the keyboard.
      {Platform::Android, &withPad, InputMethod::Touch},
      {Platform::Linux, &withPad, InputMethod::KeyboardMouse},
  };
  for (const auto& entry : cases) {
    SCOPED_TRACE(static_cast<int>(entry.platform));
    EXPECT_EQ(InputMethodAtSelect(entry.platform, entry.devices), entry.method);
  }
}

TEST_F(ScreenTest, RebindMenuRefusesToCloseWhileAnActionHasNoKey) {
  objRebindMenu& menu = *Create<objRebindMenu>(0, 0, 0);
  KeyboardBinding(LogicalInput::Interact) = {kUnbound, kUnbound};
  Frames(20);
  Frame({InputEvent::Key(vk::kEscape, true)});
  Frame({InputEvent::Key(vk::kEscape, false)});
  EXPECT_FALSE(menu.kill);
  EXPECT_LT(menu.actionAnim[5], 5);
  // The pad's Dodge has no binding by default, and that does not hold the menu open.
  KeyboardBinding(LogicalInput::Interact) = {'E', kUnbound};
  Frame({InputEvent::Key(vk::kEscape, true)});
  EXPECT_TRUE(menu.kill);
  Frames(12);
  EXPECT_EQ(TheWorld().Count(KindOf<objRebindMenu>()), 0);
}

TEST_F(ScreenTest, RebindMenuResetsTheShownPageAfterTheWholeHold) {
  Create<objRebindMenu>(0, 0, 0);
  Frames(10);
  for (int held : {176, 177}) {
    SCOPED_TRACE(held);
    KeyboardBinding(LogicalInput::Interact) = {'F', kUnbound};
    GamepadBinding(LogicalInput::Interact) = {pad::kFace4, kUnbound};
    devices.Push(InputEvent::Key(vk::kBackspace, true));
    Frames(held);
    Frame({InputEvent::Key(vk::kBackspace, false)});
    const bool reset = held == 177;
    EXPECT_EQ(KeyboardBinding(LogicalInput::Interact)[0], reset ? 'E' : 'F');
    // Only the page shown.
    EXPECT_EQ(GamepadBinding(LogicalInput::Interact)[0], pad::kFace4);
  }
}

TEST_F(ScreenTest, RebindMenuBindsAClickedMouseButtonWithoutSelectingAnotherCell) {
  objRebindMenu& menu = *Create<objRebindMenu>(0, 0, 0);
  Frames(20);
  // Attack's secondary cell, then the right button.
  const objRebindMenu::Cell cell = menu.CellOf(6, 1);
  const double x = (cell.left + cell.right) / 2;
  const double y = (cell.top + cell.bottom) / 2;
  Frame({InputEvent::MouseMove(x, y), InputEvent::MouseButton(mouse::kLeft, true)});
  Frame({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_EQ(menu.actionActive, 6);
  EXPECT_EQ(menu.slotActive, 1);
  Frame({InputEvent::MouseButton(mouse::kRight, true)});
  EXPECT_EQ(menu.actionActive, objRebindMenu::kNoRow);
  EXPECT_EQ(KeyboardBinding(LogicalInput::X)[1], mouse::kRight);
  // Right-click moved away from B, which gets the empty slot's code in its place.
  EXPECT_EQ(KeyboardBinding(LogicalInput::B)[0], kUnbound);
  // A left click that is bound does not also pick the cell under it.
  Frame({InputEvent::MouseButton(mouse::kRight, false)});
  const objRebindMenu::Cell other = menu.CellOf(2, 0);
  Frame({InputEvent::MouseMove((other.left + other.right) / 2, (other.top + other.bottom) / 2),
         InputEvent::MouseButton(mouse::kLeft, true)});
  EXPECT_EQ(menu.actionSelected, 2);
  EXPECT_EQ(menu.actionActive, 2);
  Frame({InputEvent::MouseButton(mouse::kLeft, false)});
  const objRebindMenu::Cell below = menu.CellOf(8, 0);
  Frame({InputEvent::MouseMove((below.left + below.right) / 2, (below.top + below.bottom) / 2),
         InputEvent::MouseButton(mouse::kLeft, true)});
  EXPECT_EQ(KeyboardBinding(LogicalInput::Down)[0], mouse::kLeft);
  EXPECT_EQ(menu.actionSelected, 2);
  EXPECT_EQ(menu.actionActive, objRebindMenu::kNoRow);
}

TEST_F(ScreenTest, OnAPhoneATapCapturesTheCellItLandsOnAndNothingElsewhere) {
  GameInput().platform = Platform::Android;
  GameOptions().inputMethod = InputMethod::Touch;
  objRebindMenu& menu = *Create<objRebindMenu>(0, 0, 0);
  EXPECT_TRUE(menu.gamepadOnly);
  EXPECT_FALSE(menu.KeyboardPage());
  Frames(20);
  Tap(0, 100, 690);
  EXPECT_FALSE(menu.Capturing());
  const objRebindMenu::Cell cell = menu.CellOf(7, 1);
  Tap(0, (cell.left + cell.right) / 2, (cell.top + cell.bottom) / 2);
  EXPECT_EQ(menu.actionActive, 7);
  EXPECT_EQ(menu.slotActive, 1);
  // The disabled Dodge row takes no tap at all.
  menu.actionActive = objRebindMenu::kNoRow;
  const objRebindMenu::Cell dodge = menu.CellOf(objRebindMenu::kDodgeRow, 0);
  Tap(0, (dodge.left + dodge.right) / 2, (dodge.top + dodge.bottom) / 2);
  EXPECT_FALSE(menu.Capturing());
  EXPECT_EQ(menu.actionSelected, 7);
}

class EditorTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    GameOptions().inputMethod = InputMethod::Touch;
    TouchControllerCreate();
    FirstRunTouchLayout(GameOptions(), Mobile().art, 1280, 720, 0);
  }
  objCustomEditControl& Open() {
    objCustomEditControl& editor = *Create<objCustomEditControl>(0, 0, 0);
    Frame();
    return editor;
  }
  void Press(const objCustomEditControl::Rect& r) { Tap(0, r.cx, r.cy); }
};

TEST_F(EditorTest, OpeningWithNoValidPresetShowsPresetOne) {
  for (int stored : {0, 4}) {
    GameOptions().touchPreset = stored;
    objCustomEditControl& editor = Open();
    EXPECT_EQ(GameOptions().touchPreset, 1);
    EXPECT_DOUBLE_EQ(editor.working[0].x, GameOptions().Place(1, TouchControl::Stick).x);
    DestroyInstance(editor);
  }
}

TEST_F(EditorTest, DragsStayInTheirRegionAndOnlySaveStoresTheActivePreset) {
  objCustomEditControl& editor = Open();
  const TouchPlace start = GameOptions().Place(1, TouchControl::InteractX);
  Frame({Down(0, start.x, start.y)});
  Frames(11);
  // Past the top: held at 0.3 of the height; the arrow keys then go 2 px further.
  Frame({Move(0, start.x, 5)});
  Frame({Up(0, start.x, 5)});
  EXPECT_EQ(editor.current_btn_select, static_cast<int>(TouchControl::InteractX));
  EXPECT_DOUBLE_EQ(editor.Selected().y, 0.3 * 720);
  Frame();
  Press(editor.GetLayout().up);
  EXPECT_DOUBLE_EQ(editor.Selected().y, 0.3 * 720 - 2);
  // The size knob dragged far past its left end.
  Frame({Down(0, editor.KnobX(true), editor.KnobY(true))});
  Frame({Move(0, 0, editor.KnobY(true))});
  Frame({Up(0, 0, editor.KnobY(true))});
  EXPECT_DOUBLE_EQ(editor.Selected().size, 0.5);
  EXPECT_DOUBLE_EQ(GameOptions().Place(1, TouchControl::InteractX).y, start.y);
  Frame();
  Press(editor.GetLayout().save);
  EXPECT_DOUBLE_EQ(GameOptions().Place(1, TouchControl::InteractX).y, 0.3 * 720 - 2);
  EXPECT_DOUBLE_EQ(GameOptions().Place(2, TouchControl::InteractX).y, start.y);
  Frames(10);
  EXPECT_EQ(TheWorld().Count(KindOf<objCustomEditControl>()), 0);
}

TEST_F(EditorTest, PickingAPresetActivatesItAtOnceAndBackKeepsIt) {
  GameOptions().Place(2, TouchControl::Stick).x = 77;
  objCustomEditControl& editor = Open();
  editor.working[0].x = 300;
  Press(editor.GetLayout().openKey);
  EXPECT_TRUE(editor.dropBox_open);
  Frame();
  Press(editor.GetLayout().entries[1]);
  EXPECT_EQ(GameOptions().touchPreset, 2);
  EXPECT_DOUBLE_EQ(editor.working[0].x, 77);
  Frame();
  Press(editor.GetLayout().back);
  Frames(10);
  EXPECT_EQ(TheWorld().Count(KindOf<objCustomEditControl>()), 0);
  EXPECT_EQ(GameOptions().touchPreset, 2);
  EXPECT_DOUBLE_EQ(GameOptions().Place(2, TouchControl::Stick).x, 77);
}

TEST_F(EditorTest, ResetGivesTheFirstRunPlacesClearOfTheNotch) {
  GameInput().platform = Platform::Android;
  SetScreenGuiRatio(1.5);
  SetDisplayCutouts(0, 90);  // 60 GUI px
  objCustomEditControl& editor = Open();
  for (TouchPlace& place : editor.working) place = {1, 2, 0.5, 0.5};
  Press(editor.GetLayout().reset);
  Options fresh;
  FirstRunTouchLayout(fresh, Mobile().art, 1280, 720, 60);
  for (TouchControl control : {TouchControl::Stick, TouchControl::Action, TouchControl::Dash,
                               TouchControl::InteractX, TouchControl::InteractY}) {
    const TouchPlace& want = fresh.Place(1, control);
    const TouchPlace& got = editor.working[static_cast<int>(control)];
    EXPECT_DOUBLE_EQ(got.x, want.x);
    EXPECT_DOUBLE_EQ(got.y, want.y);
    EXPECT_DOUBLE_EQ(got.size, want.size);
  }
  SetDisplayCutouts(0, 0);
  SetScreenGuiRatio(1);
}

class ButtonTest : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    ThePlayerWorld().devices = &devices;
  }
  void TearDown() override {
    ThePlayerWorld().devices = nullptr;
    GameOptions().bouncyAnimations = true;
    ScreenTest::TearDown();
  }
};

// A new button grows from 3 to 4; once its opening is over a tap shrinks it back to 3 for good. With
// bouncy animations off each change shows at once.
TEST_F(ButtonTest, AButtonGrowsOnceAndATapAfterItsOpeningShrinksIt) {
  for (const bool bouncy : {true, false}) {
    GameOptions().bouncyAnimations = bouncy;
    Owner& owner = *Create<Owner>(0, 0, 0);
    objExitButton& button = *CreateExitButton(owner, 200, 200);
    Frame();
    if (bouncy)
      EXPECT_LT(button.scale, 3.5);
    else
      EXPECT_DOUBLE_EQ(button.scale, 4);
    Frames(99);
    EXPECT_NEAR(button.scale, 4, 1e-4);
    EXPECT_FALSE(button.introAnim);
    // The very next frame's tap already counts as after the opening.
    Frame({Down(0, 200, 200)});
    EXPECT_TRUE(button.pressed);
    if (bouncy)
      EXPECT_GT(button.scale, 3.5);
    else
      EXPECT_DOUBLE_EQ(button.scale, 3);
    Frame({Up(0, 200, 200)});
    Frames(120);
    EXPECT_NEAR(button.scale, 3, 1e-4);
    DestroyInstance(owner);
    Frame();
    EXPECT_EQ(TheWorld().Count(KindOf<objExitButton>()), 0);
  }
}

// Who may press which button: the exit button takes a mouse click in any method and a second finger by
// its own place; the build button takes taps only on a touch screen.
TEST_F(ButtonTest, TheExitButtonTakesClicksAndSecondFingersTheBuildButtonOnlyTouch) {
  Owner& owner = *Create<Owner>(0, 0, 0);
  objExitButton& exit = *CreateExitButton(owner, 200, 200);
  CreateBuildButton(owner, 600.4, 200);
  objBuildButton* build = nullptr;
  TheWorld().ForEach<objBuildButton>([&](objBuildButton& b) { build = &b; });
  ASSERT_NE(build, nullptr);
  EXPECT_DOUBLE_EQ(build->x, 600);
  Tap(0, 200, 200);
  Tap(0, 600, 200);
  EXPECT_TRUE(exit.pressed);
  EXPECT_FALSE(build->pressed);

  exit.pressed = false;
  GameOptions().inputMethod = InputMethod::Touch;
  Frame({Down(0, 900, 500)});
  Frame({Down(1, 200, 200)});
  EXPECT_TRUE(exit.pressed);
  Frame({Up(1, 200, 200), Up(0, 900, 500)});
  Frame({Down(1, 600, 200)});
  EXPECT_TRUE(build->pressed);
  Frame({Up(1, 600, 200)});
}

// A closing owner takes its button along: while `kill` is set no tap presses it and it fades with the
// owner; an owner let go of removes the button at its next step.
TEST_F(ButtonTest, AButtonFadesWithItsClosingOwnerAndGoesWithIt) {
  Owner& owner = *Create<Owner>(0, 0, 0);
  objExitButton& button = *CreateExitButton(owner, 200, 200);
  Frames(2);
  button.kill = true;
  owner.alpha = 0.4;
  Tap(0, 200, 200);
  EXPECT_FALSE(button.pressed);
  EXPECT_DOUBLE_EQ(button.alpha, 0.4);
  button.owner = {};
  Frame();
  EXPECT_EQ(TheWorld().Count(KindOf<objExitButton>()), 0);
}

// Times the exit button takes no tap: while a room change is under way, and while hidden; a hidden
// button skips its steps, so it outlives its owner until it shows again.
TEST_F(ButtonTest, TheExitButtonRestsDuringATransitionAndWhileHidden) {
  Owner& owner = *Create<Owner>(0, 0, 0);
  objExitButton& button = *CreateExitButton(owner, 200, 200);
  Frames(2);
  Ref<objTransition> transition = Create<objTransition>(0, 0, 0);
  Tap(0, 200, 200);
  EXPECT_FALSE(button.pressed);
  DestroyInstance(*transition);
  Frame();
  button.bNoDraw = true;
  Tap(0, 200, 200);
  EXPECT_FALSE(button.pressed);
  DestroyInstance(owner);
  Frames(3);
  EXPECT_EQ(TheWorld().Count(KindOf<objExitButton>()), 1);
  button.bNoDraw = false;
  Frame();
  EXPECT_EQ(TheWorld().Count(KindOf<objExitButton>()), 0);
}

}  // namespace

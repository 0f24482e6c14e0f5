#include "input/touch_hud.h"

#include <gtest/gtest.h>

#include "engine/runtime/world.h"
#include "input_fixture.h"
#include "menus/info_panel.h"
#include "menus/menu_fixture.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "net/session/shared_chest.h"
#include "world/hud.h"
#include "world/world_control.h"

namespace {

class TouchHud : public InputTest {
 protected:
  void SetUp() override {
    InputTest::SetUp();
    UseMethod(InputMethod::Touch);
    GameOptions().touchPreset = 1;
    GameOptions().Place(1, TouchControl::Stick) = {150, 600, 1, 1};
  }
  const InputFrameFacts acting{.playerExists = true, .playerCanMove = true};
};

}  // namespace

TEST(TouchHudStick, FramesByDirectionSector) {
  const std::pair<double, int> cases[] = {{0, 1},     {22.4, 1},  {22.5, 2},  {67.5, 3},  {90, 3},
                                          {112.5, 4}, {157.5, 5}, {202.5, 6}, {247.5, 7}, {292.5, 8},
                                          {337.4, 8}, {337.5, 1}, {359.9, 1}};
  for (const auto& [direction, frame] : cases) EXPECT_EQ(StickFrame(true, direction), frame) << direction;
  EXPECT_EQ(StickFrame(false, 90), 0);
}

TEST_F(TouchHud, APromptFadesInAndOutOverFourFramesAndTakesTapsWhileDrawn) {
  TouchController& mobile = Mobile();
  for (double expected : {0.25, 0.5, 0.75, 1.0, 1.0}) {
    mobile.showInteract = true;
    TouchHudDrawPrompts(acting);
    EXPECT_DOUBLE_EQ(mobile.opacityInteract, expected);
    EXPECT_TRUE(mobile.pressableInteract);
    EXPECT_FALSE(mobile.showInteract);  // asked for again every frame
  }
  for (double expected : {0.75, 0.5, 0.25}) {
    TouchHudDrawPrompts(acting);
    EXPECT_DOUBLE_EQ(mobile.opacityInteract, expected);
    EXPECT_TRUE(mobile.pressableInteract);
  }
  TouchHudDrawPrompts(acting);
  EXPECT_EQ(mobile.opacityInteract, 0);
  EXPECT_FALSE(mobile.pressableInteract);
  EXPECT_FALSE(mobile.pressableY);
}

TEST_F(TouchHud, PromptsHoldStillWhileThePlayerCannotActAndOffTouch) {
  TouchController& mobile = Mobile();
  mobile.showY = true;
  TouchHudDrawPrompts(acting);
  mobile.showY = true;
  const InputFrameFacts stuck[] = {{.playerExists = true, .playerCanMove = true, .menuOpen = true},
                                   {.playerExists = true},
                                   {},
                                   {.playerExists = true, .playerCanMove = true, .dialogShown = true}};
  for (const InputFrameFacts& facts : stuck) TouchHudDrawPrompts(facts);
  UseMethod(InputMethod::Gamepad1);
  TouchHudDrawPrompts(acting);
  EXPECT_DOUBLE_EQ(mobile.opacityY, 0.25);
  EXPECT_TRUE(mobile.showY);
  EXPECT_TRUE(mobile.pressableY);

  // On a minecart the player acts even though it cannot walk.
  UseMethod(InputMethod::Touch);
  TouchHudDrawPrompts({.playerOnMinecart = true});
  EXPECT_DOUBLE_EQ(mobile.opacityY, 0.5);
}

TEST_F(TouchHud, TheFloatingStickRestsWhereTheLastDragBegan) {
  TouchController& mobile = Mobile();
  TouchHudDrawControls(devices, acting);
  EXPECT_DOUBLE_EQ(mobile.dyTapX, 150);
  EXPECT_DOUBLE_EQ(mobile.dyTapY, 600);

  const InputFrameFacts routed{.playerExists = true, .playerCanMove = true, .infoPanelExists = true};
  Frame({InputEvent::Touch(InputEventType::TouchDown, 0, 400, 500)}, routed);
  TouchHudDrawControls(devices, acting);
  EXPECT_DOUBLE_EQ(mobile.dyTapX, 400);
  Frame({InputEvent::Touch(InputEventType::TouchUp, 0, 420, 500)}, routed);
  TouchHudDrawControls(devices, acting);
  EXPECT_DOUBLE_EQ(mobile.dyTapX, 400);
  EXPECT_DOUBLE_EQ(mobile.dyTapY, 500);

  // The fixed stick never moves its rest.
  GameOptions().touchStickFixed = true;
  GameOptions().Place(1, TouchControl::Stick) = {100, 620, 1, 1};
  Frame({InputEvent::Touch(InputEventType::TouchDown, 0, 100, 620)}, routed);
  TouchHudDrawControls(devices, acting);
  EXPECT_DOUBLE_EQ(mobile.dyTapX, 400);
}

TEST_F(TouchHud, AFingerLeavesOneSparkAStepOnlyOnceItHasMovedMoreThanTenPixels) {
  TouchController& mobile = Mobile();
  mobile.dustParticles.clear();
  struct Step {
    double x, y;
    std::size_t sparks;
  };
  // From rest (0, 0 is no finger at all), then small and large moves along either axis.
  const Step steps[] = {{0, 0, 0}, {300, 500, 1}, {308, 505, 1}, {308, 516, 2}, {330, 516, 3}, {330, 516, 3}};
  for (const Step& step : steps) {
    mobile.actualTapLX = step.x;
    mobile.actualTapLY = step.y;
    TouchSparksAdd();
    EXPECT_EQ(mobile.dustParticles.size(), step.sparks) << step.x << ", " << step.y;
  }
  const DustRecord& spark = mobile.dustParticles.back();
  EXPECT_NEAR(spark.x, 330, 10);
  EXPECT_NEAR(spark.y, 516, 10);
  EXPECT_DOUBLE_EQ(spark.alpha, 0.4);
  EXPECT_EQ(mobile.prevTapLX, 330);
}

// A cart ride holds the player under a cutscene's bars. The stick gives way to them: under closed bars
// it is not drawn at all (its floating rest is not even taken), and as the bars leave at the ride's end
// it comes back, taking its rest from the layout.
TEST_F(MenuTest, TheTouchStickGivesWayToACartRidesBars) {
  GameOptions().inputMethod = InputMethod::Touch;
  GameOptions().touchPreset = 1;
  GameOptions().Place(1, TouchControl::Stick) = {150, 200, 1, 1};
  if (!TheWorldControl()) WorldControlCreate();
  TheWorldControl()->cutscene = true;
  TheWorldControl()->cutsceneAlpha = 1;
  player->canMove = false;
  player->onMinecart = Ref<Instance>(*player);
  Mobile().dyTapX = Mobile().dyTapY = -10000;
  TouchHudDrawControls(devices, WorldInputFacts());
  EXPECT_DOUBLE_EQ(Mobile().dyTapX, -10000) << "drawn over the closed bars";
  TheWorldControl()->cutscene = false;
  TheWorldControl()->cutsceneAlpha = 0.5;
  EXPECT_DOUBLE_EQ(WorldInputFacts().cutsceneCover, 0.5);
  TouchHudDrawControls(devices, WorldInputFacts());
  EXPECT_DOUBLE_EQ(Mobile().dyTapX, 150);
  EXPECT_DOUBLE_EQ(Mobile().dyTapY, 200);
  player->onMinecart = {};
}

// The shared chest's button is drawn in every input method that takes its presses, and a press counts
// only after a frame that drew it: the HUD draws it for the mouse, the touch controls by touch, and a
// press where nothing was drawn (the player held still by touch) summons nothing.
TEST_F(MenuTest, TheSharedChestButtonTakesPressesOnlyWhereItIsDrawn) {
  SetNetRole(NetRole::Host);
  TheSession().ClientCanUseRepository = true;
  if (!TheWorldControl()) WorldControlCreate();
  Create<objNewInfoPanel>(0, 0);
  SetWorldInput(&devices);
  SetGuiSize(1280, 720);
  auto press = [&](int finger) {
    const InputEvent down = finger == 0 ? InputEvent::MouseButton(mouse::kLeft, true)
                                        : InputEvent::Touch(InputEventType::TouchDown, 1, 784, 110);
    // The button's top-left corner, inside it whatever the size of its picture.
    devices.Push(InputEvent::MouseMove(784, 110));
    devices.Push(down);
    devices.BeginFrame();
    const bool taken = SharedChestButtonStep();
    devices.Push(finger == 0 ? InputEvent::MouseButton(mouse::kLeft, false)
                             : InputEvent::Touch(InputEventType::TouchUp, 1, 784, 110));
    devices.BeginFrame();
    return taken;
  };
  auto frame = [] { SharedChestButtonNewFrame(); };

  GameOptions().inputMethod = InputMethod::KeyboardMouse;
  frame();
  frame();
  EXPECT_FALSE(press(0)) << "nothing drawn yet";
  DrawHud(*player, true);
  frame();
  EXPECT_TRUE(press(0)) << "drawn beside the status panel for the mouse";
  frame();
  EXPECT_FALSE(press(0)) << "the frame before drew nothing";

  GameOptions().inputMethod = InputMethod::Touch;
  TouchHudCreate();
  mobile* controls = nullptr;
  world().ForEach<mobile>([&](mobile& made) { controls = &made; });
  ASSERT_NE(controls, nullptr);
  DrawHud(*player, true);
  frame();
  EXPECT_FALSE(press(1)) << "by touch the HUD leaves it to the touch controls";
  controls->OnGui();
  frame();
  EXPECT_TRUE(press(1));
  player->canMove = false;
  controls->OnGui();
  frame();
  EXPECT_FALSE(press(1)) << "the touch controls hide while the player cannot act";

  player->canMove = true;
  SetWorldInput(nullptr);
  TheSession() = {};
  SetNetRole(NetRole::NotConnected);
}

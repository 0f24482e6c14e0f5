#include <gtest/gtest.h>

#include <vector>

#include "engine/graphics/draw.h"
#include "engine/input/vk.h"
#include "frontend/menu_state.h"
#include "inventory/item_pop_up.h"
#include "inventory/reward_queue.h"
#include "objects/placed/parResource.h"
#include "player/objSpiritOrbAllocation.h"
#include "player/player_fixture.h"
#include "world/world_control.h"

namespace {

using Gifts = std::vector<SpiritGift>;

// The screen on a 1280 x 720 GUI, reading the fixture's devices as the game reads the world's.
class SpiritOrbTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    oldWidth_ = GuiWidth();
    oldHeight_ = GuiHeight();
    SetGuiSize(1280, 720);
    devices.Push(InputEvent::WindowResized(1280, 720));
    devices.SetGuiSize(1280, 720);
    SetWorldInput(&devices);
  }
  void TearDown() override {
    SetWorldInput(nullptr);
    SetGuiSize(oldWidth_, oldHeight_);
    PlayerTest::TearDown();
  }

  // The screen once its opening wait is over.
  objSpiritOrbAllocation& Open() {
    OpenSpiritOrbAllocation();
    objSpiritOrbAllocation* screen = Screen();
    EXPECT_NE(screen, nullptr);
    Frames(50);
    return *screen;
  }
  objSpiritOrbAllocation* Screen() {
    objSpiritOrbAllocation* found = nullptr;
    world().ForEach<objSpiritOrbAllocation>([&](objSpiritOrbAllocation& screen) { found = &screen; });
    return found;
  }
  void Tap(Vec2 at) {
    Frame({InputEvent::Touch(InputEventType::TouchDown, 0, at.x, at.y)});
    Frame({InputEvent::Touch(InputEventType::TouchUp, 0, at.x, at.y)});
  }

 private:
  int oldWidth_ = 0;
  int oldHeight_ = 0;
};

TEST_F(SpiritOrbTest, OnlyTheGiftsBelowTheirCapsAreOffered) {
  struct Case {
    double hpMax, energyMax;
    int level;
    Gifts gifts;
  };
  using enum SpiritGift;
  const Case cases[] = {
      {3, 72, 1, {Heart, Stamina, Strength, Level}},
      {17, 216, 65, {Heart, Strength}},
      {18, 192, 64, {Stamina, Strength, Level}},
      {18, 216, 65, {Strength}},
  };
  for (const Case& c : cases) {
    objPlayer& player = Player(100, 100);
    player.hpMax = c.hpMax;
    player.energyMax = c.energyMax;
    player.level = c.level;
    EXPECT_EQ(SpiritGiftsFor(player), c.gifts) << c.hpMax << " " << c.energyMax << " " << c.level;
    DestroyInstance(player);
  }
}

// A lone option stands 87.5 px left of the middle: the row steps 200 px but shifts by 175 an option.
TEST_F(SpiritOrbTest, TheRowStandsWhereItsStepsPutIt) {
  objPlayer& player = Player(100, 100);
  player.hpMax = 18;
  player.energyMax = 216;
  player.level = player.levelMax;
  objSpiritOrbAllocation& lone = Open();
  ASSERT_EQ(lone.maxOptions, 1);
  EXPECT_DOUBLE_EQ(lone.OptionCentre(0).x, 640 - 87.5);
  DestroyInstance(lone);
  player.hpMax = 3;
  player.level = 1;
  objSpiritOrbAllocation& full = Open();
  ASSERT_EQ(full.maxOptions, 3);
  EXPECT_DOUBLE_EQ(full.OptionCentre(0).x, 640 - 262.5);
  EXPECT_DOUBLE_EQ(full.OptionCentre(2).x, 640 + 137.5);
}

TEST_F(SpiritOrbTest, EachGiftRaisesItsStatAndFillsIt) {
  objPlayer& player = Player(100, 100);
  player.hp = 2;
  player.hpMax = 17;
  GiveSpiritGift(SpiritGift::Heart);
  EXPECT_EQ(player.hpMax, 18);
  EXPECT_EQ(player.hp, 18);
  EXPECT_EQ(SpiritGiftsFor(player).front(), SpiritGift::Stamina);

  player.energyMax = 192;
  player.energy = 30;
  player.eat = 60;
  GiveSpiritGift(SpiritGift::Stamina);
  EXPECT_EQ(player.energyMax, 216);
  EXPECT_EQ(player.energy, 216);
  EXPECT_LT(player.eat, 0);
  EXPECT_EQ(SpiritGiftsFor(player).front(), SpiritGift::Strength);

  GiveSpiritGift(SpiritGift::Strength);
  GiveSpiritGift(SpiritGift::Strength);
  EXPECT_EQ(player.wrath, 0.5);

  // A level keeps the experience gathered and raises the next one's by a fifth; none past the last.
  player.level = player.levelMax - 1;
  player.xpCap = 101;
  player.xp = 40;
  GiveSpiritGift(SpiritGift::Level);
  GiveSpiritGift(SpiritGift::Level);
  EXPECT_EQ(player.level, player.levelMax);
  EXPECT_EQ(player.skills, 1);
  EXPECT_EQ(player.xpCap, 122);
  EXPECT_EQ(player.xp, 40);
}

// A first tap selects; a tap on the selected option takes it on the next step, once, and the screen
// fades away. Taps during the opening wait do nothing.
TEST_F(SpiritOrbTest, ATapSelectsAndASecondTapTakesTheGift) {
  GameOptions().inputMethod = InputMethod::Touch;
  objPlayer& player = Player(100, 100);
  OpenSpiritOrbAllocation();
  objSpiritOrbAllocation* screen = Screen();
  ASSERT_NE(screen, nullptr);
  const Vec2 stamina = screen->OptionCentre(1);
  Tap(stamina);
  EXPECT_EQ(screen->selected, 0);
  Frames(50);
  EXPECT_TRUE(IsMenuOpen());
  Tap(stamina);
  EXPECT_EQ(screen->selected, 1);
  EXPECT_FALSE(screen->closing);
  EXPECT_EQ(player.energyMax, 72);
  Frames(15);
  Tap(stamina);
  Frame();
  EXPECT_EQ(player.energyMax, 96);
  EXPECT_EQ(player.hpMax, 3);
  Tap(stamina);
  Frames(15);
  EXPECT_EQ(Screen(), nullptr);
  EXPECT_EQ(player.energyMax, 96);
  EXPECT_FALSE(IsMenuOpen());
}

// With a pad, Right and Left step through the row and wrap at both ends; the attack button takes it.
TEST_F(SpiritOrbTest, ThePadStepsRoundTheRowAndTakesWithTheAttackButton) {
  GameOptions().inputMethod = InputMethod::Gamepad1;
  objPlayer& player = Player(100, 100);
  objSpiritOrbAllocation& screen = Open();
  ASSERT_EQ(screen.maxOptions, 4);
  Frame({InputEvent::PadConnected(0, "pad")});
  const auto hold = [&](int button, int frames) {
    Frame({InputEvent::PadButton(0, button, true)});
    Frames(frames - 1);
    Frame({InputEvent::PadButton(0, button, false)});
    Frames(12);
  };
  hold(pad::kPadLeft, 1);
  EXPECT_EQ(screen.selected, 3);
  hold(pad::kPadRight, 1);
  EXPECT_EQ(screen.selected, 0);
  // Held, it moves again every 10 frames.
  hold(pad::kPadRight, 21);
  EXPECT_EQ(screen.selected, 3);
  hold(pad::kFace3, 1);
  EXPECT_EQ(player.level, 2);
  EXPECT_EQ(player.skills, 1);
  EXPECT_EQ(player.hpMax, 3);
}

// In keyboard-and-mouse mode the pointer selects by hovering and the click takes.
TEST_F(SpiritOrbTest, ThePointerHoversAndClicks) {
  objPlayer& player = Player(100, 100);
  objSpiritOrbAllocation& screen = Open();
  const Vec2 strength = screen.OptionCentre(2);
  Frame({InputEvent::MouseMove(strength.x + 20, strength.y - 20)});
  Frame();
  EXPECT_EQ(screen.selected, 2);
  EXPECT_EQ(player.wrath, 0);
  Frame({InputEvent::MouseButton(mouse::kLeft, true)});
  Frame({InputEvent::MouseButton(mouse::kLeft, false)});
  EXPECT_EQ(player.wrath, 0.25);
  EXPECT_TRUE(screen.closing);
}

// While a choice is open a second orb waits in the queue and nothing on the ground is picked up.
TEST_F(SpiritOrbTest, TheChoiceHoldsTheQueueAndThePickUps) {
  Player(100, 100);
  ThePlayerWorld().openSpiritOrbScreen = OpenSpiritOrbAllocation;
  RewardQueue().clear();
  AddToQueue(RewardKind::SpiritOrb, kNoItem);
  AddToQueue(RewardKind::SpiritOrb, kNoItem);
  HandleQueue();
  HandleQueue();
  EXPECT_EQ(world().Count(KindOf<objSpiritOrbAllocation>()), 1);
  EXPECT_EQ(RewardQueue().size(), 1u);
  parResource& coins = Place<parResource>(100, 100);
  coins.item = Item::Coin;
  EXPECT_FALSE(coins.PickUp());
  DestroyInstance(*Screen(), false);
  EXPECT_TRUE(coins.PickUp());
  HandleQueue();
  EXPECT_EQ(world().Count(KindOf<objSpiritOrbAllocation>()), 1);
  EXPECT_TRUE(RewardQueue().empty());
}

}  // namespace

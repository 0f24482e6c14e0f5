#include "player/skill_room.h"

#include <gtest/gtest.h>

#include "core/game_state.h"
#include "engine/input/vk.h"
#include "engine/runtime/room.h"
#include "player/feats_room.h"
#include "player/player_fixture.h"
#include "save/save_files.h"
#include "ui/ui_input.h"

namespace {

// The room's controller and nodes with the character already in place: the slot is not read here, so
// the test takes the controller past its loading by hand.
class SkillRoomTest : public PlayerTest {
 protected:
  void SetUp() override {
    PlayerTest::SetUp();
    control = Create<objSkillGridControl>(400, 400, 1).Get();
    ASSERT_NE(control, nullptr);
    objPlayer* body = control->player.Get();
    ASSERT_NE(body, nullptr);
    body->skills = 1;
    control->loadFailed = false;
    control->skillDisplay = true;
    control->fadeIn = 0;
    for (const Ref<objSkill>& ref : control->nodes) {
      objSkill& node = *ref.Get();
      node.init = true;
      node.x = node.targetX;
      node.y = node.targetY;
      node.scale = 1;
      if (Skills().unlocked[node.skill] != SkillState::Hidden) node.frame = 1;
    }
  }
  void TearDown() override {
    TheUiInput() = UiInput{};
    PlayerTest::TearDown();
  }
  objSkill& Inspect(int skill) {
    objSkill& node = *control->nodes[skill].Get();
    control->skillSelected = control->nodes[skill];
    control->skillInspection = control->nodes[skill];
    return node;
  }
  void Hold(int frames) {
    TheUiInput() = UiInput{.pointerHeld = true};
    for (int i = 0; i < frames; ++i) Frame();
    TheUiInput() = UiInput{};
  }

  objSkillGridControl* control = nullptr;
};

TEST_F(SkillRoomTest, HoldingFillsTheGlowAndLearnsOnlyWhenItIsFull) {
  objSkill& economy = Inspect(16);
  Hold(195);
  EXPECT_FALSE(HasSkill(Skill::Economy));
  EXPECT_GT(economy.glowAlpha, 0.9);
  // Let go: the charge drains fast, so a new hold starts from nothing.
  Frames(7);
  EXPECT_EQ(economy.glowAlpha, 0);
  Hold(205);
  EXPECT_TRUE(HasSkill(Skill::Economy));
  EXPECT_EQ(economy.frame, 2);
  EXPECT_EQ(control->skillInspection.Get(), nullptr);
  // Its hidden neighbours come out; the roots it borders were out already.
  EXPECT_EQ(control->nodes[17]->frame, 1);
  EXPECT_EQ(control->nodes[20]->frame, 1);
  EXPECT_FALSE(control->nodes[17]->init);
  EXPECT_TRUE(control->nodes[0]->init);

  // The last point is spent: the next skill does not charge at all.
  Inspect(0);
  Hold(30);
  EXPECT_EQ(control->nodes[0]->glowAlpha, 0);
}

TEST_F(SkillRoomTest, AfterATreeResetLearningTakesFortyFrames) {
  Skills().skillReset = true;
  Inspect(48);
  Hold(39);
  EXPECT_FALSE(HasSkill(Skill::Magic));
  Hold(2);
  EXPECT_TRUE(HasSkill(Skill::Magic));
}

TEST_F(SkillRoomTest, MenuClosesTheOpenSkillBeforeItLeaves) {
  Inspect(32);
  Frame({InputEvent::Key(vk::kEscape, true)});
  Frame({InputEvent::Key(vk::kEscape, false)});
  EXPECT_EQ(control->skillInspection.Get(), nullptr);
  EXPECT_FALSE(control->leaving);
}

// A character that never loaded leaves the room dark, but the menu input still leads out of it.
TEST_F(SkillRoomTest, AnUnreadableSlotStillLeavesByTheMenu) {
  TheRooms().Add(RoomData{.name = "rmGame", .width = 1344, .height = 1344});
  control->loadFailed = true;
  control->skillDisplay = false;
  Frame({InputEvent::Key(vk::kEscape, true)});
  Frame({InputEvent::Key(vk::kEscape, false)});
  EXPECT_TRUE(control->leaving);
  Frame();
  EXPECT_EQ(CurrentRoomName(), "rmGame");
}

// The way back from the skill and feats rooms reloads the slot, so a game that could not be saved on
// the way in stays on the island rather than losing what was done since the last save.
TEST_F(SkillRoomTest, NeitherRoomIsEnteredWhenTheGameCouldNotBeSaved) {
  for (const char* name : {"rmGame", "rmSkillGrid", "rmFeats"})
    TheRooms().Add(RoomData{.name = name, .width = 1344, .height = 1344});
  EnterRoom("rmGame");
  // Whatever an earlier game in this process left behind, this is the slot's own game and the disk
  // fails under the first write of each save.
  TheGameEntry() = GameEntry{};
  for (bool (*open)() : {OpenSkillRoom, OpenFeatsRoom}) {
    SetStagedWriteFault(1);
    EXPECT_FALSE(open());
    Frame();
    EXPECT_EQ(CurrentRoomName(), "rmGame");
  }
  SetStagedWriteFault(0);
}

}  // namespace

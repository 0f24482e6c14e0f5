/*
 * Follows speech bubbles frame by frame: typing, moving on, ending a cutscene, and keeping inside
 * the visible area. The fixture replaces the speech hooks with recorders, so a test can see when
 * the speaker starts and stops talking and how often a cutscene ends. Say hangs a bubble on a
 * speaker, and Frame then drives both through the world with whatever input the test gives.
 */
#include "ui/speech_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "input/logical_input.h"
#include "ui_fixture.h"

namespace {

class tstSpeaker : public Instance {};
TILLWICK_KIND(tstSpeaker, {});

class SpeechTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    TheSpeechHooks() = {.setTalking = [this](Instance&, bool talking) { talks.push_back(talking); },
                        .endCutscene = [this](const objText&) { ++cutscenesEnded; }};
  }
  void TearDown() override {
    // The hooks capture this fixture, so they must not outlive it.
    TheSpeechHooks() = {};
    UiTest::TearDown();
  }
  Ref<objText> Say(Ref<tstSpeaker> speaker, std::initializer_list<const char*> lines) {
    Ref<objText> bubble = Create<objText>(speaker->x, speaker->y, -99);
    int i = 0;
    for (const char* line : lines) bubble->dialogue[i++] = line;
    bubble->owner = Ref<Instance>(speaker);
    // A single line is a passing remark: it neither ends a cutscene nor, as the tests below show,
    // reports talking.
    bubble->exitsCutscene = lines.size() > 1;
    return bubble;
  }
  static UiInput Interact() {
    UiInput input = PointerAt(-50, -50);
    input.interactPressed = true;
    return input;
  }
  std::vector<bool> talks;
  int cutscenesEnded = 0;
};

TEST_F(SpeechTest, ACutsceneBubbleMovesOnWithInteractAndEndsTheCutscene) {
  Ref<tstSpeaker> speaker = Create<tstSpeaker>(100, 100, 0);
  Ref<objText> bubble = Say(speaker, {"Hello there", "Bye"});
  Frame();
  // A press while the line still types does nothing.
  Frame(Interact());
  EXPECT_FALSE(bubble->fade);
  for (int frame = 0; frame < 20; ++frame) Frame();
  // textSpd counts the letters typed so far, and "Hello there" has 11, so the line is now complete
  // and a press may move it on.
  EXPECT_GE(bubble->textSpd, 11);
  Frame(Interact());
  EXPECT_TRUE(bubble->fade);
  EXPECT_EQ(talks, std::vector<bool>{true});
  for (int frame = 0; frame < 60; ++frame) Frame();
  // The old line has faded out and the second, index 1, has only begun to type, so textSpd has
  // started again from zero.
  EXPECT_EQ(bubble->text, 1);
  EXPECT_FALSE(bubble->fade);
  EXPECT_LT(bubble->textSpd, 1);
  for (int frame = 0; frame < 10; ++frame) Frame();
  Frame(Interact());
  // After the last line the press closes the bubble for good instead of fading to another one.
  EXPECT_TRUE(bubble->kill);
  // The Ref turns false once its instance is gone, which ends the loop early.
  for (int frame = 0; frame < 12 && bubble; ++frame) Frame();
  EXPECT_FALSE(bubble);
  EXPECT_EQ(cutscenesEnded, 1);
  // Talking is reported once for the whole conversation, not once per line.
  EXPECT_EQ(talks, (std::vector<bool>{true, false}));
}

// A tap moves a finished line on, but not the tap that presses the on-screen exit button.
TEST_F(SpeechTest, ATapMovesTheLineOnUnlessItPressesTheExitButton) {
  GameOptions().inputMethod = InputMethod::Touch;
  // The fixture restores GameOptions but not GameInput, so the test keeps its own copy.
  const InputGlobals saved = GameInput();
  Ref<tstSpeaker> speaker = Create<tstSpeaker>(100, 100, 0);
  Ref<objText> bubble = Say(speaker, {"Hi", "Bye"});
  for (int frame = 0; frame < 10; ++frame) Frame();
  // The finger is the pointer of the menus and the left button of the game at once.
  GameInput().mouseLeftPressed = true;
  GameInput().exitButtonPressed = true;
  Frame(PointerAt(10, 10, true));
  EXPECT_FALSE(bubble->fade);
  // The same tap again, with only the exit flag changed, so the flag alone decides.
  GameInput().exitButtonPressed = false;
  Frame(PointerAt(10, 10, true));
  EXPECT_TRUE(bubble->fade);
  GameInput() = saved;
}

TEST_F(SpeechTest, ABubbleGoesAtOnceWithItsSpeaker) {
  Ref<tstSpeaker> speaker = Create<tstSpeaker>(100, 100, 0);
  Ref<objText> bubble = Say(speaker, {"Hm."});
  for (int frame = 0; frame < 5; ++frame) Frame();
  EXPECT_GT(bubble->alpha, 0);
  DestroyInstance(*speaker);
  Frame();
  EXPECT_FALSE(bubble);
  // The bubble had one line, so neither hook has anything to report.
  EXPECT_TRUE(talks.empty());
  EXPECT_EQ(cutscenesEnded, 0);
}

TEST_F(SpeechTest, ABubbleStaysInsideTheScreenAtItsEdges) {
  const std::array<double, 4> view{0, 0, 320, 180};
  TheSpeechHooks().visibleArea = [view] { return std::optional(view); };
  Ref<tstSpeaker> middle = Create<tstSpeaker>(160, 120, 0);
  Ref<objText> free = Say(middle, {"Over my head"});
  Ref<tstSpeaker> corner = Create<tstSpeaker>(4, 2, 0);
  Ref<objText> held = Say(corner, {"Up here in the corner"});
  Frame();
  EXPECT_EQ(free->x, 160) << "away from the edges the bubble is over its speaker";
  EXPECT_LT(free->y, 120);
  // The speaker stands at (4, 2), so a bubble centred above it would leave the screen; it is
  // pushed right and down instead.
  EXPECT_GT(held->x, 4);
  EXPECT_GT(held->y, 2);
  EXPECT_LE(held->y + 2, 180);
}

// A sign's riddle wider than the screen breaks into rows at its spaces, and each row fits.
TEST_F(SpeechTest, ALineWiderThanTheScreenBreaksIntoRowsThatFit) {
  const std::array<double, 4> view{0, 0, 64, 90};
  TheSpeechHooks().visibleArea = [view] { return std::optional(view); };
  Ref<tstSpeaker> sign = Create<tstSpeaker>(32, 80, 0);
  const std::string riddle = "I open what was shut, and I am gone once I am used.";
  Ref<objText> long_ = Say(sign, {riddle.c_str()});
  Ref<objText> short_ = Say(sign, {"Hm."});
  Frame();
  const std::string& shown = long_->Shown();
  // Spaces are swapped for breaks, not added to, so the length stays the same. Shown gives the
  // whole line even though typing has only begun.
  ASSERT_EQ(shown.size(), riddle.size());
  EXPECT_NE(shown.find('\n'), std::string::npos);
  std::string rejoined = shown;
  std::replace(rejoined.begin(), rejoined.end(), '\n', ' ');
  EXPECT_EQ(rejoined, riddle) << "only spaces become breaks";
  EXPECT_GT(TextWidth(riddle) * 0.25, 64);
  // Speech is measured at a quarter of the font's size, and a row may take two thirds of the view:
  // 64 * 2 / 3 is about 42.7.
  EXPECT_LE(TextWidth(shown) * 0.25, 64 * 2.0 / 3);
  // x is the middle of the bubble, so half the quarter-size width, a factor of 0.125, reaches its
  // left edge.
  EXPECT_GE(long_->x - TextWidth(shown) * 0.125, 0);
  EXPECT_EQ(short_->Shown(), "Hm.");
}

}  // namespace

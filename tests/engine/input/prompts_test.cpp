/*
 * Checks the prompt queue inside Input: while a prompt is open, BeginFrame gives typing, keys and
 * clicks to it and not to the game's state. One prompt is current at a time, and answering it
 * brings up the next. Answers collect in the order given until TakeAnswers hands them over, and
 * are matched to their prompts by the id that the Ask call returned.
 */
#include "engine/input/prompts.h"

#include <gtest/gtest.h>

#include "engine/input/input.h"

namespace {

void Frame(Input& input, std::initializer_list<InputEvent> events = {}) {
  for (const InputEvent& event : events) input.Push(event);
  input.BeginFrame();
}

// A press with no release; the key stays held until a test pushes one.
InputEvent Tap(int key) { return InputEvent::Key(key, true); }

}  // namespace

TEST(Prompts, ATextPromptTakesTheTypingAndHidesItFromTheGame) {
  Input input;
  Frame(input, {InputEvent::Typed("before")});
  int id = input.PromptQueue().AskText("Name your island", "Isle");
  // Typing goes on from the default text: Isle, Islexs, Islex after the backspace, then Islex of
  // Dawn.
  Frame(input, {InputEvent::Typed("xs"), Tap(vk::kBackspace), InputEvent::Key(vk::kBackspace, false),
                InputEvent::Typed(" of Dawn")});
  EXPECT_EQ(input.PromptQueue().Current()->field, "Islex of Dawn");
  EXPECT_FALSE(input.KeyPressed(vk::kBackspace));  // the game saw nothing
  EXPECT_EQ(input.TypedText(), "before");
  EXPECT_TRUE(input.PromptQueue().TakeAnswers().empty());

  Frame(input, {Tap(vk::kEnter)});
  EXPECT_FALSE(input.KeyPressed(vk::kEnter));  // nor the Enter that answered
  // Still the last letter of "before", typed ahead of the prompt; the Enter left no carriage
  // return here.
  EXPECT_EQ(input.LastCharacter(), "e");
  std::vector<PromptAnswer> answers = input.PromptQueue().TakeAnswers();
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].id, id);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].text, "Islex of Dawn");

  Frame(input, {InputEvent::Key(vk::kEnter, false), Tap(vk::kSpace)});
  EXPECT_TRUE(input.KeyPressed(vk::kSpace));  // the game has its input back
}

TEST(Prompts, QuestionsWaitTheirTurnAndTakeKeysOrClicks) {
  Input input;
  input.SetGuiSize(640, 360);
  // 1280x720 over a 640x360 GUI scales by exactly 2 with no bars, so the click below needs no
  // offset.
  Frame(input, {InputEvent::WindowResized(1280, 720)});
  Prompts& prompts = input.PromptQueue();
  int first = prompts.AskQuestion("Leave without saving?");
  int second = prompts.AskQuestion("Really?");
  int third = prompts.AskQuestion("Sure?");
  EXPECT_EQ(prompts.Current()->id, first);

  Frame(input, {Tap(vk::Key('n'))});
  EXPECT_EQ(prompts.Current()->id, second);

  // A click on Yes: the layout is in GUI pixels, the click in window pixels at twice the size.
  PromptLayout layout = LayoutPrompt(PromptKind::Question, 640, 360);
  Vec2 yes{(layout.yes.left + layout.yes.right) / 2.0, (layout.yes.top + layout.yes.bottom) / 2.0};
  Frame(input, {InputEvent::MouseMove(yes.x * 2, yes.y * 2), InputEvent::MouseButton(mouse::kLeft, true)});
  EXPECT_FALSE(input.MousePressed(mouse::kLeft));
  // Escape answers a question with no, so the third one comes back with ok false.
  Frame(input, {InputEvent::MouseButton(mouse::kLeft, false), Tap(vk::kEscape)});

  std::vector<PromptAnswer> answers = prompts.TakeAnswers();
  ASSERT_EQ(answers.size(), 3u);
  EXPECT_EQ(answers[0].id, first);
  EXPECT_FALSE(answers[0].ok);
  EXPECT_EQ(answers[1].id, second);
  EXPECT_TRUE(answers[1].ok);
  EXPECT_EQ(answers[2].id, third);
  EXPECT_FALSE(answers[2].ok);
  EXPECT_FALSE(prompts.Active());
}

TEST(Prompts, AnIntegerPromptAcceptsOnlyAWholeNumber) {
  Input input;
  Prompts& prompts = input.PromptQueue();
  prompts.AskInteger("How many?", 12.6);
  EXPECT_EQ(prompts.Current()->field, "13");
  // Two backspaces empty the field. Of the typed text, the minus counts only at the start, and the
  // letter, the second minus and the point are dropped, leaving -425.
  Frame(input, {Tap(vk::kBackspace), Tap(vk::kBackspace), InputEvent::Typed("-4a-2.5")});
  EXPECT_EQ(prompts.Current()->field, "-425");
  Frame(input, {Tap(vk::kEnter)});

  prompts.AskInteger("And now?", 5);
  Frame(input, {Tap(vk::kEscape)});

  std::vector<PromptAnswer> answers = prompts.TakeAnswers();
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_TRUE(answers[0].ok);
  EXPECT_EQ(answers[0].value, -425);
  EXPECT_FALSE(answers[1].ok);  // a cancel carries no number
  EXPECT_EQ(answers[1].value, 0);
  EXPECT_EQ(answers[1].text, "");
}

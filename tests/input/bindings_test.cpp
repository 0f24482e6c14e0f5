/*
 * Checks the default binding tables, their resets per platform, and their storage as JSON. Each
 * logical input has a pair of codes per table, and -4 marks an empty slot. The tests change the
 * global tables through KeyboardBinding and GamepadBinding, then reset or load them and compare
 * whole pairs, so a change to either slot is noticed.
 */
#include <gtest/gtest.h>

#include "input/logical_input.h"
#include "input_fixture.h"

namespace {

using L = LogicalInput;

// One input's expected pairs. The codes are written as plain numbers so that a changed key
// constant fails the test instead of changing the expectation with it.
struct DefaultRow {
  L input;
  BindingPair keyboard;
  BindingPair gamepad;
};

}  // namespace

TEST_F(InputTest, DefaultBindingsOfEveryInput) {
  const DefaultRow rows[] = {
      {L::DPad, {-4, -4}, {-4, -4}},        {L::Up, {87, 38}, {32781, -32786}},
      {L::Right, {68, 39}, {32784, 32785}}, {L::Down, {83, 40}, {32782, 32786}},
      {L::Left, {65, 37}, {32783, -32785}}, {L::LeftStick, {-4, -4}, {-4, -4}},
      {L::RightStick, {-4, -4}, {-4, -4}},  {L::A, {1, -4}, {32769, -4}},
      {L::B, {2, -4}, {32770, -4}},         {L::X, {1, -4}, {32771, -4}},
      {L::Y, {17, -4}, {32772, -4}},        {L::LB, {81, -4}, {32773, -4}},
      {L::RB, {69, -4}, {32774, -4}},       {L::LT, {81, -4}, {32775, -4}},
      {L::RT, {69, -4}, {32776, -4}},       {L::Select, {27, -4}, {32777, -4}},
      {L::Start, {27, -4}, {32778, -4}},    {L::Space, {32, -4}, {-4, -4}},
      {L::Interact, {69, -4}, {32769, -4}}, {L::Menu, {27, -4}, {32770, -4}},
  };
  for (const DefaultRow& row : rows) {
    SCOPED_TRACE(static_cast<int>(row.input));
    EXPECT_EQ(KeyboardBinding(row.input), row.keyboard);
    EXPECT_EQ(GamepadBinding(row.input), row.gamepad);
  }
}

TEST_F(InputTest, SwitchSwapsTheFaceButtonsOfItsPadDefaults) {
  GameInput().platform = GamePlatform::Switch;
  // A trades codes with B, and X with Y. Interact and Menu share the codes of A and B, so they
  // trade as well, while the directions keep theirs.
  InputsReset("gamepad", false);
  EXPECT_EQ(GamepadBinding(L::A)[0], 32770);
  EXPECT_EQ(GamepadBinding(L::B)[0], 32769);
  EXPECT_EQ(GamepadBinding(L::X)[0], 32772);
  EXPECT_EQ(GamepadBinding(L::Y)[0], 32771);
  EXPECT_EQ(GamepadBinding(L::Interact)[0], 32770);
  EXPECT_EQ(GamepadBinding(L::Menu)[0], 32769);
  EXPECT_EQ(GamepadBinding(L::Up), (BindingPair{32781, -32786}));
}

TEST_F(InputTest, AndroidGivesTheMenuInputsTheBackKeyOnlyThroughThePadReset) {
  GameInput().platform = GamePlatform::Android;
  InputInit();
  for (L input : {L::Select, L::Start, L::Menu}) EXPECT_EQ(KeyboardBinding(input), (BindingPair{8, -4}));

  InputsReset("keyboard", false);
  for (L input : {L::Select, L::Start, L::Menu}) EXPECT_EQ(KeyboardBinding(input), (BindingPair{27, -4}));
  // The gamepad reset also writes to the keyboard table here, so the order matters: a keyboard
  // reset run last would leave these inputs on 27 instead of 8.
  InputsReset("gamepad", false);
  EXPECT_EQ(KeyboardBinding(L::Menu), (BindingPair{8, -4}));
}

TEST_F(InputTest, ResetReplacesTheWholeTableAndWritesTheConfigurationOnlyWhenAsked) {
  int writes = 0;
  GameInput().saveConfig = [&] { ++writes; };
  KeyboardBinding(L::Up) = {70, 71};
  // DPad has no default key, so the reset has to clear this slot rather than merely fill in the
  // known defaults.
  KeyboardBinding(L::DPad) = {72, -4};
  InputsReset("keyboard", false);
  EXPECT_EQ(KeyboardBinding(L::Up), (BindingPair{87, 38}));
  EXPECT_EQ(KeyboardBinding(L::DPad), (BindingPair{-4, -4}));
  EXPECT_EQ(writes, 0);

  GamepadBinding(L::Up) = {-4, -4};
  InputsReset("anything else", true);  // any type but "keyboard" is the pad table
  EXPECT_EQ(GamepadBinding(L::Up), (BindingPair{32781, -32786}));
  EXPECT_EQ(writes, 1);
}

TEST_F(InputTest, StoredTablesRoundTripExactly) {
  KeyboardBinding(L::Up) = {-4, 38};
  GamepadBinding(L::Left) = {-32787, -4};
  const std::string keyboard = JsonWrite(KeyboardInputsSave());
  const std::string gamepad = JsonWrite(GamepadInputsSave());
  // Keys are the inputs' numbers: DPad is 0 and Menu is 19. Empty slots are stored as -4 rather
  // than left out.
  EXPECT_NE(keyboard.find("\"0\":[-4,-4]"), std::string::npos) << keyboard;
  EXPECT_NE(keyboard.find("\"19\":[27,-4]"), std::string::npos) << keyboard;

  // Back to defaults first, so that the values checked below can only have come from the loaded
  // text.
  InputsReset("keyboard", false);
  InputsReset("gamepad", false);
  KeyboardInputsLoad(JsonParse(keyboard).value);
  GamepadInputsLoad(JsonParse(gamepad).value);
  EXPECT_EQ(KeyboardBinding(L::Up), (BindingPair{-4, 38}));
  EXPECT_EQ(GamepadBinding(L::Left), (BindingPair{-32787, -4}));
  EXPECT_EQ(KeyboardBinding(L::Right), (BindingPair{68, 39}));
}

TEST_F(InputTest, LoadingChangesOnlyTheInputsItNamesAndSkipsWhatIsNoBinding) {
  // Only "1" is applied. The rest fail on the key (20 is one past the last input, "x" is no
  // number, -1 is negative) or on the value: one element, a string, a fraction, three elements, or
  // a code out of range.
  KeyboardInputsLoad(JsonParse(R"({"1": [38, -4], "20": [1, 2], "x": [1, 2], "-1": [1, 2], "2": [1],
                                   "3": "W", "4": [65.5, 1], "7": [1, 2, 3], "9": [99999, -4], "10": [-5, 17]})")
                         .value);
  EXPECT_EQ(KeyboardBinding(L::Up), (BindingPair{38, -4}));
  EXPECT_EQ(KeyboardBinding(L::Right), (BindingPair{68, 39}));
  EXPECT_EQ(KeyboardBinding(L::Down), (BindingPair{83, 40}));
  EXPECT_EQ(KeyboardBinding(L::Left), (BindingPair{65, 37}));
  EXPECT_EQ(KeyboardBinding(L::A), (BindingPair{1, -4}));
  EXPECT_EQ(KeyboardBinding(L::X), (BindingPair{1, -4}));
  // The pair [-5, 17] is refused as a whole: its valid second code is not taken either, so slot 1
  // stays at -4.
  EXPECT_EQ(KeyboardBinding(L::Y), (BindingPair{17, -4}));
}

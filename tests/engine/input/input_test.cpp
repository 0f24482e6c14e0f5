/*
 * Drives Input with hand-made events and checks the state it reports for keys, mouse, touches,
 * pads, typed text and the window. Pushed events wait until BeginFrame applies them; pressed and
 * released then hold for that one frame, while down lasts until a release. System messages collect
 * until TakeSystemMessages empties the list. Pointer positions are kept in window pixels and go
 * through the Letterbox when read as GUI pixels. The key name lookup is checked on its own,
 * without an Input.
 */
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/input/window.h"

namespace {

// Pushes the events and runs one input phase.
void Frame(Input& input, std::initializer_list<InputEvent> events = {}) {
  for (const InputEvent& event : events) input.Push(event);
  input.BeginFrame();
}

}  // namespace

TEST(Input, KeysArePressedHeldAndReleasedAcrossFrames) {
  Input input;
  const int w = vk::Key('w');
  Frame(input, {InputEvent::Key(w, true)});
  EXPECT_TRUE(input.KeyPressed(w));
  EXPECT_TRUE(input.KeyDown(w));
  EXPECT_FALSE(input.KeyReleased(w));

  Frame(input, {InputEvent::Key(w, true, true)});  // the system repeating a held key is no new press
  EXPECT_FALSE(input.KeyPressed(w));
  EXPECT_TRUE(input.KeyDown(w));

  Frame(input, {InputEvent::Key(w, false)});
  EXPECT_TRUE(input.KeyReleased(w));
  EXPECT_FALSE(input.KeyDown(w));
  Frame(input);
  EXPECT_FALSE(input.KeyReleased(w));
}

TEST(Input, APressShorterThanAFrameIsSeenInThatFrame) {
  Input input;
  // Press and release arrive in one frame, so both must be recorded as the events are applied;
  // comparing the held state before and after the frame would show no change.
  Frame(input, {InputEvent::Key(vk::kSpace, true), InputEvent::Key(vk::kSpace, false),
                InputEvent::MouseButton(mouse::kRight, true), InputEvent::MouseButton(mouse::kRight, false)});
  EXPECT_TRUE(input.KeyPressed(vk::kSpace));
  EXPECT_TRUE(input.KeyReleased(vk::kSpace));
  EXPECT_FALSE(input.KeyDown(vk::kSpace));
  EXPECT_TRUE(input.MousePressed(mouse::kRight));
  EXPECT_TRUE(input.MouseReleased(mouse::kRight));
  Frame(input);
  EXPECT_FALSE(input.KeyPressed(vk::kSpace));
  EXPECT_FALSE(input.MousePressed(mouse::kRight));
}

TEST(Input, AnyKeyAndSidedModifiers) {
  Input input;
  EXPECT_TRUE(input.KeyDown(vk::kNoKey));
  // A sided key also sets the plain kShift, and kNoKey is true only while nothing is held.
  Frame(input, {InputEvent::Key(vk::kLeftShift, true)});
  EXPECT_TRUE(input.KeyPressed(vk::kAnyKey));
  EXPECT_FALSE(input.KeyDown(vk::kNoKey));
  EXPECT_TRUE(input.KeyPressed(vk::kShift));

  // Shift stays down while either side is held.
  Frame(input, {InputEvent::Key(vk::kRightShift, true), InputEvent::Key(vk::kLeftShift, false)});
  // The right side goes down and the left up in one frame, so kShift must follow both sides
  // together; passing on the left key's release would end it too early.
  EXPECT_TRUE(input.KeyDown(vk::kShift));
  EXPECT_FALSE(input.KeyReleased(vk::kShift));
  Frame(input, {InputEvent::Key(vk::kRightShift, false)});
  EXPECT_TRUE(input.KeyReleased(vk::kShift));
  EXPECT_TRUE(input.KeyDown(vk::kNoKey));
}

TEST(Input, LosingTheFocusLetsGoOfEverything) {
  Input input;
  Frame(input, {InputEvent::Key(vk::kUp, true), InputEvent::MouseButton(mouse::kLeft, true)});
  // No key or button release is pushed here: the loss of focus alone has to produce them, so the
  // game still sees each one for a frame.
  Frame(input, {InputEvent::Focus(false)});
  EXPECT_FALSE(input.Focused());
  EXPECT_TRUE(input.KeyReleased(vk::kUp));
  EXPECT_TRUE(input.MouseReleased(mouse::kLeft));
  EXPECT_FALSE(input.KeyDown(vk::kAnyKey));
}

TEST(Input, TheFirstFingerIsTheMouseAndItsLeftButton) {
  Input input;
  Frame(input, {InputEvent::Touch(InputEventType::TouchDown, 0, 100, 50),
                InputEvent::Touch(InputEventType::TouchDown, 1, 300, 200)});
  EXPECT_TRUE(input.MousePressed(mouse::kLeft));
  EXPECT_EQ(input.MouseWindow(), (Vec2{100, 50}));
  EXPECT_TRUE(input.TouchPressed(0));
  EXPECT_TRUE(input.TouchPressed(1));
  EXPECT_EQ(input.TouchWindow(1), (Vec2{300, 200}));

  Frame(input, {InputEvent::Touch(InputEventType::TouchUp, 0, 110, 60)});
  EXPECT_TRUE(input.MouseReleased(mouse::kLeft));
  EXPECT_TRUE(input.TouchDown(1));

  // And the other way round: a click is touch point 0.
  Frame(input, {InputEvent::MouseMove(7, 8), InputEvent::MouseButton(mouse::kLeft, true)});
  EXPECT_TRUE(input.TouchPressed(0));
  EXPECT_EQ(input.TouchWindow(0), (Vec2{7, 8}));
}

TEST(Letterbox, FitsTheGuiCentredWithItsAspectKept) {
  struct Case {
    int windowWidth, windowHeight, guiWidth, guiHeight;
    double scale, offsetX, offsetY;
  };
  // The scale is the smaller of the two window-to-GUI ratios, and the space left over is halved.
  // For 1000x720 the ratios are 1.5625 and 2, so the GUI is 562.5 high and the upper bar is (720 -
  // 562.5) / 2 = 78.75, floored to 78. A window without size gets scale 1, because a scale of 0
  // could not be undone by ToGui.
  const Case cases[] = {
      {1280, 720, 640, 360, 2, 0, 0},        // same aspect
      {1000, 720, 640, 360, 1.5625, 0, 78},  // bars above and below, offset floored
      {1600, 720, 640, 360, 2, 160, 0},      // bars at the sides
      {800, 800, 640, 360, 1.25, 0, 175},   {0, 0, 640, 360, 1, 0, 0},  // a minimised window maps one to one
  };
  for (const Case& c : cases) {
    Letterbox box = FitGui(c.windowWidth, c.windowHeight, c.guiWidth, c.guiHeight);
    EXPECT_DOUBLE_EQ(box.scale, c.scale) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(box.offsetX, c.offsetX) << c.windowWidth << "x" << c.windowHeight;
    EXPECT_EQ(box.offsetY, c.offsetY) << c.windowWidth << "x" << c.windowHeight;
    Vec2 gui{320, 100};
    Vec2 back = box.ToGui(box.ToWindow(gui));
    EXPECT_NEAR(back.x, gui.x, 1e-9);
    EXPECT_NEAR(back.y, gui.y, 1e-9);
  }
}

TEST(Input, ThePointerIsReadInGuiPixelsThroughTheLetterbox) {
  Input input;
  input.SetGuiSize(640, 360);
  // 1600x720 gives scale 2 and bars 160 wide, so window x 160 is GUI 0 and 1440 is (1440 - 160) /
  // 2 = 640. The touch is point 3 because point 0 would also move the mouse.
  Frame(input, {InputEvent::WindowResized(1600, 720), InputEvent::MouseMove(160, 0),
                InputEvent::Touch(InputEventType::TouchDown, 3, 1440, 720)});
  EXPECT_EQ(input.MouseGui(), (Vec2{0, 0}));
  EXPECT_EQ(input.TouchGui(3), (Vec2{640, 360}));
  // The mouse does not move, but its window position is converted with the new letterbox, now one
  // to one.
  Frame(input, {InputEvent::WindowResized(640, 360)});
  EXPECT_EQ(input.MouseGui(), (Vec2{160, 0}));
}

TEST(Input, TypedTextTakesBackspaceByCharacterAndKeepsTheLastCharacter) {
  Input input;
  Frame(input, {InputEvent::Typed("Zoë"), InputEvent::Typed("\xE6\x9C\xA8")});
  EXPECT_EQ(input.TypedText(), "Zoë木");
  EXPECT_EQ(input.LastCharacter(), "木");

  Frame(input, {InputEvent::Key(vk::kBackspace, true), InputEvent::Key(vk::kBackspace, true, true)});
  EXPECT_EQ(input.TypedText(), "Zo");  // the repeat deleted too, and each character whole
  EXPECT_EQ(input.LastCharacter(), "\b");

  Frame(input, {InputEvent::Key(vk::kBackspace, false), InputEvent::Key(vk::kEnter, true)});
  EXPECT_EQ(input.LastCharacter(), "\r");
  Frame(input, {InputEvent::Typed("a\n")});
  EXPECT_EQ(input.TypedText(), "Zoa");  // control characters go no further than the last character
  EXPECT_EQ(input.LastCharacter(), "\n");

  input.SetTypedText("");
  // Text over the limit loses its oldest characters, so what is kept ends with yz. The characters
  // here are one byte each, which lets size() count them.
  Frame(input, {InputEvent::Typed(std::string(Input::kMaxTypedCharacters, 'x') + "yz")});
  EXPECT_EQ(input.TypedText().size(), std::size_t(Input::kMaxTypedCharacters));
  EXPECT_EQ(input.TypedText().substr(Input::kMaxTypedCharacters - 2), "yz");
}

TEST(Input, PadsComeAndGoWithTheirButtonsAndAxes) {
  Input input;
  // Declared before `listening`, so it outlives the lambda that writes to it by reference.
  std::vector<std::string> lines;
  const LogListener listening =
      AddLogListener([&](LogLevel, std::string_view line) { lines.emplace_back(line); });

  Frame(input, {InputEvent::PadButton(2, pad::kFace1, true)});  // nothing in the slot yet
  EXPECT_FALSE(input.PadDown(2, pad::kFace1));

  // The connect event comes first because events apply in order and a button for an empty slot is
  // dropped.
  Frame(input,
        {InputEvent::PadConnected(2, "Test Pad"), InputEvent::PadButton(2, pad::kFace1, true),
         InputEvent::PadAxis(2, pad::kLeftStickX, 0.1), InputEvent::PadAxis(2, pad::kLeftStickY, -0.26)});
  std::vector<SystemMessage> messages = input.TakeSystemMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].eventType, kPadDiscovered);
  EXPECT_EQ(messages[0].padIndex, 2);
  EXPECT_TRUE(input.PadConnected(2));
  EXPECT_EQ(input.PadDescription(2), "Test Pad");
  EXPECT_TRUE(input.PadPressed(2, pad::kFace1));
  EXPECT_EQ(input.PadAxis(2, pad::kLeftStickX), 0);  // inside the dead zone
  EXPECT_EQ(input.PadAxis(2, pad::kLeftStickY), -0.26);
  // The dead zone is applied when the axis is read: the stored 0.1 shows up as soon as the zone
  // shrinks, with no new event.
  input.SetPadDeadZone(2, 0.05);
  EXPECT_EQ(input.PadAxis(2, pad::kLeftStickX), 0.1);

  input.Rumble(2, 1, 1);  // the headless platform has no motors
  EXPECT_NE(std::find_if(lines.begin(), lines.end(),
                         [](const std::string& line) { return line.find("cannot rumble") != line.npos; }),
            lines.end());

  Frame(input, {InputEvent::PadDisconnected(2)});
  // The first take emptied the list, so the discovery is not reported again here.
  messages = input.TakeSystemMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].eventType, kPadLost);
  EXPECT_FALSE(input.PadConnected(2));
  EXPECT_EQ(input.PadDescription(2), "");
  EXPECT_EQ(input.PadAxis(2, pad::kLeftStickY), 0);

  // Plugged in again, the pad starts with nothing held.
  Frame(input, {InputEvent::PadConnected(2, "Test Pad")});
  EXPECT_FALSE(input.PadDown(2, pad::kFace1));
}

TEST(Input, TheVirtualKeyboardEndsWithEnterOrEscape) {
  for (int key : {vk::kEnter, vk::kEscape}) {
    Input input;
    input.ShowVirtualKeyboard();
    EXPECT_TRUE(input.VirtualKeyboardShown());
    Frame(input, {InputEvent::Typed("hi"), InputEvent::Key(key, true)});
    EXPECT_FALSE(input.VirtualKeyboardShown());
    std::vector<SystemMessage> messages = input.TakeSystemMessages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0].eventType, kVirtualKeyboardStatus);
    EXPECT_EQ(messages[0].keyboardStatus, "visible");
    EXPECT_EQ(messages[1].keyboardStatus, "hidden");
    EXPECT_TRUE(input.KeyPressed(key));  // the game sees the key that ended it
  }
}

TEST(Input, WindowEventsAndSimulatedKeys) {
  Input input;
  Frame(input, {InputEvent::WindowResized(800, 600), InputEvent::WindowMoved(30, 40), InputEvent::Close()});
  EXPECT_EQ(input.WindowWidth(), 800);
  EXPECT_EQ(input.WindowY(), 40);
  EXPECT_TRUE(input.QuitRequested());

  // This bypasses the event queue, so the press counts without a BeginFrame. The next frame ends
  // the press but leaves the key held, as nothing has released it.
  input.SimulateKey(vk::Key('e'), true);
  EXPECT_TRUE(input.KeyPressed(vk::Key('E')));  // at once, in the frame that asked
  Frame(input);
  EXPECT_TRUE(input.KeyDown(vk::Key('E')));
  EXPECT_FALSE(input.KeyPressed(vk::Key('E')));
}

TEST(Keys, AreFoundByNameInAnyCase) {
  // Letters and digits map to the code of their upper-case character, so w and W are both 87. A
  // name must match as a whole: F alone is the letter, 70, while F13 and Spacebar are unknown
  // although they begin with known names.
  const std::pair<const char*, int> cases[] = {
      {"W", 87},
      {"w", 87},
      {"7", 55},
      {"Space", vk::kSpace},
      {"ESCAPE", vk::kEscape},
      {"Enter", 13},
      {"PageDown", 34},
      {"F1", 112},
      {"f12", 123},
      {"F13", vk::kNoKey},
      {"F", 70},
      {"", vk::kNoKey},
      {"Spacebar", vk::kNoKey},
  };
  for (const auto& [name, key] : cases) EXPECT_EQ(vk::KeyFromName(name), key) << name;
}

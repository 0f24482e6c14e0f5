/*
 * Works out which glyph sheet, frame and scale show the player the input bound to an action. The
 * sheet follows from the platform, the input method and the chosen style; the frame is the
 * position of the bound code in a table laid out in the sheet's order, with stick directions
 * handled apart. The two are worked out separately, so a caller must take both under the same
 * input settings for the frame to fit the sheet. The scale functions even out sheets of different
 * sizes.
 */
#include "input/glyphs.h"

#include <algorithm>
#include <cstdlib>

#include "assets/art/glyphs.h"
#include "core/game_options.h"
#include "engine/graphics/sprite.h"
#include "engine/input/vk.h"

// The position of a code is its frame on the keyboard sheet, so adding or removing an entry shifts
// every frame after it. Some codes stand here twice, and a lookup takes the first: F10 gives frame
// 10 and not 44, Enter 31 and not 32, the equals key 58 and not 65. The repeats must stay to keep
// the later frames in place.
const std::array<int, 89> kKeyMatch{'0',
                                    '1',
                                    '2',
                                    '3',
                                    '4',
                                    '5',
                                    '6',
                                    '7',
                                    '8',
                                    '9',  // 0 to 9
                                    vk::kF1 + 9,
                                    vk::kF1 + 10,
                                    vk::kF1 + 11,
                                    'A',
                                    vk::kLeftAlt,
                                    vk::kDown,
                                    vk::kLeft,
                                    vk::kRight,
                                    vk::kUp,
                                    vk::kMultiply,
                                    'B',
                                    vk::kBackspace,
                                    vk::kLeftBracket,
                                    vk::kRightBracket,
                                    'C',
                                    20 /* Caps Lock */,
                                    vk::kControl,
                                    'D',
                                    vk::kDelete,
                                    'E',
                                    vk::kEnd,
                                    vk::kEnter,
                                    vk::kEnter,
                                    vk::kEscape,
                                    'F',  // 19 to 34
                                    vk::kF1,
                                    vk::kF1 + 1,
                                    vk::kF1 + 2,
                                    vk::kF1 + 3,
                                    vk::kF1 + 4,
                                    vk::kF1 + 5,
                                    vk::kF1 + 6,
                                    vk::kF1 + 7,
                                    vk::kF1 + 8,
                                    vk::kF1 + 9,
                                    vk::kF1 + 10,
                                    vk::kF1 + 11,
                                    'G',
                                    'H',
                                    vk::kHome,
                                    'I',
                                    vk::kInsert,  // 35 to 51
                                    'J',
                                    'K',
                                    'L',
                                    'M',
                                    vk::kComma,
                                    vk::kPeriod,
                                    vk::kEquals,
                                    'N',
                                    144 /* Num Lock */,
                                    'O',
                                    'P',  // 52 to 62
                                    vk::kPageDown,
                                    vk::kPageUp,
                                    vk::kEquals,
                                    vk::kAdd,
                                    'Q',
                                    vk::kSlash,
                                    vk::kQuote,
                                    'R',
                                    'S',  // 63 to 71
                                    vk::kSemicolon,
                                    vk::kShift,
                                    vk::kBackslash,
                                    vk::kSpace,
                                    'T',
                                    vk::kTab,
                                    vk::kBackquote,
                                    'U',
                                    'V',
                                    'W',
                                    91 /* left Windows key */,
                                    'X',
                                    'Y',
                                    'Z',
                                    mouse::kLeft,
                                    mouse::kMiddle,
                                    mouse::kRight};  // 72 to 88

// The position is again the frame. The leading 0 fills the first place, so that pad up lands on
// frame 1 and Start on 16. Stick directions are left out, as their frames 18 to 25 come from
// AxisFrame.
const std::array<int, 17> kButtonMatch{0,
                                       pad::kPadUp,
                                       pad::kPadRight,
                                       pad::kPadDown,
                                       pad::kPadLeft,
                                       pad::kLeftStickPress,
                                       pad::kRightStickPress,
                                       pad::kFace1,
                                       pad::kFace2,
                                       pad::kFace3,
                                       pad::kFace4,
                                       pad::kLeftShoulder,
                                       pad::kRightShoulder,
                                       pad::kLeftTrigger,
                                       pad::kRightTrigger,
                                       pad::kSelect,
                                       pad::kStart};

namespace {

// The store build for Windows counts as a desktop too: its glyphs follow the keyboard or the chosen style.
bool Desktop(GamePlatform platform) {
  return platform == GamePlatform::Windows || platform == GamePlatform::Linux ||
         platform == GamePlatform::MacOs || platform == GamePlatform::Uwp;
}

// The Xbox style leaves the switch for the shared return, so a stored value that matches none of
// the styles gets that sheet too.
SpriteId StyleSheet() {
  switch (GameOptions().glyphFormat) {
    case GlyphStyle::Ps4: return sprGlyphsPS4;
    case GlyphStyle::Switch: return sprGlyphsNintendoSwitch;
    case GlyphStyle::Xbox: break;
  }
  return sprGlyphsXboxOne;
}

// Returns the index of the first match, or -1 when the code is not in the list.
template <std::size_t N>
int FirstPlace(const std::array<int, N>& list, int code) {
  const auto found = std::find(list.begin(), list.end(), code);
  return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

// Stick directions: frames for the negative and the positive end of each axis.
int AxisFrame(int code) {
  // A binding stores a stick direction as the axis code, negated for the negative end, so the sign
  // picks the frame and the absolute value the axis. Left stick X gives 21, and the same code
  // negated gives 19. Any other code gives -1, which sends the caller on to the button table.
  const bool negative = code < 0;
  switch (std::abs(code)) {
    case pad::kLeftStickX: return negative ? 19 : 21;
    case pad::kLeftStickY: return negative ? 20 : 18;
    case pad::kRightStickX: return negative ? 23 : 25;
    case pad::kRightStickY: return negative ? 24 : 22;
    default: return -1;
  }
}

}  // namespace

// The checks run from the most specific down. A desktop not on keyboard and mouse uses the chosen
// style, and the three consoles have a fixed sheet whatever the options say.
SpriteId Glyph() {
  const GamePlatform platform = GameInput().platform;
  const InputMethod method = GameOptions().inputMethod;
  if (Desktop(platform) && method != InputMethod::KeyboardMouse) return StyleSheet();
  switch (platform) {
    case GamePlatform::Ps4: return sprGlyphsPS4;
    case GamePlatform::Switch: return sprGlyphsNintendoSwitch;
    case GamePlatform::XboxOne: return sprGlyphsXboxOne;
    default: break;
  }
  // A desktop that gets this far is on keyboard and mouse, as any other method returned at the
  // top.
  if (Desktop(platform)) return sprGlyphsKeyboardNew;
  // On the remaining platforms touch has its own sheet; any other method, keyboard included, falls
  // back to the chosen pad style.
  if (method == InputMethod::Touch) return sprGlyphsMobileTouch;
  return StyleSheet();
}

// Can return -1 for a bound code that has no glyph, so callers must be ready for a frame that does
// not exist. The unbound code is tested first because it has a frame of its own outside the
// tables.
int GlyphFrameForCode(int code, bool keyboard) {
  if (keyboard) return code == kUnbound ? kKeyboardUnboundFrame : FirstPlace(kKeyMatch, code);
  if (code == kUnbound) return kPadUnboundFrame;
  // Directions go first: the button table holds no axis codes, so a stick binding looked up there
  // would come back as -1.
  const int axis = AxisFrame(code);
  return axis >= 0 ? axis : FirstPlace(kButtonMatch, code);
}

// Shows the first slot alone; a binding in the second slot has no effect on the prompt, even when
// the first is unbound.
int GlyphFind(LogicalInput input) {
  const bool keyboard = OnKeyboard();
  const BindingPair& binding = keyboard ? KeyboardBinding(input) : GamepadBinding(input);
  return GlyphFrameForCode(binding[0], keyboard);
}

// Scales as if the sheet were 16 wide, so one caller value suits them all: with a scale of 2, a
// sheet 16 wide gives 2 and one 64 wide gives 0.5. A sheet without width gives 0 instead of a
// division by zero.
double GlyphScaleFor(double scale) {
  constexpr double kKeyGlyphWidth = 16;
  const double width = GetSprite(Glyph()).width;
  return width > 0 ? scale * kKeyGlyphWidth / width : 0;
}

double WorldPromptScale() {
  // A prompt's glyph stands 12 room pixels high at rest, whatever the size of the sheet it comes from.
  constexpr double kPromptGlyphHeight = 12;
  // The height is a whole number, but the constant is a double, so the division keeps its
  // fraction: a sheet 48 high gives 0.25. A height of 0 gives a scale of 0.
  const int height = GetSprite(Glyph()).height;
  return height > 0 ? kPromptGlyphHeight / height : 0;
}

#pragma once

#include <string_view>

// The codes by which game code names keys, mouse buttons and pad controls. Keys use the classic
// virtual-key numbers that bindings, configuration files and mods store: letters are their upper-case
// ASCII codes and digits their ASCII codes, so vk::Key('W') and 87 are the same key. Mouse buttons have
// their own small numbers, and pad controls start at 32769 so that a binding can tell them from keys.

namespace vk {

inline constexpr int kNoKey = 0;
// Asked of the key queries, these two stand for "any key at all" and "no key at all".
inline constexpr int kAnyKey = 1;

inline constexpr int kBackspace = 8;
inline constexpr int kTab = 9;
inline constexpr int kEnter = 13;
inline constexpr int kShift = 16;
inline constexpr int kControl = 17;
inline constexpr int kAlt = 18;
inline constexpr int kPause = 19;
inline constexpr int kEscape = 27;
inline constexpr int kSpace = 32;
inline constexpr int kPageUp = 33;
inline constexpr int kPageDown = 34;
inline constexpr int kEnd = 35;
inline constexpr int kHome = 36;
inline constexpr int kLeft = 37;
inline constexpr int kUp = 38;
inline constexpr int kRight = 39;
inline constexpr int kDown = 40;
inline constexpr int kPrintScreen = 44;
inline constexpr int kInsert = 45;
inline constexpr int kDelete = 46;
inline constexpr int kNumpad0 = 96;  // up to kNumpad0 + 9
inline constexpr int kMultiply = 106;
inline constexpr int kAdd = 107;
inline constexpr int kSubtract = 109;
inline constexpr int kDecimal = 110;
inline constexpr int kDivide = 111;
inline constexpr int kF1 = 112;  // up to kF1 + 11 for F12
inline constexpr int kLeftShift = 160;
inline constexpr int kRightShift = 161;
inline constexpr int kLeftControl = 162;
inline constexpr int kRightControl = 163;
inline constexpr int kLeftAlt = 164;
inline constexpr int kRightAlt = 165;
// Punctuation keys of a US layout.
inline constexpr int kSemicolon = 186;
inline constexpr int kEquals = 187;
inline constexpr int kComma = 188;
inline constexpr int kMinus = 189;
inline constexpr int kPeriod = 190;
inline constexpr int kSlash = 191;
inline constexpr int kBackquote = 192;
inline constexpr int kLeftBracket = 219;
inline constexpr int kBackslash = 220;
inline constexpr int kRightBracket = 221;
inline constexpr int kQuote = 222;

// Every key code is below this.
inline constexpr int kKeyCount = 256;

// A letter or digit key by its character: Key('w') == Key('W') == 87.
constexpr int Key(char character) {
  return character >= 'a' && character <= 'z' ? character - 'a' + 'A' : static_cast<unsigned char>(character);
}
constexpr int FunctionKey(int number) { return kF1 + number - 1; }

// A key by the name that scripts and logs use: "W", "7", "Space", "Escape", "Enter", "PageUp", "F5" and
// so on, in any case. kNoKey for a name that is no key.
int KeyFromName(std::string_view name);

}  // namespace vk

namespace mouse {

inline constexpr int kLeft = 1;
inline constexpr int kRight = 2;
inline constexpr int kMiddle = 3;

}  // namespace mouse

namespace pad {

inline constexpr int kFace1 = 32769;  // bottom
inline constexpr int kFace2 = 32770;  // right
inline constexpr int kFace3 = 32771;  // left
inline constexpr int kFace4 = 32772;  // top
inline constexpr int kLeftShoulder = 32773;
inline constexpr int kRightShoulder = 32774;
inline constexpr int kLeftTrigger = 32775;
inline constexpr int kRightTrigger = 32776;
inline constexpr int kSelect = 32777;
inline constexpr int kStart = 32778;
inline constexpr int kLeftStickPress = 32779;
inline constexpr int kRightStickPress = 32780;
inline constexpr int kPadUp = 32781;
inline constexpr int kPadDown = 32782;
inline constexpr int kPadLeft = 32783;
inline constexpr int kPadRight = 32784;
inline constexpr int kFirstButton = kFace1;
inline constexpr int kButtonCount = kPadRight - kFirstButton + 1;

// Axes run from -1 to 1; down is positive on the vertical ones, as y grows downward.
inline constexpr int kLeftStickX = 32785;
inline constexpr int kLeftStickY = 32786;
inline constexpr int kRightStickX = 32787;
inline constexpr int kRightStickY = 32788;
inline constexpr int kFirstAxis = kLeftStickX;
inline constexpr int kAxisCount = 4;

// Pads beyond this many are not opened.
inline constexpr int kSlots = 4;

}  // namespace pad

/*
 * Turns a key's name into its code by trying single characters, then function keys, then a table
 * of names, after folding ASCII capitals to lower case.
 */
#include "engine/input/vk.h"

#include <array>
#include <string>
#include <utility>

namespace vk {

int KeyFromName(std::string_view name) {
  std::string lower;
  for (char c : name) lower += c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
  if (lower.size() == 1 && ((lower[0] >= 'a' && lower[0] <= 'z') || (lower[0] >= '0' && lower[0] <= '9'))) {
    return Key(lower[0]);
  }
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f') {
    int number = 0;
    // Anything but a digit makes the number negative, and it stays so whatever follows, so "f1x"
    // and "fx1" both fail the range test. "f12" gives 12 and so code 123.
    for (char c : lower.substr(1)) number = c >= '0' && c <= '9' ? number * 10 + (c - '0') : -100;
    if (number >= 1 && number <= 12) return FunctionKey(number);
  }
  static constexpr std::array<std::pair<std::string_view, int>, 21> kNamed{{
      {"enter", kEnter},         {"return", kEnter},      {"escape", kEscape},
      {"space", kSpace},         {"shift", kShift},       {"control", kControl},
      {"ctrl", kControl},        {"alt", kAlt},           {"tab", kTab},
      {"backspace", kBackspace}, {"delete", kDelete},     {"insert", kInsert},
      {"left", kLeft},           {"right", kRight},       {"up", kUp},
      {"down", kDown},           {"home", kHome},         {"end", kEnd},
      {"pageup", kPageUp},       {"pagedown", kPageDown}, {"pause", kPause},
  }};
  for (const auto& [known, key] : kNamed) {
    if (lower == known) return key;
  }
  // "F13" and the empty name end up here too.
  return kNoKey;
}

}  // namespace vk

/*
 * Builds number and time texts, and blends colours by hue. The grouped forms first reduce the
 * value to a whole number, by floor or by rounding, then share one helper that places the
 * separators.
 */
#include "ui/number_text.h"

#include <cmath>

#include "engine/base/format.h"

std::string NumDisplay(double value) { return Format("{}", value); }

std::string NumDisplay(std::string_view text) { return std::string(text); }

namespace {

// Digits of a whole number with `separator` between groups counted from the right.
std::string Grouped(std::string digits, std::string_view separator, int group) {
  if (group <= 0) return digits;
  std::string out;
  int inGroup = 0;
  for (std::size_t i = digits.size(); i-- > 0;) {
    out.insert(out.begin(), digits[i]);
    // A separator goes in only when another digit follows on the left, so "123456" gives "123,456"
    // without a leading comma and "-123" stays whole.
    if (++inGroup == group && i > 0 && digits[i - 1] != '-') {
      out.insert(0, separator);
      inGroup = 0;
    }
  }
  return out;
}

std::string WholeText(double whole) { return Format("{}", static_cast<long long>(whole)); }

}  // namespace

std::string StringAbbreviate(double number) { return Grouped(WholeText(std::floor(number)), ",", 3); }

// Halves round away from zero, so 2.5 reads "3"; a `group` of zero or less leaves the digits
// ungrouped.
std::string StringNumSeperator(double number, std::string_view separator, int group) {
  return Grouped(WholeText(std::round(number)), separator, group);
}

std::string StringLpad(std::string_view text, std::string_view fill, int width) {
  const int length = static_cast<int>(text.size());
  if (length >= width || fill.empty()) return std::string(text);
  std::string out;
  // Only whole fills are added: "42" to width 5 with "ab" gets one and becomes "ab42".
  for (int i = 0; i < (width - length) / static_cast<int>(fill.size()); ++i) out += fill;
  return out + std::string(text);
}

std::string StringLpad(double value, std::string_view fill, int width) {
  return StringLpad(NumDisplay(value), fill, width);
}

std::string DrawTime(double seconds) {
  // 125.7 seconds give 2 minutes and a rest of 5.7, shown as "02:05".
  const long long minutes = static_cast<long long>(seconds / 60);
  const double rest = std::fmod(seconds, 60);
  return Format("{}{}:{}{}", minutes < 10 ? "0" : "", minutes, rest < 10 ? "0" : "",
                static_cast<long long>(std::floor(rest)));
}

Color MergeColorRainbow(Color from, Color to, double amount) {
  auto mix = [amount](double a, double b) { return a + (b - a) * amount; };
  // Components that the blend carries past the ends stay at the ends; hue alone goes round.
  return Color::Hsv(mix(from.Hue(), to.Hue()), mix(from.Saturation(), to.Saturation()),
                    mix(from.Value(), to.Value()));
}

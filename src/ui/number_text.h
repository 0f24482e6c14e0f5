#pragma once

#include <string>
#include <string_view>

#include "engine/base/color.h"

// The texts of counts, prices and times, and a tint that blends through hue. Callers pass amounts of
// zero or more.

// A number in its plain text form: 1500 reads "1500", 2.5 reads "2.5".
std::string NumDisplay(double value);
// Text passes through unchanged ("x3").
std::string NumDisplay(std::string_view text);
// The whole part with commas between groups of three: 16777215 reads "16,777,215", 12.9 reads "12".
std::string StringAbbreviate(double number);
// The nearest whole number with `separator` between groups of `group` digits.
std::string StringNumSeperator(double number, std::string_view separator, int group);
// `fill` repeated in front until the text is `width` long; a fill of several characters may stop short.
std::string StringLpad(std::string_view text, std::string_view fill, int width);
std::string StringLpad(double value, std::string_view fill, int width);
// "mm:ss"; minutes run on past 59 since there is no hours field.
std::string DrawTime(double seconds);
// Blends hue, saturation and value separately; hue never wraps, and `amount` may run past 1.
Color MergeColorRainbow(Color from, Color to, double amount);

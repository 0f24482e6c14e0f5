#pragma once

#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/base/math.h"
#include "engine/graphics/draw.h"

// The game's outlined text: the text drawn over a ring of dark copies of itself, in the current font and
// alignment. The ring has a radius of 1.5 pixels per unit of xscale and eight copies per unit of xscale.
// These functions leave the draw colour and alpha as each one documents; font and alignment stay.

// Where the copies go, relative to the text: counterclockwise from the right, y growing downward.
std::vector<Vec2> OutlineOffsets(double xscale);

// Outline RGB (23, 17, 26); leaves white at alpha 1.
void DrawTextOutline(double x, double y, std::string_view text, Color color, double alpha, double xscale,
                     double yscale, double angle);
// As DrawTextOutline, wrapped at `width` with lines `lineSeparation` apart.
void DrawTextOutlineExt(double x, double y, std::string_view text, Color color, double alpha,
                        double lineSeparation, double width, double xscale, double yscale, double angle);
// Black outline and white text whatever colours are passed; leaves white and the alpha untouched.
void DrawTextOutlineColor(double x, double y, std::string_view text, double xscale, double yscale,
                          Color outline, Color color);
// As DrawTextOutlineColor at `alpha`; leaves black at that alpha.
void DrawTextOutlineColorAlpha(double x, double y, std::string_view text, double xscale, double yscale,
                               Color outline, Color color, double alpha);

// The standard state that drawing code starts from and returns to: alpha 1, white, normal blending, no
// flat colour, `font`, text centred both ways.
void ResetDrawState(FontId font);

#pragma once

#include <array>

#include "engine/base/asset_ids.h"
#include "input/logical_input.h"

// Wherever the game shows which button to press it draws one frame of a glyph sheet: the keyboard
// sheet, one pad sheet per glyph style, or the touch sheet. The frame shows slot 0 of the input's
// binding; the second binding is never shown.

inline constexpr int kKeyboardUnboundFrame = 89;
inline constexpr int kPadUnboundFrame = 17;

// The key or mouse code shown by each frame of the keyboard sheet; a code's first place is its frame.
extern const std::array<int, 89> kKeyMatch;
// The pad code shown by each of the first 17 frames of the pad and touch sheets. Frames 18 to 25 are
// stick directions.
extern const std::array<int, 17> kButtonMatch;

// The sheet for this platform, input method and glyph style.
SpriteId Glyph();
// The frame of Glyph() for the input, or -1 when its code has no picture.
int GlyphFind(LogicalInput input);
// The frame for one code: keyboard and mouse codes when `keyboard`, pad codes otherwise.
int GlyphFrameForCode(int code, bool keyboard);
// A scale chosen for the 16-pixel key and pad glyphs, made right for whichever sheet Glyph() gives, so
// that every sheet shows at one size (the touch sheet is drawn larger, for the on-screen buttons).
double GlyphScaleFor(double scale);
// The scale at which a prompt above a world object draws its frame of Glyph(), so that every sheet
// shows the same size in the room.
double WorldPromptScale();

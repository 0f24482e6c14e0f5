#include "input/touch_layout.h"

namespace {

constexpr TouchControl kLaidOut[] = {TouchControl::Stick, TouchControl::Action, TouchControl::Dash,
                                     TouchControl::InteractX, TouchControl::InteractY};

// The prompt buttons start at the top of the editor's size range, so a thumb finds them at once.
constexpr double kPromptSize = 1.5;

}  // namespace

TouchPlace TouchLayoutDefaults(TouchControl control, const TouchArt& art, double guiWidth, double guiHeight,
                               double notch) {
  const double w = guiWidth;
  const double h = guiHeight;
  const double b = art.buttonWidth;
  switch (control) {
    case TouchControl::Stick: return {art.stickWidth / 2 + 150, h - art.stickHeight / 2 - 70, 1, 1};
    // The right-hand buttons stand clear of a notch at the right edge, all by the same amount, so that
    // the dash is not pressed into the cut-out and the cluster keeps its shape.
    case TouchControl::Action: return {w - 0.75 * b - 152.5 - notch, h - 0.8 * b - 9, 1, 1};
    case TouchControl::Dash: return {w - 0.25 * b - 82.5 - notch, h - 0.3 * b - 74, 1, 1};
    case TouchControl::InteractX:
      return {w - 0.85 * art.glyphWidth - 10 - notch, h - 3.4 * art.glyphHeight - 100, kPromptSize, 1};
    case TouchControl::InteractY:
      return {w - 2.35 * art.glyphWidth - 20 - notch, h - 3.4 * art.glyphHeight - 100, kPromptSize, 1};
    default: return {};
  }
}

bool FirstRunTouchLayout(Options& options, const TouchArt& art, double guiWidth, double guiHeight,
                         double notch) {
  if (options.touchPreset != 0) return false;
  options.touchStickFixed = false;
  options.touchPreset = 1;
  for (TouchControl control : kLaidOut) {
    const TouchPlace place = TouchLayoutDefaults(control, art, guiWidth, guiHeight, notch);
    for (int preset = 1; preset <= kTouchPresets; ++preset) options.Place(preset, control) = place;
  }
  return true;
}

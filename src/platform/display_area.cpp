/*
 * Keeps the display's cut-outs and turns them from display pixels into GUI pixels for the layouts.
 * Cut-outs are stored whatever the platform, but the getters give 0 off the phones, and the GUI
 * versions and the exit button's place build on those getters.
 */
#include "platform/display_area.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "core/game_init.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "input/logical_input.h"

namespace {

struct DisplayArea {
  double left = 0;
  double right = 0;
};

DisplayArea& Area() {
  static DisplayArea area;
  return area;
}

bool ReportsCutouts() {
  const Platform platform = GameInput().platform;
  return platform == Platform::Android || platform == Platform::Ios;
}

double ExitWidth() { return GetSprite(sprExit).width; }

}  // namespace

void SetScreenGuiRatio(double ratio) {
  // The insets are divided by this ratio, so zero, negative, infinite and NaN values become 1.
  TheGuiSizing().screenGuiRatio = std::isfinite(ratio) && ratio > 0 ? ratio : 1;
}
double ScreenGuiRatio() { return TheGuiSizing().screenGuiRatio; }

void SetDisplayCutouts(double left, double right) {
  const auto clean = [](double value) { return std::isfinite(value) ? std::max(value, 0.0) : 0.0; };
  Area().left = clean(left);
  Area().right = clean(right);
}

double GetSafeInsetLeft() { return ReportsCutouts() ? Area().left : 0; }
double GetSafeInsetRight() { return ReportsCutouts() ? Area().right : 0; }
double SafeInsetLeftGui() { return GetSafeInsetLeft() / ScreenGuiRatio(); }
double SafeInsetRightGui() { return GetSafeInsetRight() / ScreenGuiRatio(); }

// With a sprite 16 wide, a left cut-out of 60 and a ratio of 2, this gives 2 * 16 + 10 + 60 / 2 =
// 72.
double ExitButtonLeftX() { return 2 * ExitWidth() + 10 + SafeInsetLeftGui(); }

void StartupVsync(Platform platform, bool stored, Input& devices) {
  if (platform == Platform::Linux) {
    devices.SetVsync(true);
  } else if (VsyncChoosable(platform)) {
    devices.SetVsync(stored);
  }
}

#include "platform/display_area.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "input/logical_input.h"

namespace {

struct DisplayArea {
  double ratio = 1;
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

GuiSize GuiSizeForDisplay(int displayWidth, int displayHeight, int viewWidth, int viewHeight) {
  if (displayWidth <= 0 || displayHeight <= 0 || viewWidth <= 0 || viewHeight <= 0)
    return {viewWidth > 0 ? viewWidth : 1280, viewHeight > 0 ? viewHeight : 720, 1};
  const double a = static_cast<double>(displayWidth) / displayHeight;
  const double r = static_cast<double>(viewWidth) / viewHeight;
  if (a >= r) {
    const int width = static_cast<int>(std::lround(viewHeight * a));
    return {width, viewHeight, static_cast<double>(displayWidth) / (viewHeight * a)};
  }
  return {viewWidth, static_cast<int>(std::lround(viewWidth / a)), 1};
}

void SetScreenGuiRatio(double ratio) { Area().ratio = std::isfinite(ratio) && ratio > 0 ? ratio : 1; }
double ScreenGuiRatio() { return Area().ratio; }

void SetDisplayCutouts(double left, double right) {
  const auto clean = [](double value) { return std::isfinite(value) ? std::max(value, 0.0) : 0.0; };
  Area().left = clean(left);
  Area().right = clean(right);
}

double GetSafeInsetLeft() { return ReportsCutouts() ? Area().left : 0; }
double GetSafeInsetRight() { return ReportsCutouts() ? Area().right : 0; }
double SafeInsetLeftGui() { return GetSafeInsetLeft() / ScreenGuiRatio(); }
double SafeInsetRightGui() { return GetSafeInsetRight() / ScreenGuiRatio(); }

double ExitButtonLeftX() { return 2 * ExitWidth() + 10 + SafeInsetLeftGui(); }
double ExitButtonRightX() { return GuiWidth() - 2 * ExitWidth() - 10 - SafeInsetRightGui(); }

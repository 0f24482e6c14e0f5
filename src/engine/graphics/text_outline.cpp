/*
 * Draws outlined text by drawing the same string many times: dark copies at small offsets around
 * the position, then once in the text colour over them. The public functions differ in colours,
 * wrapping and the draw state they leave; they all go through one helper, which sets the global
 * colour and alpha and leaves restoring them to its caller.
 */
#include "engine/graphics/text_outline.h"

namespace {

constexpr Color kOutline{23, 17, 26};
constexpr double kRadiusPerScale = 1.5;
constexpr double kCopiesPerScale = 8;

void DrawRing(double x, double y, std::string_view text, double lineSeparation, double width, double xscale,
              double yscale, double angle) {
  // The offsets are not turned by `angle` or scaled by `yscale`; only xscale sizes the ring.
  for (const Vec2 offset : OutlineOffsets(xscale)) {
    DrawTextExtTransformed(x + offset.x, y + offset.y, text, lineSeparation, width, xscale, yscale, angle);
  }
}

void DrawOutlined(double x, double y, std::string_view text, Color outline, Color color, double alpha,
                  double lineSeparation, double width, double xscale, double yscale, double angle) {
  SetAlpha(alpha);
  SetColor(outline);
  // The ring must come before the text, or its copies would cover the letters.
  DrawRing(x, y, text, lineSeparation, width, xscale, yscale, angle);
  SetColor(color);
  DrawTextExtTransformed(x, y, text, lineSeparation, width, xscale, yscale, angle);
}

}  // namespace

std::vector<Vec2> OutlineOffsets(double xscale) {
  std::vector<Vec2> offsets;
  // At a scale of zero or below the ring has no size and its step would not advance: no copies.
  if (!(xscale > 0)) return offsets;
  const double radius = xscale * kRadiusPerScale;
  // Scale 1 gives radius 1.5 and a step of 45 degrees, so 8 copies; scale 2 gives radius 3 and
  // 22.5 degrees, so 16.
  const double step = 360 / (kCopiesPerScale * xscale);
  // NOLINTNEXTLINE(clang-analyzer-security.FloatLoopCounter): the step is a fraction of a turn
  for (double angle = 0; angle < 360; angle += step) {
    offsets.push_back({radius * std::cos(Radians(angle)), -radius * std::sin(Radians(angle))});
  }
  return offsets;
}

void DrawTextOutline(double x, double y, std::string_view text, Color color, double alpha, double xscale,
                     double yscale, double angle) {
  // A negative line separation means the font's own line height, and a width of -1 means no
  // wrapping.
  DrawOutlined(x, y, text, kOutline, color, alpha, -1, -1, xscale, yscale, angle);
  SetColor(colors::kWhite);
  SetAlpha(1);
}

void DrawTextOutlineExt(double x, double y, std::string_view text, Color color, double alpha,
                        double lineSeparation, double width, double xscale, double yscale, double angle) {
  DrawOutlined(x, y, text, kOutline, color, alpha, lineSeparation, width, xscale, yscale, angle);
  SetColor(colors::kWhite);
  SetAlpha(1);
}

void DrawTextOutlineColor(double x, double y, std::string_view text, double xscale, double yscale,
                          Color /*outline*/, Color /*color*/) {
  // Read before DrawOutlined overwrites it with 1, so that it can be put back.
  const double alpha = GetAlpha();
  DrawOutlined(x, y, text, colors::kBlack, colors::kWhite, 1, -1, -1, xscale, yscale, 0);
  SetAlpha(alpha);
  SetColor(colors::kWhite);
}

void DrawTextOutlineColorAlpha(double x, double y, std::string_view text, double xscale, double yscale,
                               Color /*outline*/, Color /*color*/, double alpha) {
  DrawOutlined(x, y, text, colors::kBlack, colors::kWhite, alpha, -1, -1, xscale, yscale, 0);
  SetColor(colors::kBlack);
}

void ResetDrawState(FontId font) {
  SetAlpha(1);
  SetColor(colors::kWhite);
  SetBlendMode(BlendMode::Normal);
  SetFlatColor(std::nullopt);
  SetFont(font);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
}

/*
 * Draws the showing prompt as a panel over a dimmed GUI. DrawPrompts takes the prompt from Prompts
 * and the boxes from LayoutPrompt, the same function Prompts::Update tests clicks against, so what
 * is drawn is what can be clicked. The helpers set the shared drawing colour and alignment as they
 * go, so each step sets what it needs again.
 */
#include "engine/graphics/draw.h"
#include "engine/input/prompts.h"

// Kept apart from the prompts' rules so that those need no renderer.

namespace {

constexpr Color kPanel = Color::Hex(0x2b2238);
constexpr Color kEdge = Color::Hex(0xf2d9a0);
constexpr Color kField = Color::Hex(0x15111c);
constexpr Color kButton = Color::Hex(0x5a4a78);
constexpr Color kInk = Color::Hex(0xfff6e0);

void Fill(const Box& box, Color color) {
  SetColor(color);
  DrawRectangle(box.left, box.top, box.right, box.bottom);
}

void Outline(const Box& box, Color color) {
  SetColor(color);
  DrawRectangle(box.left, box.top, box.right, box.bottom, true);
}

// Adding 1 before halving gives the true middle, because right and bottom are the last pixels
// inside the box: 532 to 631 centres on 582.
void Button(const Box& box, std::string_view label) {
  Fill(box, kButton);
  Outline(box, kEdge);
  SetColor(kInk);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawText((box.left + box.right + 1) / 2.0, (box.top + box.bottom + 1) / 2.0, label);
}

}  // namespace

void DrawPrompts(const Prompts& prompts, int guiWidth, int guiHeight) {
  const Prompt* prompt = prompts.Current();
  if (!prompt) return;
  // The helpers below overwrite the shared drawing state, so the caller's is kept here and put
  // back at the end.
  Color oldColor = GetColor();
  double oldAlpha = GetAlpha();
  FontId oldFont = GetFont();

  PromptLayout layout = LayoutPrompt(prompt->kind, guiWidth, guiHeight);
  SetAlpha(0.6);
  Fill({.left = 0, .top = 0, .right = guiWidth - 1, .bottom = guiHeight - 1}, colors::kBlack);
  SetAlpha(1);
  Fill(layout.panel, kPanel);
  Outline(layout.panel, kEdge);

  SetFont(MainFont(16));
  SetColor(kInk);
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  DrawTextExt(layout.message.left, layout.message.top, prompt->message, -1, layout.message.Width());

  bool question = prompt->kind == PromptKind::Question;
  if (!question) {
    Fill(layout.field, kField);
    Outline(layout.field, kEdge);
    // Long entries scroll: the end of the text, where the caret is, stays in view.
    constexpr int kInset = 6;
    std::string_view shown = prompt->field;
    double room = layout.field.Width() - 2 * kInset;
    // Each round drops one whole UTF-8 character, lead byte and continuation bytes together, so a
    // character is never cut in half.
    while (!shown.empty() && TextWidth(shown) > room) {
      shown.remove_prefix(1);
      while (!shown.empty() && (static_cast<unsigned char>(shown.front()) & 0xC0) == 0x80)
        shown.remove_prefix(1);
    }
    double middle = (layout.field.top + layout.field.bottom + 1) / 2.0;
    SetColor(kInk);
    SetVAlign(VAlign::Middle);
    DrawText(layout.field.left + kInset, middle, shown);
    // The caret shows for frames 0 to 29, hides for 30 to 59, and so on.
    if (prompts.Frames() / 30 % 2 == 0) {
      double caret = layout.field.left + kInset + TextWidth(shown) + 1;
      DrawLine(caret, middle - 8, caret, middle + 8);
    }
  }
  Button(layout.yes, question ? "Yes" : "OK");
  Button(layout.no, question ? "No" : "Cancel");

  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  SetColor(oldColor);
  SetAlpha(oldAlpha);
  SetFont(oldFont);
}

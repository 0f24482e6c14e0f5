/*
 * Gives the result screens their common parts: reading store answers, drawing the button and text
 * lines, and running the fade. The functions keep no state of their own; the rows, the opacity and
 * the leaving flag belong to the calling screen and are passed in by reference. LeaveResultScreen
 * only sets flags, and later calls of ResultScreenStep carry the fade out and destroy the screen.
 */
#include "platform/result_screen.h"

#include <algorithm>

#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/io/json.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/leaderboards.h"
#include "player/objPlayer.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"

namespace {

constexpr double kNameWidth = 300;

double MainFontWidth(std::string_view text) { return TextWidth(text); }

}  // namespace

bool ResultScreenShown() {
  for (const char* name : {"objVoidLeaderboard", "objLeaderboardDisplay"}) {
    // The kinds are looked up by name, and a name with no registered kind counts as not shown.
    const KindId kind = FindKind(name);
    if (kind && TheWorld().Any(kind)) return true;
  }
  return false;
}

bool IsPostAnswer(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Social) return false;
  const auto* answer = event.Payload<JsonValue>();
  if (!answer || !answer->IsObject()) return false;
  const JsonValue* type = answer->Find("type");
  return type && type->IsString() && type->AsString() == kLeaderboardPostAnswer;
}

// On false the rows are left as they were. On true they have been replaced, so true with no rows
// means an answer that listed nothing usable.
bool ReadBoardAnswer(const AsyncEvent& event, std::vector<BoardRow>& rows) {
  if (event.kind != AsyncKind::Social) return false;
  const auto* answer = event.Payload<JsonValue>();
  if (!answer || !answer->IsObject()) return false;
  const JsonValue* id = answer->Find("id");
  if (!id || !id->IsNumber() || id->AsNumber() != kLeaderboardLoadAnswer) return false;
  // Fields may come as numbers or strings. A number loses its fraction, 12.0 becoming "12", and a
  // missing field or one of another type becomes empty text, so the row is still kept.
  const auto text = [&](const std::string& key) {
    const JsonValue* value = answer->Find(key);
    if (!value) return std::string();
    if (value->IsNumber()) return std::to_string(static_cast<long long>(value->AsNumber()));
    return value->IsString() ? value->AsString() : std::string();
  };
  const JsonValue* count = answer->Find("numentries");
  const double n = count && count->IsNumber() ? count->AsNumber() : 0;
  // A store lists at most the ranks asked for; a count beyond any board is no answer worth reading.
  const int entries = n > 0 && n <= 1000 ? static_cast<int>(n) : 0;
  rows.clear();
  // Keys are numbered from 0 whatever the rank says: the first row is read from "Rank0", "Player0"
  // and "Score0".
  for (int i = 0; i < entries; ++i) {
    const std::string index = std::to_string(i);
    rows.push_back({text("Rank" + index),
                    ShortenLeaderboardName(text("Player" + index), kNameWidth, MainFontWidth),
                    text("Score" + index)});
  }
  return true;
}

std::string StoreButtonLabel() { return "查看排行榜"; }

StoreButtonBox StoreButtonPlace() {
  StoreButtonBox box;
  // The label is measured unscaled, then enlarged, with 24 pixels of margin on each side. At scale
  // 3 a label 100 wide gives a box 348 wide and 96 high.
  const double width = TextWidth(StoreButtonLabel()) * box.scale + 48;
  const double height = 24 * box.scale + 24;
  box.left = GuiWidth() / 2.0 - width / 2;
  box.right = GuiWidth() / 2.0 + width / 2;
  box.top = GuiHeight() / 2.0 - height / 2;
  box.bottom = GuiHeight() / 2.0 + height / 2;
  return box;
}

bool DrawStoreButton(const StoreButtonBox& box, double alpha, bool cursor) {
  SetAlpha(alpha);
  SetColor(Color{63, 42, 107});
  DrawRectangle(box.left, box.top, box.right, box.bottom);
  SetColor(colors::kWhite);
  DrawRectangle(box.left, box.top, box.right, box.bottom, true);
  if (cursor) DrawRectangle(box.left - 15, box.top - 15, box.right + 15, box.bottom + 15, true);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawResultLine((box.left + box.right) / 2, (box.top + box.bottom) / 2, StoreButtonLabel(), colors::kWhite,
                 alpha, box.scale);
  // Only the vertical alignment is put back to Top; the horizontal one stays centred for whatever
  // is drawn next.
  SetVAlign(VAlign::Top);
  bool pressedInside = false;
  if (const Input* devices = ThePlayerWorld().devices) {
    // Either finger is enough, and a press by the other one outside the box does not undo it. The
    // edges count as inside.
    for (int finger : {0, 1}) {
      if (!devices->TouchPressed(finger)) continue;
      const Vec2 at = devices->TouchGui(finger);
      pressedInside =
          pressedInside || (at.x >= box.left && at.x <= box.right && at.y >= box.top && at.y <= box.bottom);
    }
  }
  return pressedInside;
}

void DrawResultLine(double x, double y, const std::string& text, Color color, double alpha, double scale) {
  if (IsFontWestern()) {
    SetColor(color);
    SetAlpha(alpha);
    DrawTextTransformed(x, y, text, scale, scale, 0);
  } else {
    DrawTextOutline(x, y, text, color, alpha, scale, scale, 0);
  }
}

bool PadInputMethod() {
  const InputMethod method = GameOptions().inputMethod;
  return method == InputMethod::Gamepad1 || method == InputMethod::Gamepad2 ||
         method == InputMethod::Gamepad3;
}

bool ResultScreenStep(Instance& screen, bool leaving, double& opacity) {
  if (objPlayer* player = LocalPlayer()) player->canMove = false;
  if (!leaving) {
    opacity = std::min(1.0, opacity + 0.1);
    return true;
  }
  opacity -= 0.1;
  StatePair& interact = Status(LogicalInput::Interact);
  if (interact[0] == InputState::Pressed) interact[0] = InputState::Released;
  if (opacity <= 0) DestroyInstance(screen);
  return false;
}

void LeaveResultScreen(bool& leaving, const Ref<objExitButton>& exitButton) {
  leaving = true;
  // The button may already be gone, so the reference is checked before use.
  if (objExitButton* button = exitButton.Get()) button->kill = true;
}

void DrawResultBackdrop(double opacity) {
  SetColor(colors::kBlack);
  // The darkening stops at 0.8, so the world still shows through a fully faded-in screen; at
  // opacity 0.5 it is 0.4.
  SetAlpha(0.8 * opacity);
  DrawRectangle(0, 0, GuiWidth(), GuiHeight());
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Top);
}

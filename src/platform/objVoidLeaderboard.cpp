#include "platform/objVoidLeaderboard.h"

#include <algorithm>
#include <cmath>

#include "app/edition.h"
#include "assets/art/ui.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/leaderboards.h"
#include "player/objPlayer.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "world/zone_travel.h"

TILLWICK_KIND(objVoidLeaderboard, {});

namespace {

constexpr std::string_view kIosVoidBoard = "Void";
constexpr double kNameWidth = 300;
constexpr int kFirstRank = 1;
constexpr int kLastRank = 10;
const Color kPurple = Color::FromNumber(8388736);
// The label of the store's button, the same in every language.
constexpr std::string_view kStoreButton = "查看排行榜";

Platform RunningPlatform() { return GameInput().platform; }

bool ControllerMethod() {
  const InputMethod method = GameOptions().inputMethod;
  return method == InputMethod::Gamepad1 || method == InputMethod::Gamepad2 ||
         method == InputMethod::Gamepad3;
}

double MainFontWidth(std::string_view text) { return TextWidth(text); }

void DrawLine(double x, double y, const std::string& text, Color color, double alpha, double scale) {
  if (IsFontWestern()) {
    SetColor(color);
    SetAlpha(alpha);
    DrawTextTransformed(x, y, text, scale, scale, 0);
  } else {
    DrawTextOutline(x, y, text, color, alpha, scale, scale, 0);
  }
}

}  // namespace

std::string VoidBoardId() {
  switch (RunningPlatform()) {
    case Platform::Ios: return std::string(kIosVoidBoard);
    case Platform::Android: return EditionText("leaderboardVoidAndroid").value_or("");
    default: return "";
  }
}

void objVoidLeaderboard::OnCreate() {
  opacity = 0;
  const Platform platform = RunningPlatform();
  if (TheGameEntry().isPure && !TheGameEntry().cheatsEnabled) {
    const double level = TheGame().gameModifier;
    if (platform == Platform::Ios) {
      LeaderboardPostScore(kIosVoidBoard, level);
      LeaderboardLoad(kIosVoidBoard, kFirstRank, kLastRank, 0);
    } else if (platform == Platform::Android && !VoidBoardId().empty()) {
      LeaderboardPostScore(VoidBoardId(), level);
    }
  }
  leaderboardScores.clear();
  instanceExitButton = CreateExitButton(*this, 2 * GetSprite(sprExit).width + 10, 60);
  // The level's banner gives way to the result.
  if (const KindId banner = FindKind("objDungeonIntro")) {
    TheWorld().ForEach(banner, [](Instance& intro) { DestroyInstance(intro); });
  }
}

void objVoidLeaderboard::OnAsync(const AsyncEvent& event) {
  if (event.kind != AsyncKind::Social) return;
  const auto* answer = event.Payload<JsonValue>();
  if (!answer || !answer->IsObject()) return;
  if (const JsonValue* type = answer->Find("type"); type && type->AsString() == kLeaderboardPostAnswer) {
    if (RunningPlatform() == Platform::Ios) LeaderboardLoad(kIosVoidBoard, kFirstRank, kLastRank, 0);
    return;
  }
  const JsonValue* id = answer->Find("id");
  if (!id || !id->IsNumber() || id->AsNumber() != kLeaderboardLoadAnswer) return;
  leaderboardScores.clear();
  const JsonValue* count = answer->Find("numentries");
  const int n = count ? static_cast<int>(count->AsNumber()) : 0;
  const auto text = [&](const std::string& key) {
    const JsonValue* value = answer->Find(key);
    if (!value) return std::string();
    if (value->IsNumber()) return std::to_string(static_cast<long long>(value->AsNumber()));
    return value->AsString();
  };
  for (int i = 0; i < n; ++i) {
    const std::string index = std::to_string(i);
    leaderboardScores.push_back({text("Rank" + index),
                                 ShortenLeaderboardName(text("Player" + index), kNameWidth, MainFontWidth),
                                 text("Score" + index)});
  }
  leaderboardLoaded = true;
}

void objVoidLeaderboard::Leave() {
  ZoneGoTo(Zone::Main);
  TheGame().killVoidPortals = true;
  kill = true;
  if (objExitButton* button = instanceExitButton.Get()) button->kill = true;
}

void objVoidLeaderboard::OnStep() {
  if (objPlayer* player = LocalPlayer()) player->canMove = false;
  if (kill) {
    opacity -= 0.1;
    StatePair& interact = Status(LogicalInput::Interact);
    if (interact[0] == InputState::Pressed) interact[0] = InputState::Released;
    if (opacity <= 0) DestroyInstance(*this);
    return;
  }
  opacity = std::min(1.0, opacity + 0.1);
  const bool android = RunningPlatform() == Platform::Android;
  if (objExitButton* button = instanceExitButton.Get(); button && button->pressed) {
    button->pressed = false;
    Leave();
    return;
  }
  // A pad has no finger for the exit button: B leaves, on every platform, and on the phone store A
  // opens its boards.
  if (ControllerMethod()) {
    if (InputCheckPressed(LogicalInput::B) && !openLeaderboards) {
      Leave();
      return;
    }
    if (android && InputCheckPressed(LogicalInput::A)) openLeaderboards = true;
  }
  if (android && openLeaderboards) {
    openLeaderboards = false;
    LeaderboardShowStore();
  }
}

// The store's button in the middle of the screen, sized to its label at three times the base scale.
double objVoidLeaderboard::AndroidButton(double& left, double& top, double& right, double& bottom) const {
  const double scale = 3;
  const double width = TextWidth(kStoreButton) * scale + 48;
  const double height = 24 * scale + 24;
  left = GuiWidth() / 2.0 - width / 2;
  right = GuiWidth() / 2.0 + width / 2;
  top = GuiHeight() / 2.0 - height / 2;
  bottom = GuiHeight() / 2.0 + height / 2;
  return scale;
}

void objVoidLeaderboard::OnGui() {
  const double width = GuiWidth(), height = GuiHeight();
  const double cx = width / 2;
  SetColor(colors::kBlack);
  SetAlpha(0.8 * opacity);
  DrawRectangle(0, 0, width, height);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Top);
  DrawLine(cx, 24, Localize("uiFinishedVoid"), kPurple, opacity, 3 * opacity);
  DrawLine(cx, 96, Localize("uiVoidLevel") + " " + std::to_string(TheGame().gameModifier), colors::kWhite,
           opacity, 1.25);
  const bool android = RunningPlatform() == Platform::Android;
  if (android) {
    double left = 0, top = 0, right = 0, bottom = 0;
    const double scale = AndroidButton(left, top, right, bottom);
    SetAlpha(opacity);
    SetColor(Color{63, 42, 107});
    DrawRectangle(left, top, right, bottom);
    SetColor(colors::kWhite);
    DrawRectangle(left, top, right, bottom, true);
    if (ControllerMethod()) DrawRectangle(left - 15, top - 15, right + 15, bottom + 15, true);
    SetVAlign(VAlign::Middle);
    DrawLine(cx, (top + bottom) / 2, std::string(kStoreButton), colors::kWhite, opacity, scale);
    SetVAlign(VAlign::Top);
    bool pressedInside = false;
    if (const Input* devices = ThePlayerWorld().devices) {
      for (int finger : {0, 1}) {
        if (!devices->TouchPressed(finger)) continue;
        const Vec2 at = devices->TouchGui(finger);
        pressedInside = pressedInside || (at.x >= left && at.x <= right && at.y >= top && at.y <= bottom);
      }
    }
    if (!kill && pressedInside) openLeaderboards = true;
    DrawReset();
    return;
  }
  if (leaderboardLoaded) {
    if (leaderboardScores.empty()) {
      SetVAlign(VAlign::Middle);
      DrawLine(cx, height / 2, "???", colors::kWhite, opacity, 3);
    } else {
      const double lineHeight = 2.5 * TextHeight("M");
      double row = 152;
      for (const Row& entry : leaderboardScores) {
        SetHAlign(HAlign::Right);
        DrawLine(cx - width / 4, row, entry.rank + ".", colors::kWhite, opacity, 2);
        SetHAlign(HAlign::Center);
        DrawLine(cx, row, entry.name, colors::kWhite, opacity, 2);
        SetHAlign(HAlign::Left);
        DrawLine(cx + width / 4, row, Localize("uiLevel") + " " + entry.score, colors::kWhite, opacity, 2);
        row += lineHeight;
      }
    }
  } else {
    const int dots = 1 + static_cast<int>(Clock().Milliseconds() / 250) % 3;
    SetVAlign(VAlign::Middle);
    DrawLine(cx, height / 2, std::string(static_cast<std::size_t>(dots), '.'), colors::kWhite, opacity, 3);
  }
  DrawReset();
}

#include "player/feats_room.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/art/ui.h"
#include "content/content_registry.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/platform.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "platform/display_area.h"
#include "player/cosmetic_look.h"
#include "player/feats.h"
#include "player/skill_look.h"
#include "player/skill_room.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

TILLWICK_KIND(objFeatsControl, {.depth = 1});

namespace {

constexpr int kColumns = 3;
constexpr Color kGrey{128, 128, 128};
constexpr Color kBarBack{36, 28, 51};
constexpr Color kBarFill{88, 171, 78};
constexpr Color kTitleGreen{155, 214, 90};
constexpr Color kInk{66, 59, 62};

// The descriptions that run long in every language are drawn a little smaller.
double DescriptionScale(int feat) {
  switch (feat) {
    case 0:
    case 17: return 0.9;
    case 18: return 0.85;
    case 95:
    case 98: return 0.8;
    case 97: return 0.95;
    default: return 1;
  }
}

}  // namespace

Box objFeatsControl::ScrollTrack() {
  const int right = GuiWidth() - 12;
  return {right - 12, 80, right, GuiHeight() - 20};
}

void objFeatsControl::OnCreate() {
  exitButton = CreateExitButton(*this, ExitButtonLeftX(), 60);
  // The list starts from the room's middle and slides up into place.
  y = TheWorld().RoomHeight() / 2.0;
  yTo = 0;
  if (WorldControl* world = TheWorldControl()) world->zoom = 1.35;
}

void objFeatsControl::OnStep() {
  fadeIn = std::max(fadeIn - 0.1, 0.0);
  alpha = std::min(alpha + 0.04, 1.0);
  const UiInput& input = TheUiInput();
  if (input.pointerPressed) yTo = y;
  y += (yTo - y) / 10;
  if (InputCheckDown(LogicalInput::Up)) yTo += 25;
  if (InputCheckDown(LogicalInput::Down)) yTo -= 25;
  if (input.wheelUp) yTo += 50;
  if (input.wheelDown) yTo -= 50;

  if (GameOptions().inputMethod == InputMethod::KeyboardMouse) {
    const Box track = ScrollTrack();
    const bool onTrack = input.pointer.x >= track.left - 8 && input.pointer.x <= track.right + 8 &&
                         input.pointer.y >= track.top && input.pointer.y <= track.bottom;
    if (input.pointerPressed && onTrack) pointerSelected = true;
    if (!input.pointerHeld) pointerSelected = false;
    if (pointerSelected) {
      const double along = (input.pointer.y - track.top) / std::max(1, track.Height());
      yTo = along * kScrollMax;
    }
  }
  yTo = std::clamp(yTo, kScrollMax, 0.0);

  objExitButton* button = exitButton.Get();
  const bool exitPressed = button && button->pressed;
  if (button) button->pressed = false;
  if (InputCheckPressed(LogicalInput::Menu) || exitPressed) Leave();
}

void objFeatsControl::OnGesture(const Gesture& gesture) {
  // Flicks and drags move the list only where a finger is the way to scroll.
  if (IsDesktop(GameInput().platform)) return;
  if (gesture.type == GestureType::DragMove) {
    y = std::clamp(y + gesture.delta.y, kScrollMax, 0.0);
    yTo = y;
  } else if (gesture.type == GestureType::Flick) {
    yTo = std::clamp(yTo + 20 * gesture.velocity.y / 60, kScrollMax, 0.0);
  }
}

void objFeatsControl::Leave() {
  if (leaving) return;
  leaving = true;
  if (objExitButton* button = exitButton.Get()) DestroyInstance(*button);
  if (WorldControl* world = TheWorldControl()) world->bBackToGameMap = true;
  TheGame().loadedGame = true;
  TheGameEntry().roomGotoTarget = "rmGame";
  RoomGoto("rmGame");
}

void objFeatsControl::OnGui() {
  const double width = GuiWidth();
  const double height = GuiHeight();
  const double margin = 40;
  const double gap = 16;
  const double cellWidth = (width - 2 * margin - 40 - (kColumns - 1) * gap) / kColumns;
  const double cellHeight = 180;
  for (int feat = 0; feat < kFeatCount; ++feat) {
    const int row = feat / kColumns;
    const double centre = y + kFirstRow + kRowHeight * row;
    if (centre + cellHeight < 0 || centre - cellHeight > height) continue;
    const double left = margin + (feat % kColumns) * (cellWidth + gap);
    DrawFeatCell(feat, left, centre - cellHeight / 2, cellWidth, cellHeight, alpha, 1);
  }

  const Box track = ScrollTrack();
  SetAlpha(0.6 * alpha);
  SetColor(kBarBack);
  DrawRectangle(track.left, track.top, track.right, track.bottom);
  const double along = std::abs(y / kScrollMax);
  const double knobY = track.top + along * (track.Height() - 40);
  SetAlpha(alpha);
  SetColor(pointerSelected ? colors::kWhite : Color{205, 214, 221});
  DrawRectangle(track.left - 2, knobY, track.right + 2, knobY + 40);

  SetColor(colors::kBlack);
  SetAlpha(0.7);
  DrawRectangle(0, 0, width, 70);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  const std::string title = Localize("uiFeatsAchieved") + " " + std::to_string(Feats().completedFeats) +
                            (IsFontWestern() ? "/" : "\uff0f") + std::to_string(kFeatCount);
  DrawSkillText(width / 2, 35, title, 1.2, colors::kWhite, 1);
  if (fadeIn > 0) {
    SetColor(colors::kBlack);
    SetAlpha(fadeIn);
    DrawRectangle(0, 0, width, height);
  }
  DrawReset();
}

void DrawFeatCell(int feat, double left, double top, double width, double height, double alpha,
                  double textScale) {
  const FeatTable& table = Feats();
  const bool done = table.unlocked[feat];
  DrawSpriteNineSlice(sprPanel, 0, left, top, width, height, done ? colors::kWhite : kGrey, alpha);
  // The window's smaller cells shrink the icon and the texts with them.
  const double k = textScale;
  const double iconX = left + 44 * k;
  const double iconY = top + height / 2 - 10 * k;
  DrawFeatIcon(feat, done, iconX, iconY, 2.5 * k, alpha);

  const double textLeft = left + 86 * k;
  // A completed feat keeps the cell's right side for its reward: the label over the cosmetic it gave.
  const double rewardWidth = done ? 84 * k : 0;
  const double wrap = width - 100 - rewardWidth;
  SetFont(GetMainFont());
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Top);
  if (done) {
    DrawSkillText(textLeft, top + 12 * k, GetFeatData(feat, 0).value_or(""), 1.1 * k, kTitleGreen, alpha,
                  wrap / (1.1 * k));
  } else {
    DrawSkillText(textLeft, top + 10 * k, "????", 1.1 * k, colors::kWhite, alpha);
  }
  double descScale = 0.95 * DescriptionScale(feat) * k;
  if (GameOptions().language == "thai") descScale *= 0.8;
  DrawSkillText(textLeft, top + 52 * k, GetFeatData(feat, 1).value_or(""), descScale, colors::kWhite, alpha,
                wrap / descScale);

  if (done) {
    const double rewardX = left + width - 14 - rewardWidth / 2;
    SetHAlign(HAlign::Center);
    DrawSkillText(rewardX, top + 12 * k, Localize("uiReward") + ":", 0.9 * k, kInk, alpha);
    const ContentRegistry* content = GameContent();
    if (const CosmeticRecord* reward = content ? CosmeticOfFeat(*content, feat) : nullptr)
      DrawCosmeticWorn(reward->index, rewardX, top + height * 0.54, height / 2, alpha);
    SetHAlign(HAlign::Left);
  }

  // The bar runs under the whole cell.
  const double barLeft = left + 16;
  const double barRight = left + width - 16;
  const double barTop = top + height - 26 * k;
  SetAlpha(alpha);
  SetColor(kBarBack);
  DrawRectangle(barLeft, barTop, barRight, barTop + 10 * k);
  const double fill = std::clamp(table.progress[feat] / 100, 0.0, 1.0);
  if (fill > 0) {
    SetColor(done ? kTitleGreen : kBarFill);
    DrawRectangle(barLeft, barTop, barLeft + (barRight - barLeft) * fill, barTop + 10 * k);
  }
  SetColor(colors::kWhite);
  SetAlpha(1);
}

bool OpenFeatsRoom() { return LeaveForSavedRoom("rmFeats"); }

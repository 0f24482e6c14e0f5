#include "player/feats_window.h"

#include <algorithm>
#include <string>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "player/feats.h"
#include "player/feats_room.h"
#include "player/skill_look.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"

TILLWICK_KIND(objFeatsWindowsControl, {.parent = "parMenu"});

namespace {

constexpr int kColumns = 3;
constexpr int kDelay = 10;

}  // namespace

void objFeatsWindowsControl::OnCreate() {
  PlaceCentred(kTile);
  cellWidth = (width - 4 * kGapX) / kColumns;
}

bool objFeatsWindowsControl::InsideList(Vec2 p) const {
  return p.x >= left && p.x <= left + width && p.y > top + kTitleBar && p.y <= top + height;
}

Vec2 objFeatsWindowsControl::CellCorner(int feat) const {
  const int row = feat / kColumns;
  const int column = feat % kColumns;
  return {left + kGapX + column * (cellWidth + kGapX),
          top + kTitleBar + kGapY + row * (kCellHeight + kGapY) + scroll_y_offset};
}

void objFeatsWindowsControl::Close() {
  if (closeDelay > 0 || destroyDelay > 0) return;
  closeDelay = kDelay;
}

void objFeatsWindowsControl::OnStep() {
  if (destroyDelay > 0) {
    if (--destroyDelay == 0) DestroyInstance(*this);
    return;
  }
  if (closeDelay > 0) {
    if (--closeDelay == 0) {
      SoundPlay(sndMenuClose, {.pitch = CosmeticRange(0.9, 1.1)});
      destroyDelay = kDelay;
    }
    return;
  }
  if (InputCheckPressed(LogicalInput::Menu) || kill) {
    kill = false;
    Close();
    return;
  }
  const UiInput& input = TheUiInput();
  const double lowest = -std::max(scroll_y_max, 0.0);
  if (input.wheelUp) scroll_y_offset = std::clamp(scroll_y_offset + 50, lowest, 0.0);
  if (input.wheelDown) scroll_y_offset = std::clamp(scroll_y_offset - 50, lowest, 0.0);
  if (scroll_start_check) {
    if (!input.pointerHeld) {
      scroll_start_check = false;
    } else {
      scroll_y_offset = std::clamp(input.pointer.y - scroll_y_pre, lowest, 0.0);
    }
    return;
  }
  if (!input.pointerPressed) return;
  if (InsideList(input.pointer)) {
    scroll_start_check = true;
    scroll_y_pre = input.pointer.y - scroll_y_offset;
  } else if (!InsideWindow(input.pointer)) {
    Close();
  }
}

void objFeatsWindowsControl::OnGui() {
  const double gw = GuiWidth();
  const double gh = GuiHeight();
  SetColor(colors::kBlack);
  SetAlpha(0.3);
  DrawRectangle(0, 0, gw, gh);
  DrawReset();

  // The border and the inside from the nine frames of the window.
  const double t = kTile;
  DrawSpriteTiled(sprFeatsBackgroundWindow, 0, left + t, top + t, width - 2 * t, height - 2 * t);
  DrawSpriteTiled(sprFeatsBackgroundWindow, 2, left + t, top, width - 2 * t, t);
  DrawSpriteTiled(sprFeatsBackgroundWindow, 6, left + t, top + height - t, width - 2 * t, t);
  DrawSpriteTiled(sprFeatsBackgroundWindow, 8, left, top + t, t, height - 2 * t);
  DrawSpriteTiled(sprFeatsBackgroundWindow, 4, left + width - t, top + t, t, height - 2 * t);
  DrawSprite(sprFeatsBackgroundWindow, 1, left, top);
  DrawSprite(sprFeatsBackgroundWindow, 3, left + width - t, top);
  DrawSprite(sprFeatsBackgroundWindow, 5, left + width - t, top + height - t);
  DrawSprite(sprFeatsBackgroundWindow, 7, left, top + height - t);

  SetColor(colors::kBlack);
  SetAlpha(0.8);
  DrawRectangle(left + 4, top + 4, left + width - 4, top + kTitleBar);
  DrawReset();
  const std::string title = Localize("uiFeatsAchieved") + " " + std::to_string(Feats().completedFeats) +
                            (IsFontWestern() ? "/" : "\uff0f") + std::to_string(kFeatCount);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawSkillText(left + width / 2, top + kTitleBar / 2 + 2, title, 1, colors::kWhite);

  // The cells, cut at the list's edges.
  const double listTop = top + kTitleBar + 1;
  const double listBottom = top + height - 4;
  SetClip(::Box{static_cast<int>(left + 4), static_cast<int>(listTop), static_cast<int>(left + width - 5),
                static_cast<int>(listBottom)});
  for (int feat = 0; feat < kFeatCount; ++feat) {
    const Vec2 corner = CellCorner(feat);
    if (corner.y + kCellHeight < listTop || corner.y > listBottom) continue;
    DrawFeatCell(feat, corner.x, corner.y, cellWidth, kCellHeight, 1, 0.85);
  }
  SetClip(std::nullopt);
  DrawReset();
  // How far the last row reaches below the list, measured while unscrolled.
  if (scroll_y_offset == 0) {
    const Vec2 last = CellCorner(kFeatCount - 1);
    scroll_y_max = last.y + kCellHeight / 2 - (top + kTitleBar) - height + kCellHeight + kGapY;
  }
}

void OpenFeatsWindow() {
  if (TheWorld().Any(KindOf<objFeatsWindowsControl>())) return;
  Create<objFeatsWindowsControl>(0, 0, -100);
}

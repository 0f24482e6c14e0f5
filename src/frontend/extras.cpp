/*
 * Runs the extras menu over the title: a grid of cards that unlock by the player's total of feats
 * and open a gallery, the music player or a web page. The free functions hold the rules for cost,
 * visibility and navigation; objExtras holds the state. Its methods share two numbers: scrollTo is
 * where the grid is heading, scroll is where it stands. EntryCentre places the cards for both the
 * pointer test and the drawing. While a parExtraContent screen is open, OnStep leaves wheel, keys
 * and cards alone, and that screen takes the exit button's press through TakeExitPress.
 */
#include "frontend/extras.h"

#include <algorithm>
#include <cmath>

#include "assets/art/extras.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/gestures.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/extras_screens.h"
#include "frontend/main_menu.h"
#include "input/logical_input.h"
#include "platform/account.h"
#include "platform/display_area.h"
#include "save/game_config.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/screen_buttons.h"
#include "ui/ui_input.h"

TILLWICK_KIND(parExtraContent, {});
TILLWICK_KIND(objExtras, {});

namespace {

constexpr int kColumns = 3;
constexpr int kRows = kExtrasEntries / kColumns;
constexpr double kRowScroll = 250;
// The card pictures are drawn this much larger than their pixels.
constexpr double kPictureScale = 4;
constexpr int kInteractionAlarm = 0;

bool ConsoleGridPlatform() {
  const Platform platform = GameInput().platform;
  return platform == Platform::Ps4 || platform == Platform::Switch;
}

void PlaySelect() { SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.85, 1.15)}); }

// The grid as it stands on PS4 and Switch, where the web entries are left out.
constexpr int kConsoleGrid[3][3] = {{0, 2, 3}, {5, 6, 7}, {8, 9, 10}};

// Leaves row and column at 3, outside the grid, when the entry is not in it, so a caller may use
// them only after a true result.
bool FindInConsoleGrid(int entry, int& row, int& column) {
  for (row = 0; row < 3; ++row) {
    for (column = 0; column < 3; ++column) {
      if (kConsoleGrid[row][column] == entry) return true;
    }
  }
  return false;
}

objMainMenuControl* MenuControl() {
  return Cast<objMainMenuControl>(TheWorld().Nth(KindOf<objMainMenuControl>(), 0));
}

}  // namespace

// Costs climb as the power 1.8 of the entry's place, rounded up: entries 0 to 3 cost 1, 4, 8 and
// 13 feats. The tiny amount taken off keeps a rounding residue just above a whole number from
// costing one feat more.
int ExtrasUnlockCost(int entry) { return static_cast<int>(std::ceil(std::pow(entry + 1, 1.8) - 1e-9)); }

int ExtrasUnlockedAmong(double feats, int among) {
  int count = 0;
  for (int i = 0; i < std::min(among, kExtrasEntries); ++i) {
    if (feats >= ExtrasUnlockCost(i)) ++count;
  }
  return count;
}

double ExtrasFeatTotal() { return TheGameConfig().totalFeatsAchieved; }

bool ExtrasWebHidden() { return ConsoleGridPlatform(); }

bool ExtrasEntryShown(int entry) {
  if (entry < 0 || entry >= kExtrasEntries) return false;
  // The entries left out are those that Open sends straight to a web page. The same three are
  // absent from kConsoleGrid, and the two have to change together.
  return !ExtrasWebHidden() || (entry != 1 && entry != 4 && entry != 11);
}

int ExtrasNavigate(int entry, ExtrasDirection direction, bool consoleGrid, double& scrollTo) {
  if (consoleGrid) {
    int row = 0;
    int column = 0;
    if (!FindInConsoleGrid(entry, row, column)) return entry;
    switch (direction) {
      case ExtrasDirection::Down:
        if (row == 2) {
          scrollTo = 0;
          return kConsoleGrid[0][column];
        }
        scrollTo -= kRowScroll;
        return kConsoleGrid[row + 1][column];
      case ExtrasDirection::Up:
        if (row == 0) {
          scrollTo = -(kRows - 2) * kRowScroll;
          return kConsoleGrid[2][column];
        }
        if (row == 1) {
          // The top row gets exactly 0 rather than one row more, so any offset left by the wheel
          // is gone once the player is back at the top.
          scrollTo = 0;
        } else {
          scrollTo += kRowScroll;
        }
        return kConsoleGrid[row - 1][column];
      case ExtrasDirection::Right: return kConsoleGrid[row][(column + 1) % 3];
      case ExtrasDirection::Left: return kConsoleGrid[row][(column + 2) % 3];
    }
    return entry;
  }
  const int row = entry / kColumns;
  const int column = entry % kColumns;
  switch (direction) {
    case ExtrasDirection::Down:
      if (row == kRows - 1) {
        scrollTo = 0;
        return column;
      }
      scrollTo -= kRowScroll;
      return entry + kColumns;
    case ExtrasDirection::Up:
      if (row == 0) {
        scrollTo = -(kRows - 1) * kRowScroll;
        return (kRows - 1) * kColumns + column;
      }
      scrollTo += kRowScroll;
      return entry - kColumns;
    case ExtrasDirection::Right: return row * kColumns + (column + 1) % kColumns;
    // Adds one less than the column count instead of taking one off, which keeps the remainder
    // from going negative: entry 3 steps left to 5.
    case ExtrasDirection::Left: return row * kColumns + (column + kColumns - 1) % kColumns;
  }
  return entry;
}

std::string ExtrasCounterText(int entry, double feats) {
  const int cost = ExtrasUnlockCost(entry);
  // Part feats are cut off and the number stops at the cost: for entry 2, which costs 8, a total
  // of 5.7 reads 5/8 and a total of 20 reads 8/8.
  const int shown = static_cast<int>(std::min<double>(cost, std::max(0.0, std::floor(feats))));
  return Format("{}/{}", shown, cost);
}

// --- The screens over the menu -----------------------------------------------------------------------

bool parExtraContent::TakeExitPress() {
  const objExtras* menu = Cast<objExtras>(TheWorld().Nth(KindOf<objExtras>(), 0));
  objExitButton* button = menu ? menu->exitButton.Get() : nullptr;
  if (!button || !button->pressed) return false;
  // The press is used up here; left standing, objExtras::OnStep would take it as its own and close
  // the menu as well once the screen is gone.
  button->pressed = false;
  return true;
}

bool parExtraContent::MenuOrExitPressed() {
  // Called before the test and not inside it: the || would skip the call when Menu is pressed too,
  // and the button's press would be left over.
  const bool exit = TakeExitPress();
  return InputCheckPressed(LogicalInput::Menu) || exit;
}

bool ExtraContentOpen() { return TheWorld().Any(KindOf<parExtraContent>()); }

// --- The menu ----------------------------------------------------------------------------------------

void objExtras::OnCreate() {
  exitButton = CreateExitButton(*this, ExitButtonLeftX(), 60);
  const double feats = ExtrasFeatTotal();
  int unlocked = 0;
  for (int i = 0; i < kExtrasEntries; ++i) {
    item[i] = Entry{};
    // Fixed for as long as the menu is open; Open and the card picture go by this flag, while the
    // bar and counter read the total anew at each draw.
    item[i].unlocked = feats >= ExtrasUnlockCost(i);
    if (item[i].unlocked) ++unlocked;
  }
  // What the title's badge compares with from now on; kept with the settings.
  TheGameConfig().extrasUnlocked = unlocked;
  SaveGameConfig();
  opacity = 0;
  alpha = 0;
  if (objMainMenuControl* control = MenuControl()) control->itemSelected.Reset();
  // Pointer releases on a card count only after this alarm has set allowInteraction. The confirm
  // input does not wait for it, as OnUserEvent calls Open directly.
  SetAlarm(kInteractionAlarm, 30);
}

void objExtras::OnDestroy() {
  objMainMenuControl* control = MenuControl();
  if (!control) return;
  control->buttonSelected = 1;
  if (control->buttons.size() > 1) control->itemSelected = control->buttons[1];
}

void objExtras::OnAlarm(int index) {
  if (index == kInteractionAlarm) allowInteraction = true;
}

bool objExtras::EntryCentre(int entry, double& cx, double& cy) const {
  if (!ExtrasEntryShown(entry)) return false;
  // Shown cards close ranks, so the place comes from the count of shown entries before this one.
  // With the web entries hidden, entry 5 follows 0, 2 and 3: n is 3, which puts it in row 1,
  // column 0, just as in kConsoleGrid.
  int n = 0;
  for (int i = 0; i < entry; ++i) {
    if (ExtrasEntryShown(i)) ++n;
  }
  const int column = n % kColumns;
  const int row = n / kColumns;
  cx = GuiWidth() / 2.0 - 380 + 380 * column;
  cy = GuiHeight() / 2.0 - 200 + 300 * row + scroll;
  return true;
}

void objExtras::Select(int entry) {
  selected = entry;
  item[entry].flash = 15;
  PlaySelect();
}

void objExtras::OnStep() {
  const bool content = ExtraContentOpen();
  const UiInput& input = TheUiInput();
  const bool touch = GameOptions().inputMethod == InputMethod::Touch;
  // 1.
  if (kill) {
    opacity = Approach(opacity, 0, 0.075);
    alpha = opacity;
    if (opacity <= 0) {
      DestroyInstance(*this);
      return;
    }
  } else {
    opacity = Approach(opacity, 1, 0.1);
    alpha = opacity;
    if (!touch) {
      // A press halts the glide where it stands. Otherwise scroll covers a tenth of the remaining
      // way each step: from 0 toward -250 it goes to -25, then -47.5.
      if (input.pointerPressed) scrollTo = scroll;
      scroll += (scrollTo - scroll) / 10;
    }
    scrollTo = std::clamp(scrollTo, -kExtrasEntries * 270.0, 100.0);
  }
  if (!content) {
    if (input.wheelUp) scrollTo += 50;
    if (input.wheelDown) scrollTo -= 50;
  }
  // 2.
  cursorAnim = Wave(1, 1.1, 1, 0, Clock().Milliseconds() / 1000);
  for (Entry& entry : item) {
    entry.popCounter = std::min(100.0, entry.popCounter + 1);
    entry.flash = std::max(0.0, entry.flash - 1);
    entry.popScale = ElasticEaseOutShortcut(0.5, 1, entry.popCounter, 60);
  }
  // 3.
  objExitButton* button = exitButton.Get();
  if (!kill && !content && (InputCheckPressed(LogicalInput::Menu) || (button && button->pressed))) {
    kill = true;
    if (!SoundPlaying(sndCancel)) SoundPlay(sndCancel, {.pitch = CosmeticRange(0.9, 1.1)});
    if (button && button->pressed) {
      button->kill = true;
      button->pressed = false;
    }
  }
  // 4.
  moveInputCd = std::max(0.0, moveInputCd - 1);
  // 5.
  if (!kill && GameOptions().inputMethod != InputMethod::KeyboardMouse && moveInputCd <= 0 && !content) {
    const bool console = ConsoleGridPlatform();
    const std::pair<LogicalInput, ExtrasDirection> steps[] = {{LogicalInput::Down, ExtrasDirection::Down},
                                                              {LogicalInput::Up, ExtrasDirection::Up},
                                                              {LogicalInput::Right, ExtrasDirection::Right},
                                                              {LogicalInput::Left, ExtrasDirection::Left}};
    // The loop does not stop at the first held direction: on the full grid, Down and Right
    // together lead from entry 0 to 3 and on to 4 in one step. The cooldown then lets a held
    // direction repeat every ten steps.
    for (const auto& [logical, direction] : steps) {
      if (!InputCheckDown(logical)) continue;
      const int from = selected >= 0 ? selected : 0;
      Select(ExtrasNavigate(from, direction, console, scrollTo));
      moveInputCd = 10;
    }
    const bool confirm = touch ? InputCheckPressed(LogicalInput::Interact) : InteractPress();
    if (confirm) {
      OnUserEvent(0);
      moveInputCd = 10;
    }
  }
  // The pointer over the cards.
  if (kill || content) return;
  const bool keyboard = GameOptions().inputMethod == InputMethod::KeyboardMouse;
  for (int i = 0; i < kExtrasEntries; ++i) {
    double cx = 0;
    double cy = 0;
    if (!EntryCentre(i, cx, cy)) continue;
    const bool over = std::abs(input.pointer.x - cx) <= 180 && std::abs(input.pointer.y - cy) <= 100;
    if (keyboard) {
      if (over) {
        if (selected != i) Select(i);
        if (input.pointerReleased && allowInteraction) Open(i);
      } else if (selected == i) {
        selected = -4;
      }
    } else if (over && input.pointerReleased && allowInteraction && dragIndex < 0) {
      if (selected != i) {
        Select(i);
        const int row = i / kColumns;
        scrollTo = -row * kRowScroll + 100;
      }
      Open(i);
    }
  }
}

void objExtras::OnGesture(const Gesture& gesture) {
  // Flicks and drags scroll only where a finger is the way to scroll.
  if (IsDesktop(GameInput().platform)) return;
  switch (gesture.type) {
    case GestureType::DragStart:
      if (dragIndex < 0 && !ExtraContentOpen()) {
        dragIndex = gesture.point;
        // Holds off opening: a release at the end of a drag would otherwise count as a tap on the
        // card below. DragEnd gives it back five steps later through the alarm.
        allowInteraction = false;
      }
      break;
    case GestureType::DragMove:
      if (gesture.point != dragIndex) break;
      scroll = std::clamp(scroll + gesture.delta.y, -100.0 * (kRows + 1), 0.0);
      scrollTo = scroll;
      break;
    case GestureType::Flick: scrollTo += 20 * gesture.velocity.y / 60; break;
    case GestureType::DragEnd:
      if (gesture.point != dragIndex) break;
      dragIndex = -1;
      SetAlarm(kInteractionAlarm, 5);
      break;
    default: break;
  }
}

void objExtras::OnUserEvent(int number) {
  if (number == 0 && selected >= 0) Open(selected);
}

void objExtras::Open(int entry) {
  if (entry < 0 || entry >= kExtrasEntries || !item[entry].unlocked || !ExtrasEntryShown(entry)) return;
  item[entry].popCounter = 0;
  item[entry].flash = 30;
  SoundPlay(sndUiSelectFinal, {.pitch = CosmeticRange(0.85, 1.15)});
  auto over = [&](KindId kind) -> Instance* {
    // Asked anew here because the content flag in OnStep dates from the start of the step: a
    // confirm and a release in the same step could otherwise put two screens up.
    if (ExtraContentOpen()) return nullptr;
    return TheWorld().Create(kind, x, y, depth - 1);
  };
  switch (entry) {
    case 1: OpenEditionPage("extrasFeedbackUrl"); break;
    case 4: OpenEditionPage("extrasShopUrl"); break;
    case 11: OpenEditionPage("extrasPrototypesUrl"); break;
    case 5: over(KindOf<objMusicPlayer>()); break;
    case 10: over(KindOf<objDroidGallery>()); break;
    case 0:
    case 2:
    case 7:
    case 8:
    case 9:
      // The gallery learns which entry it shows only after it has been made; with another screen
      // already open, over returns null and nothing is set.
      if (auto* gallery = Cast<objExtrasGallery>(over(KindOf<objExtrasGallery>()))) gallery->gallery = entry;
      if (entry == 9 && !ExtrasWebHidden()) OpenEditionPage("extrasColoringBookUrl");
      break;
    default: break;
  }
}

void objExtras::OnGui() {
  const double W = GuiWidth();
  const double H = GuiHeight();
  const bool content = ExtraContentOpen();
  const bool touch = GameOptions().inputMethod == InputMethod::Touch;
  const double feats = ExtrasFeatTotal();
  SetColor(colors::kBlack);
  SetAlpha(0.66 * opacity);
  DrawRectangle(0, 0, W, H);
  DrawReset();
  // The cards pass under the title's band, not over it.
  SetClip(Box{0, 60, static_cast<int>(W), static_cast<int>(H)});
  for (int i = 0; i < kExtrasEntries; ++i) {
    double cx = 0;
    double cy = 0;
    if (!EntryCentre(i, cx, cy)) continue;
    if (cy < -200 || cy > H + 200) continue;
    const Entry& entry = item[i];
    const double p = entry.popScale;
    DrawBox(sprTextBox, 1, cx - 180 * p, cy - 100 * p, cx + 180 * p, cy + 102 * p, opacity);
    const double frame = entry.unlocked ? i + 1 : 0;
    const double k = kPictureScale * p;
    DrawSpriteExt(sprExtras, frame, cx, cy - 4 * p, k, k, 0, colors::kWhite, opacity);
    if (entry.flash > 0) {
      SetFlatColor(colors::kWhite);
      DrawSpriteExt(sprExtras, frame, cx, cy - 4 * p, k, k, 0, colors::kWhite, opacity * entry.flash / 30);
      // Must be undone at once, or the sprites drawn after this would come out flat white as well.
      SetFlatColor(std::nullopt);
    }
    // The bar of feats toward the cost, under the card.
    const double barLeft = cx - 180 * p;
    const double barTop = cy + 96 * p;
    DrawSpriteExt(sprExtraBar, 0, barLeft, barTop, p, p, 0, colors::kWhite, opacity);
    // The 360 is the bar's full width, that of the card: 2 feats toward a cost of 8 fill 90
    // pixels. Past the cost the clamp holds it at full.
    const double fill = std::clamp(feats / ExtrasUnlockCost(i), 0.0, 1.0) * 360;
    if (fill > 0) {
      DrawSpritePart(sprExtraBar, 1, 0, 0, static_cast<int>(fill), 30, barLeft, barTop, p, p, colors::kWhite,
                     opacity);
    }
    SetFont(Fonts().font);
    SetHAlign(HAlign::Center);
    SetVAlign(VAlign::Middle);
    SetAlpha(opacity);
    DrawTextTransformed(cx + 5 * p, cy + 112 * p, ExtrasCounterText(i, feats), 0.5 * p, 0.5 * p, 0);
    DrawReset();
    if (selected == i && !content && !touch) {
      DrawBox(sprCursorBig, 1, cx - 180 * cursorAnim, cy - 100 * cursorAnim, cx + 180 * cursorAnim,
              cy + 100 * cursorAnim, opacity);
    }
  }
  // The clip has to go before the title band is drawn, since the band lies in the top 60 pixels
  // that it cuts off.
  SetClip(std::nullopt);
  SetColor(colors::kBlack);
  SetAlpha(opacity / 2);
  DrawRectangle(0, 0, W, 60);
  DrawReset();
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  if (IsFontWestern()) {
    SetFont(Fonts().font);
    SetAlpha(opacity);
    DrawTextTransformed(W / 2, 32, Localize("extrasHeadline"), 0.75, 0.75, 0);
  } else {
    SetFont(GetMainFont());
    DrawTextOutline(W / 2, 32, Localize("extrasHeadline"), colors::kWhite, opacity, 1.5, 1.5, 0);
  }
  DrawReset();
}

/*
 * Three independent pieces of screen feedback live here: toasts for picked-up items, the save icon
 * and the popping hearts of the health bar. Each keeps its state in a function-local static that
 * outlasts rooms, and each has a call that triggers it, a step that advances its animation by one
 * frame and a draw that renders it. The toasts split their state in two: an ordered list of what
 * is showing, and a record for each item that stays after its toast has gone.
 */
#include "world/notices.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/art/ui.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/room.h"
#include "inventory/new_items.h"
#include "platform/display_area.h"
#include "platform/result_screen.h"
#include "quests/npcs/objVelkin.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"

namespace {

constexpr double kToastFrames = 300;
constexpr double kFirstFlash = 30;
constexpr double kRepeatFlash = 15;
constexpr double kToastTop = 128;
constexpr double kToastPitch = 54;

constexpr double kIconHoldOff = 600;
constexpr double kIconFlash = 30;

// Stops exactly at the target instead of stepping past it: 0.95 toward 1 by 0.1 gives 1. The tests
// for a fully faded alpha rely on this.
double Toward(double value, double target, double step) {
  return value < target ? std::min(value + step, target) : std::max(value - step, target);
}

bool Listed(int item) { return std::ranges::find(TheToasts().items, item) != TheToasts().items.end(); }

}  // namespace

PickUpToasts& TheToasts() {
  static PickUpToasts toasts;
  return toasts;
}

void ToastAdd(int item) {
  // An item refused here still has the record ToastPickUp wrote, but ToastsStep walks the list, so
  // that record does not age.
  if (GameOptions().toastNotifications == ToastMode::NewOnly &&
      std::ranges::find(NewItems(), item) == NewItems().end())
    return;
  TheToasts().items.push_back(item);
}

void ToastPickUp(int item, double count) {
  ToastRecord& record = TheToasts().records[item];
  record.item = item;
  record.count = count;
  record.framesLeft = kToastFrames;
  // Restarts the scale animation even for a toast already showing. The alpha is left alone, so a
  // toast caught while fading out climbs back from where it was.
  record.ease = 0;
  if (Listed(item)) {
    record.flash = kRepeatFlash;
    return;
  }
  record.flash = kFirstFlash;
  ToastAdd(item);
}

void ToastsStep() {
  PickUpToasts& toasts = TheToasts();
  // The index moves on only when the toast stays; after an erase the next toast has slid into the
  // same place.
  for (std::size_t i = 0; i < toasts.items.size();) {
    const int item = toasts.items[i];
    ToastRecord& r = toasts.records[item];
    if (r.framesLeft > 0) {
      r.framesLeft -= 1;
      r.alpha = Toward(r.alpha, 1, 0.1);
      if (r.flash > 0) r.flash -= 1;
      if (r.ease < 100) r.ease += 1;
      r.scale = ElasticEaseOutShortcut(0, 1, r.ease, 60);
      ++i;
      continue;
    }
    r.alpha = Toward(r.alpha, 0, 0.1);
    if (r.alpha > 0) {
      ++i;
      continue;
    }
    toasts.items.erase(toasts.items.begin() + static_cast<std::ptrdiff_t>(i));
    // The item stops being new only once its toast has faded out. In NewOnly mode a later pick-up
    // then shows nothing unless the item is listed as new again.
    std::erase(NewItems(), item);
  }
}

double ToastLeft(double guiWidth, double nameWidth, double countWidth, double textWidth, double scale,
                 double alpha, double insetRight) {
  // The alpha term slides the toast 32 pixels left as it appears. With a GUI 640 wide, a name of
  // 80, a count of 10 and no inset, x goes from 505 at alpha 0 to 473 at alpha 1.
  const double rest = guiWidth - 45 - nameWidth - alpha * 32 - countWidth - insetRight;
  // While the scale is above 1 the text grows to the right, so the toast moves left by the extra
  // width: scale 1.1 on a text of 110 gives 11 pixels.
  return rest - std::max(0.0, scale - 1) * textWidth;
}

void DrawToasts() {
  // They stand back while the jester's show holds the screen or a run's result screen covers it.
  if (CurrentRoomName() != "rmGame" || TriviaShowRunning() || ResultScreenShown()) return;
  // The list keeps aging in ToastsStep while drawing is off.
  if (GameOptions().toastNotifications == ToastMode::No) return;
  const PickUpToasts& toasts = TheToasts();
  DrawReset();
  const double width = GuiWidth();
  const bool western = IsFontWestern();
  const std::size_t n = toasts.items.size();
  for (std::size_t k = 0; k < n; ++k) {
    const auto found = toasts.records.find(toasts.items[k]);
    // A listed item without a record is not drawn but still takes up its row, since rows are
    // counted from the list.
    if (found == toasts.records.end()) continue;
    const ToastRecord& r = found->second;
    const ItemRecord* data = GameItem(r.item);
    if (!data) continue;
    const double s = r.scale, a = r.alpha;
    // The newest toast is on top and older ones are pushed down: of three, the last added sits at
    // 128 and the first at 236.
    const double y = kToastTop + kToastPitch * static_cast<double>(n - 1 - k);
    const std::string count = NumDisplay(r.count == 0 ? 1.0 : r.count);
    const std::string text = data->name + " (" + count + ")";
    const double x =
        ToastLeft(width, TextWidth(data->name), TextWidth(count), TextWidth(text), s, a, SafeInsetRightGui());
    const auto plate = [&](Color colour, double alpha) {
      SetColor(colour);
      SetAlpha(alpha);
      DrawRoundRectangle(x, y - 20 * s, width, y + 20 * s, 8);
    };
    plate(colors::kBlack, a / 2);
    DrawSpriteExt(data->sprite, 0, x, y, 4 * s, 4 * s, 0, colors::kWhite, a);
    SetHAlign(HAlign::Left);
    SetVAlign(VAlign::Middle);
    if (western) {
      SetColor(colors::kWhite);
      SetAlpha(a);
      DrawTextTransformed(x + 40, y + 8, text, s, s, 0);
    } else {
      DrawTextOutline(x + 36, y + 4, text, colors::kWhite, a, s, s, 0);
    }
    if (r.flash > 0) {
      // Divided by the length of a first flash, so a repeated pick-up, which starts at 15, flashes
      // at no more than half strength.
      plate(colors::kWhite, r.flash / 30);
      SetFlatColor(colors::kWhite);
      DrawSpriteExt(data->sprite, 0, x, y, 4 * s, 4 * s, 0, colors::kWhite, r.flash / 30);
      SetFlatColor(std::nullopt);
    }
    DrawReset();
  }
}

void ClearToasts() {
  TheToasts().items.clear();
  TheToasts().records.clear();
}

SaveIcon& TheSaveIcon() {
  static SaveIcon icon;
  return icon;
}

void SaveIconStart(bool always) {
  SaveIcon& icon = TheSaveIcon();
  // The hold-off keeps frequent saves from replaying the icon; `always` overrides it.
  if (always || icon.delay <= 0) icon.play = true;
}

void SaveIconStep() {
  SaveIcon& icon = TheSaveIcon();
  if (icon.play) {
    // Refilled on every playing step, so the countdown starts only after the animation and its
    // flash are over.
    icon.delay = kIconHoldOff;
    icon.ease = std::min(icon.ease + 1, 100.0);
    icon.alpha = Toward(icon.alpha, 1, 0.1);
    icon.scale = ElasticEaseOutShortcut(0.25, 1, icon.ease, 60);
    icon.angle = ElasticEaseOutShortcut(-45, 0, icon.ease, 60);
    if (icon.ease >= 100) {
      icon.flash = kIconFlash;
      icon.play = false;
    }
    return;
  }
  // DrawSaveIcon counts the flash down, so the icon stays up until it has been drawn often enough.
  // As ease is still 100 during the flash, a forced start then only flashes again instead of
  // growing anew.
  if (icon.flash > 0) return;
  icon.ease = 0;
  icon.alpha = Toward(icon.alpha, 0, 0.08);
  if (icon.delay > 0) icon.delay -= 1;
}

void DrawSaveIcon(double safeRight) {
  SaveIcon& icon = TheSaveIcon();
  const double a = icon.alpha;
  if (a <= 0) return;
  const double qx = GuiWidth() - 40 - safeRight;
  // Tied to the alpha, the icon rises from the bottom edge as it fades in and sinks back as it
  // fades out.
  const double qy = GuiHeight() - 36 * a;
  DrawSpriteExt(sprGradient, 0, qx, qy, 1.5, 1.5, 0, colors::kWhite, a / 3);
  const double scale = 4 * icon.scale;
  DrawSpriteExt(sprSaveIcon, 0, qx, qy, scale, scale, icon.angle, colors::kWhite, a);
  if (icon.flash > 0) {
    icon.flash -= 1;
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(sprSaveIcon, 0, qx, qy, scale, scale, icon.angle, colors::kWhite, icon.flash / 30);
    SetFlatColor(std::nullopt);
  }
}

std::array<HeartPopRecord, kHeartPopRecords>& TheHeartPops() {
  static std::array<HeartPopRecord, kHeartPopRecords> hearts;
  return hearts;
}

namespace {

constexpr double kHeartRest = 2;
constexpr double kHeartFlash = 8;
// Each frame a popped heart closes this share of the way back to its rest.
constexpr double kHeartSettle = 0.2;

}  // namespace

void HeartPop(double index) {
  // Floored before the cast so that -0.5 becomes -1 and is refused, where plain truncation would
  // pop heart 0.
  const int heart = static_cast<int>(std::floor(index));
  if (heart < 0 || heart >= kHeartPopRecords) return;
  HeartPopRecord& record = TheHeartPops()[static_cast<std::size_t>(heart)];
  record.xscale = 3.5;
  record.yscale = 2.5;
  record.flash = kHeartFlash;
}

void HeartPopsStep() {
  for (HeartPopRecord& record : TheHeartPops()) {
    record.xscale += (kHeartRest - record.xscale) * kHeartSettle;
    record.yscale += (kHeartRest - record.yscale) * kHeartSettle;
    // The gap shrinks by a fifth each step and would only creep toward zero, so it snaps to rest
    // below 0.01: a pop at 3.5 goes to 3.2, then 2.96, and rests on the 23rd step.
    if (std::abs(record.xscale - kHeartRest) < 0.01) record.xscale = kHeartRest;
    if (std::abs(record.yscale - kHeartRest) < 0.01) record.yscale = kHeartRest;
    if (record.flash > 0) record.flash -= 1;
  }
}

void DrawHeartPops(double left, double top, double length, double height, double hpMax, double iconX,
                   double iconY) {
  const auto& hearts = TheHeartPops();
  // The icon takes the pop that stands furthest from rest.
  const HeartPopRecord* liveliest = &hearts[0];
  for (const HeartPopRecord& record : hearts) {
    if (record.xscale - kHeartRest > liveliest->xscale - kHeartRest) liveliest = &record;
  }
  DrawSpriteExt(sprProfileBarIcon, 0, iconX, iconY, liveliest->xscale, liveliest->yscale, 0, colors::kWhite,
                1);
  double flash = 0;
  // The icon flashes with the strongest flash of all, which need not belong to the heart that gave
  // it its scale.
  for (const HeartPopRecord& record : hearts) flash = std::max(flash, record.flash);
  if (flash > 0) {
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(sprProfileBarIcon, 0, iconX, iconY, liveliest->xscale, liveliest->yscale, 0, colors::kWhite,
                  flash / kHeartFlash);
    SetFlatColor(std::nullopt);
  }
  // On the bar, the part that the popped heart fills (or filled) flashes white.
  const int shown = std::min(kHeartPopRecords, static_cast<int>(std::ceil(hpMax)));
  // Also keeps a zero or negative hpMax away from the divisions below.
  if (shown <= 0) return;
  SetColor(colors::kWhite);
  for (int n = 0; n < shown; ++n) {
    const HeartPopRecord& record = hearts[static_cast<std::size_t>(n)];
    if (record.flash <= 0) continue;
    SetAlpha(0.8 * record.flash / kHeartFlash);
    const double from = left + length * n / hpMax;
    // The last heart may be a fraction. With hpMax 4.5 on a bar 90 long, five parts are
    // considered: four of 20 pixels and a last one from 80 to 90.
    const double to = left + length * std::min<double>(n + 1, hpMax) / hpMax;
    DrawRectangle(from, top + 2, to, top + height - 3);
  }
  SetAlpha(1);
}

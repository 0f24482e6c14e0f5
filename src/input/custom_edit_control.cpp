/*
 * Lets the player edit a copy of one touch preset by way of a few flags and two alarms. Creation
 * loads the copy and works out the rectangles; after that a step either carries on the one drag in
 * progress or passes a new press of touch 0 to the tap handler. Tapping a control selects it and
 * starts an alarm that turns the press into a drag, while Save and Back start the alarm that
 * destroys the editor. Drawing is part of the logic, because it stores the knob centres and hit
 * radii that the next tap is tested against.
 */
#include "input/custom_edit_control.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/art/glyphs.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/touch_layout.h"
#include "input/touch_routing.h"
#include "platform/display_area.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objCustomEditControl, {.parent = "parMenu"});

namespace {

enum Alarm { kCloseAlarm = 0, kDragAlarm = 1 };
// Given to both alarms. It parts a short tap, which only selects, from a hold that drags, and
// keeps the editor on screen for a moment after Save or Back.
constexpr int kDelay = 10;
constexpr double kNudge = 2;
constexpr double kBarHeight = 15;
// The keys are drawn at a size a thumb can hit; the layout is worked out from that size.
constexpr double kArrowKeyScale = 2;
constexpr double kOpenKeyScale = 1.4;

double W(SpriteId sprite) { return GetSprite(sprite).width; }
double H(SpriteId sprite) { return GetSprite(sprite).height; }

// A control's enum number is its place in both the working copy and the radius table, and also the
// value kept in current_btn_select.
int Index(TouchControl control) { return static_cast<int>(control); }

void DrawBoxAt(SpriteId sprite, int frame, const objCustomEditControl::Rect& r) {
  DrawBox(sprite, frame, r.cx - r.w / 2, r.cy - r.h / 2, r.cx + r.w / 2, r.cy + r.h / 2, 1);
}

// A space between the name and its number reads better in every language the game has.
std::string PresetName(int preset) {
  return Localize("uiSettingMenuMainAreaCustom") + " " + std::to_string(preset);
}

// The small addend makes up for binary rounding before the floor: 0.29 * 100 comes out just under
// 29 and would otherwise read 28%.
std::string Percent(double value) {
  return std::to_string(static_cast<int>(std::floor(value * 100 + 1e-9))) + "%";
}

}  // namespace

void objCustomEditControl::OnCreate() {
  Options& options = GameOptions();
  // A stored number outside the range becomes preset 1 in the options themselves, so the load
  // below, the list and a later Save agree on one valid preset.
  if (options.touchPreset < 1 || options.touchPreset > kTouchPresets) options.touchPreset = 1;
  LoadPreset(options.touchPreset);

  const double w = GuiWidth();
  const double h = GuiHeight();
  // The line height must be measured in the reset draw state, not in whatever font or scale was
  // last set, since the slider rows are spaced by it.
  DrawReset();
  const double line = TextHeight("Ag");
  Layout& l = layout_;
  const double panelH = 0.333 * h;
  const double b = 0.3 * panelH;
  l.panel = {w / 2, panelH / 2, w / 2, panelH};
  l.bar = {w / 2, b / 2, w / 2, b};
  const double bw = w / 12 - 10;
  const double bh = 0.65 * b;
  // The three buttons run rightward with gaps of 10. Reset begins at w / 2 - 5, and three widths
  // of w / 12 - 10 plus two gaps end at 3w / 4 - 15, just inside the panel's right edge at 3w / 4.
  l.reset = {w / 2 + bw / 2 - 5, b / 2, bw, bh};
  l.save = {l.reset.cx + bw + 10, b / 2, bw, bh};
  l.back = {l.save.cx + bw + 10, b / 2, bw, bh};
  l.field = {3 * w / 8, b / 2, 0.85 * w / 4, bh};
  const double keyW = W(sprCustomEditMenuKey2) * kOpenKeyScale;
  const double keyH = H(sprCustomEditMenuKey2) * kOpenKeyScale;
  l.openKey = {l.field.cx + l.field.w / 2 - keyW / 2 - 10, l.field.cy, keyW, keyH};
  // The spacing is 2 less than the height, so neighbouring entries overlap by a thin strip; a tap
  // there goes to the upper one, as the tap handler takes the first match.
  for (int k = 1; k <= 3; ++k) l.entries[k - 1] = {l.field.cx, b / 2 + k * (bh - 2), l.field.w, bh};
  l.x0 = l.field.cx - l.field.w / 2;
  l.barRight = 0.55 * w;
  // The 2 leaves a border of 1 at either end of the frame. With a GUI width of 1280, x0 is 344,
  // barRight 704 and barLength 358.
  l.barLength = l.barRight - l.x0 - 2;
  l.sizeLabelY = b + line;
  l.sizeBarTop = b + 2 * line;
  l.alphaLabelY = l.sizeBarTop + kBarHeight + 1.5 * line;
  l.alphaBarTop = l.alphaLabelY + line;
  const double kw = W(sprCustomEditMenuKey) * kArrowKeyScale;
  const double kh = H(sprCustomEditMenuKey) * kArrowKeyScale;
  l.up = {0.65 * w, l.sizeBarTop + kBarHeight / 2, kw, kh};
  l.down = {l.up.cx, l.up.cy + kh + 15, kw, kh};
  l.left = {l.down.cx - kw - 15, l.down.cy, kw, kh};
  l.right = {l.down.cx + kw + 15, l.down.cy, kw, kh};
}

// Overwrites the five edited entries, so unsaved changes to them are lost. The selected control
// stays selected.
void objCustomEditControl::LoadPreset(int preset) {
  Options& options = GameOptions();
  for (TouchControl control : kEdited) working[Index(control)] = options.Place(preset, control);
}

void objCustomEditControl::OnAlarm(int index) {
  if (index == kCloseAlarm) DestroyInstance(*this);
  // If the finger has lifted by now, the next step finds nothing held and clears the flag again,
  // so the control stays where it was.
  if (index == kDragAlarm) start_pos_change = true;
}

// Leaves px and py untouched when it returns false. Because touch 1 stands in for touch 0, a drag
// goes on at the second finger if the first one lifts.
bool objCustomEditControl::HeldPoint(double& px, double& py) const {
  const Input* devices = WorldDevices();
  if (!devices) return false;
  for (int finger : {0, 1}) {
    if (!devices->TouchDown(finger)) continue;
    const Vec2 at = devices->TouchGui(finger);
    px = at.x;
    py = at.y;
    return true;
  }
  return false;
}

// The drag flags are tried in a fixed order and each branch returns, so one value changes per step
// and no new tap is read while a drag lasts.
void objCustomEditControl::OnStep() {
  const double w = GuiWidth();
  const double h = GuiHeight();
  const Layout& l = layout_;
  double px = 0, py = 0;
  const bool held = HeldPoint(px, py);
  // Ends a drag once no finger is down, and returns true so that the caller stops before using px
  // and py, which then hold no touch. The last dragged value stays.
  const auto release = [&](bool& mode) {
    if (held) return false;
    mode = false;
    SoundPlay(sndDialogue, {.pitch = CosmeticRange(0.9, 1.1)});
    return true;
  };
  if (start_pos_change) {
    if (release(start_pos_change)) return;
    const TouchControl control = static_cast<TouchControl>(current_btn_select);
    // Each control keeps to its own part of the screen, clear of the others' thumbs.
    const double left = control == TouchControl::Stick ? 0 : w / 2;
    const double right = control == TouchControl::Stick ? w / 2 : w;
    const bool prompt = control == TouchControl::InteractX || control == TouchControl::InteractY;
    // On a 1280 by 720 GUI the prompts may go up to y 216 and the other controls up to 360; all
    // but the stick keep to x 640 and beyond.
    const double top = prompt ? 0.3 * h : h / 2;
    Selected().x = std::clamp(px, left, right);
    Selected().y = std::clamp(py, top, h);
    return;
  }
  if (scrollBar_bar_size_start_change) {
    if (release(scrollBar_bar_size_start_change)) return;
    // The whole bar stands for 0 to 1.5. With a barLength of 358, a finger 179 past x0 gives 0.75,
    // and anywhere in the left third gives the minimum of 0.5.
    Selected().size = std::clamp((px - l.x0) / (l.barLength / 1.5), 0.5, 1.5);
    return;
  }
  if (scroolBar_bar_alpha_start_change) {
    if (release(scroolBar_bar_alpha_start_change)) return;
    // Here the whole bar stands for 0 to 1. The floor of 0.1 keeps the slider from making a
    // control vanish entirely.
    Selected().opacity = std::clamp((px - l.x0) / l.barLength, 0.1, 1.0);
    return;
  }
  const Input* devices = WorldDevices();
  if (!devices || !devices->TouchPressed(0)) return;
  const Vec2 at = devices->TouchGui(0);
  Tap(at.x, at.y);
}

void objCustomEditControl::Tap(double px, double py) {
  const Layout& l = layout_;
  Options& options = GameOptions();
  // An open list takes the whole tap and closes whether or not an entry was hit. Returning here
  // also keeps a tap on the open key from reaching the toggle below, which would open the list
  // again.
  if (dropBox_open) {
    dropBox_open = false;
    for (int n = 1; n <= 3; ++n) {
      if (!l.entries[n - 1].Contains(px, py)) continue;
      SoundPlay(sndUiSelectFinal);
      options.touchPreset = n;
      LoadPreset(n);
      return;
    }
    SoundPlay(sndCancel);
    return;
  }
  // Every target under the finger reacts, in this order.
  if (l.reset.Contains(px, py)) {
    // The first-run places, the prompt buttons clear of the notch as they were then.
    const TouchArt& art = Mobile().art;
    // Changes the working copy alone; the stored preset keeps its places until Save.
    for (TouchControl control : kEdited) {
      working[Index(control)] =
          TouchLayoutDefaults(control, art, GuiWidth(), GuiHeight(), SafeInsetRightGui());
    }
  }
  if (l.save.Contains(px, py)) {
    // The preset active now, which a pick from the list may have changed since the editor opened.
    for (TouchControl control : kEdited)
      options.Place(options.touchPreset, control) = working[Index(control)];
    SoundPlay(sndUiSelectFinal);
    SetAlarm(kCloseAlarm, kDelay);
  }
  // Nothing is copied back, so the working copy is dropped with the instance.
  if (l.back.Contains(px, py)) {
    SoundPlay(sndMenuClose);
    SetAlarm(kCloseAlarm, kDelay);
  }
  if (l.openKey.Contains(px, py)) {
    SoundPlay(sndUiSelect);
    dropBox_open = !dropBox_open;
  }
  // The loop does not stop at a hit, so where controls overlap the last one in kEdited ends up
  // selected: InteractY wins over InteractX.
  for (TouchControl control : kEdited) {
    const TouchPlace& place = working[Index(control)];
    if (std::hypot(px - place.x, py - place.y) > radius_[Index(control)]) continue;
    current_btn_select = Index(control);
    SoundPlay(sndUiSelect);
    SetAlarm(kDragAlarm, kDelay);
  }
  const double knobW = W(sprSettingScrollIcon);
  const double knobH = H(sprSettingScrollIcon);
  // A slider drag starts from the knob itself, as last drawn; a tap elsewhere on the bar does
  // nothing.
  if (Rect{sizeKnobX_, sizeKnobY_, knobW, knobH}.Contains(px, py)) {
    SoundPlay(sndUiSelect);
    scrollBar_bar_size_start_change = true;
  }
  if (Rect{alphaKnobX_, alphaKnobY_, knobW, knobH}.Contains(px, py)) {
    SoundPlay(sndUiSelect);
    scroolBar_bar_alpha_start_change = true;
  }
  // The keys move past the drag limits on purpose: a control can be tucked right into a corner.
  const struct {
    const Rect& key;
    double dx, dy;
  } keys[] = {{l.up, 0, -kNudge}, {l.down, 0, kNudge}, {l.left, -kNudge, 0}, {l.right, kNudge, 0}};
  for (const auto& key : keys) {
    if (!key.key.Contains(px, py)) continue;
    SoundPlay(sndUiSelect);
    // One press moves the control by 2 and holding the key does not repeat, as this runs on a new
    // press only. A later drag clamps the position to its limits again.
    Selected().x += key.dx;
    Selected().y += key.dy;
  }
}

// Must run again whenever a size changes, since the radii scale with it. The round controls get
// half their sprite width, while the prompts get 0.85 of the full glyph width, which reaches well
// past the picture to make a small glyph easier to hit.
void objCustomEditControl::UpdateHitAreas() {
  const auto size = [&](TouchControl control) { return working[Index(control)].size; };
  radius_[Index(TouchControl::Stick)] = W(sprStickNew) / 2 * size(TouchControl::Stick);
  radius_[Index(TouchControl::Action)] = W(sprBtnUse) / 2 * size(TouchControl::Action);
  radius_[Index(TouchControl::Dash)] = W(sprBtnDash) / 2 * size(TouchControl::Dash);
  radius_[Index(TouchControl::InteractX)] = W(sprGlyphsMobileTouch) * 0.85 * size(TouchControl::InteractX);
  radius_[Index(TouchControl::InteractY)] = W(sprGlyphsMobileTouch) * 0.85 * size(TouchControl::InteractY);
}

// Later drawing covers earlier, so the order matters: the open list lies over the sliders and
// arrow keys, and the control previews and selection ring lie over everything.
void objCustomEditControl::OnGui() {
  const double w = GuiWidth();
  const double h = GuiHeight();
  const Layout& l = layout_;
  DrawReset();
  SetColor(colors::kBlack);
  SetAlpha(0.8);
  DrawRectangle(0, 0, w, h);
  DrawReset();

  DrawBoxAt(sprCustomEditOptionMenu, 1, l.panel);
  DrawBoxAt(sprCustomEditOptionMenu, 0, l.bar);
  const struct {
    const Rect& box;
    int frame;
    const char* text;
  } buttons[] = {{l.reset, 0, "uiCustomEidtBtnReset"},
                 {l.save, 1, "uiCustomEidtBtnSave"},
                 {l.back, 2, "uiCustomEidtBtnBack"}};
  for (const auto& button : buttons) {
    DrawBoxAt(sprCustomEditMenuBtn, button.frame, button.box);
    DrawTextOutlineColor(button.box.cx, button.box.cy, Localize(button.text), 1, 1, colors::kBlack,
                         colors::kWhite);
  }
  DrawBoxAt(sprCustomEditOptionMenu, 2, l.field);
  // The negative vertical scale turns the key's picture upside down while the list is open.
  DrawSpriteExt(sprCustomEditMenuKey2, 0, l.openKey.cx, l.openKey.cy, kOpenKeyScale,
                dropBox_open ? -kOpenKeyScale : kOpenKeyScale, 0, colors::kWhite, 1);
  DrawTextOutline(l.field.cx - l.save.w / 2, l.field.cy, PresetName(GameOptions().touchPreset),
                  colors::kWhite, 1, 1, 1, 0);

  // The two sliders act on the selected control.
  const TouchPlace& chosen = working[current_btn_select];
  // The fills reverse the sums used while dragging: with a barLength of 358, size 1 fills about
  // 239 and size 1.5 the full 358. The knob pointers let the shared loop store each knob's centre
  // for the next tap.
  const struct {
    const char* label;
    double labelY, barTop, fill, value;
    double* knobX;
    double* knobY;
  } sliders[] = {
      {"uiCustomEidtBtnSize", l.sizeLabelY, l.sizeBarTop, l.barLength / 1.5 * chosen.size, chosen.size,
       &sizeKnobX_, &sizeKnobY_},
      {"uiCustomEidtBtnAlpha", l.alphaLabelY, l.alphaBarTop, l.barLength * chosen.opacity, chosen.opacity,
       &alphaKnobX_, &alphaKnobY_},
  };
  for (const auto& slider : sliders) {
    SetHAlign(HAlign::Left);
    DrawTextOutline(l.x0, slider.labelY, Localize(slider.label), colors::kWhite, 1, 1, 1, 0);
    SetHAlign(HAlign::Right);
    DrawTextOutline(l.barRight, slider.labelY, Percent(slider.value), colors::kWhite, 1, 1, 1, 0);
    DrawReset();
    DrawRectangle(l.x0, slider.barTop, l.barRight, slider.barTop + kBarHeight, true);
    SetColor(Color{88, 171, 78});
    DrawRectangle(l.x0 + 1, slider.barTop + 1, l.x0 + 1 + slider.fill, slider.barTop + kBarHeight - 1);
    DrawReset();
    *slider.knobX = l.x0 + 1 + slider.fill;
    *slider.knobY = slider.barTop + kBarHeight / 2;
    DrawSprite(sprSettingScrollIcon, 0, *slider.knobX, *slider.knobY);
  }

  // The sheet holds right before left, hence frame 3 for the left key and 2 for the right.
  const struct {
    const Rect& key;
    int frame;
  } keys[] = {{l.up, 0}, {l.down, 1}, {l.left, 3}, {l.right, 2}};
  for (const auto& key : keys) {
    DrawSpriteExt(sprCustomEditMenuKey, key.frame, key.key.cx, key.key.cy, kArrowKeyScale, kArrowKeyScale, 0,
                  colors::kWhite, 1);
  }

  if (dropBox_open) {
    for (int n = 1; n <= 3; ++n) {
      const Rect& entry = l.entries[n - 1];
      DrawBoxAt(sprCustomEditOptionMenu, n == GameOptions().touchPreset ? 0 : 2, entry);
      DrawTextOutline(entry.cx, entry.cy, PresetName(n), colors::kWhite, 1, 1, 1, 0);
    }
  }

  const struct {
    TouchControl control;
    SpriteId sprite;
    int frame;
  } previews[] = {{TouchControl::Stick, sprStickNew, 0},
                  {TouchControl::Action, sprBtnUse, 0},
                  {TouchControl::Dash, sprBtnDash, 0},
                  {TouchControl::InteractX, sprGlyphsMobileTouch, 7},
                  {TouchControl::InteractY, sprGlyphsMobileTouch, 10}};
  for (const auto& preview : previews) {
    const TouchPlace& place = working[Index(preview.control)];
    DrawSpriteExt(preview.sprite, preview.frame, place.x, place.y, place.size, place.size, 0, colors::kWhite,
                  place.opacity);
  }
  // Has to come before the ring below, which reads the radii; otherwise the ring would trail a
  // size change by one draw.
  UpdateHitAreas();

  const TouchControl selected = static_cast<TouchControl>(current_btn_select);
  const double ringWidth = W(sprBtnBG);
  double ring = chosen.size;
  // Makes the ring's half width equal to the hit radius: a radius of 60 with a ring sprite 160
  // wide gives a scale of 0.75.
  if (selected == TouchControl::Action || selected == TouchControl::Dash)
    ring = radius_[current_btn_select] / (ringWidth / 2);
  if (selected == TouchControl::InteractX || selected == TouchControl::InteractY) {
    // The prompts' hit radius is much wider than their glyph, so a larger divisor pulls the ring
    // in to about the glyph's own width.
    ring = radius_[current_btn_select] / (0.9 * ringWidth);
  }
  DrawSpriteExt(sprBtnBG, 1, chosen.x, chosen.y, ring, ring, 0, colors::kWhite, 1);
  DrawReset();
}

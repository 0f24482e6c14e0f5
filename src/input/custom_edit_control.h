#pragma once

#include <array>

#include "core/options.h"
#include "engine/runtime/reflection.h"
#include "ui/par_menu.h"

// The touch-layout editor: a full-screen overlay, opened from the Keys tab of the phone settings, in
// which the player drags the touch controls of the active preset about, sets their size and opacity
// on two sliders, nudges them with arrow keys and picks another preset. It edits a copy: nothing of a
// preset changes until Save, except that picking a preset makes it the active one at once. Writing
// the configuration is left to the settings screen, which does so as it closes.
class objCustomEditControl : public parMenu {
 public:
  static constexpr int kEditedCount = 5;
  static constexpr TouchControl kEdited[kEditedCount] = {TouchControl::Stick, TouchControl::Action,
                                                         TouchControl::Dash, TouchControl::InteractX,
                                                         TouchControl::InteractY};

  // The working copy, by control; only the five edited controls are used.
  std::array<TouchPlace, static_cast<int>(TouchControl::Count)> working{};
  // The selected control, as its TouchControl number: 0 stick, 4 action, 5 dash, 6 and 7 the prompts.
  int current_btn_select = 0;
  // Dragging the selected control, the size knob, the opacity knob; the preset list is open.
  bool start_pos_change = false;
  bool scrollBar_bar_size_start_change = false;
  bool scroolBar_bar_alpha_start_change = false;
  bool dropBox_open = false;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;

  TouchPlace& Selected() { return working[current_btn_select]; }

  // Where everything stands, worked out once from the GUI size.
  struct Rect {
    double cx = 0, cy = 0, w = 0, h = 0;
    bool Contains(double px, double py) const {
      return px >= cx - w / 2 && px <= cx + w / 2 && py >= cy - h / 2 && py <= cy + h / 2;
    }
  };
  struct Layout {
    Rect panel, bar, reset, save, back, field, openKey;
    std::array<Rect, 3> entries;
    double x0 = 0, barRight = 0, barLength = 0;
    double sizeLabelY = 0, sizeBarTop = 0, alphaLabelY = 0, alphaBarTop = 0;
    Rect up, down, left, right;
  };
  const Layout& GetLayout() const { return layout_; }
  // The knob centres and hit radii as the last draw left them.
  double KnobX(bool size) const { return size ? sizeKnobX_ : alphaKnobX_; }
  double KnobY(bool size) const { return size ? sizeKnobY_ : alphaKnobY_; }

  TILLWICK_FIELDS(objCustomEditControl, parMenu, current_btn_select, start_pos_change,
                  scrollBar_bar_size_start_change, scroolBar_bar_alpha_start_change, dropBox_open)

 private:
  void LoadPreset(int preset);
  void Tap(double px, double py);
  void UpdateHitAreas();
  // Touch 0 while it is held, else touch 1; false when neither is.
  bool HeldPoint(double& px, double& py) const;

  Layout layout_;
  std::array<double, static_cast<int>(TouchControl::Count)> radius_{};
  double sizeKnobX_ = 0, sizeKnobY_ = 0, alphaKnobX_ = 0, alphaKnobY_ = 0;
};

#pragma once

#include <array>
#include <string>

#include "engine/audio/audio.h"
#include "engine/runtime/reflection.h"
#include "input/logical_input.h"
#include "ui/par_menu.h"

// The key-binding screen that the settings page opens: nine actions, each with a primary and a
// secondary binding, on a keyboard page and a pad page. A click (or Interact with a pad) on a cell
// waits for the next key or button and stores it; holding Backspace or the pad's Start long enough puts
// the shown page back to its defaults. Menu closes it, but only while every action is bound on both
// devices, so the player cannot lock themselves out.
class objRebindMenu : public parMenu {
 public:
  static constexpr int kRows = 9;
  static constexpr int kDodgeRow = 4;
  static constexpr int kNoRow = -4;
  // Frames of holding that one reset takes: the progress climbs to 1.5 by 0.0085 a frame.
  static constexpr double kResetGoal = 1.5;
  static constexpr double kResetRate = 0.0085;

  // "keyboard" or "gamepad": the page shown, and the table that changes.
  std::string inputMode = "keyboard";
  // Only the pad page, with no switching (phones and consoles).
  bool gamepadOnly = false;
  int actionSelected = 0;
  int slotActive = 0;
  // The row waiting for a new binding, kNoRow while none.
  int actionActive = kNoRow;
  // Frames until a pad or touch may move the selection or start a capture.
  int moveInputCd = 5;
  std::array<double, kRows> actionAnim{};
  std::array<double, kRows> actionScale{};
  double keyboardAnim = 100;
  double gamepadAnim = 100;
  double keyboardAlpha = 1;
  double gamepadAlpha = 0.25;
  double arrowAnim = 0;
  double reset = 0;
  double resetAngle = 0;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStep() override;
  void OnGui() override;
  void OnGuiEnd() override;

  bool KeyboardPage() const { return inputMode == "keyboard"; }
  bool Capturing() const { return actionActive != kNoRow; }
  // The input that a row edits.
  static LogicalInput RowInput(int row);
  // Dodge has no pad binding of its own: the right stick dodges.
  bool RowDisabled(int row) const { return !KeyboardPage() && row == kDodgeRow; }

  // A cell of the table as it stands at the current opacity: slot 0 primary, 1 secondary.
  struct Cell {
    double left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(double px, double py) const {
      return px >= left && px <= right && py >= top && py <= bottom;
    }
  };
  Cell CellOf(int row, int slot) const;

  TILLWICK_FIELDS(objRebindMenu, parMenu, inputMode, gamepadOnly, actionSelected, slotActive, actionActive,
                  moveInputCd, keyboardAnim, gamepadAnim, keyboardAlpha, gamepadAlpha, arrowAnim, reset,
                  resetAngle)

 private:
  void StepCapture();
  void StepPageIcons();
  void RequestClose();
  void SwitchPage();
  void StepReset();
  void StepNavigation();
  void UpdateRows();
  void StartCapture(int row, int slot);
  void Select(int row, int slot);
  void DrawHeader(double a) const;
  void DrawRow(int row, double a) const;
  SpriteId PadSheet() const;

  VoiceId resetVoice_;
  // The click that was just bound must not also select a cell in this frame's draw.
  bool pointerSpent_ = false;
};

// The pad page's glyph frame of a code: its place among the pad glyphs, or the stick direction
// frames; the unbound frame for an empty slot, -1 for a code with no picture.
int RebindPadFrame(int code);

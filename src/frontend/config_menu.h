#pragma once

#include <array>
#include <string>

#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"
#include "ui/par_menu.h"

class objExitButton;

// The settings page of the player menu: the options as rows in two columns, stepped with the arrows
// beside them, Left and Right, or a click on an arrow. Most changes apply in the same step. The host of
// a two-player game also finds the partner's permissions and the command that sends the partner home;
// the last row leaves the game for the title screen. Closing the page writes the configuration.
//
// Rows are numbered as the option slots: 0 to 18 the options, 19 to 21 the partner's permissions, 22
// sending the partner home, 23 the key bindings, 24 the exit.
class objConfigMenu : public parMenu {
 public:
  static constexpr int kRows = 25;

  int optionSelected = 3;
  // Closing for an exit to the title, or because the host sent this player home.
  bool gameExit = false;
  // The leave dialog of a two-player game is shown.
  bool gameExitWhenConfirm = false;
  double imageAlpha = 0;
  bool currentVsync = false;
  std::string startLanguage;
  double arrowAnim = 0;
  std::array<double, kRows> optionAnim{};
  std::array<double, kRows> optionScale{};
  int moveInputCd = 0;
  // The page's own exit button, made only when it stands outside the player menu.
  Ref<objExitButton> exitButton;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;

  // One step left (-1) or right (+1) on a row; the host's permission rows flip there and nowhere else.
  void HandleArrow(int row, int direction);

  // Where a row stands; false for a row that takes no place now.
  struct Place {
    double x = 0;
    double y = 0;
  };
  bool RowPlace(int row, Place& place) const;
  bool RowShowsName(int row) const;
  bool RowHasArrows(int row) const;
  // The row's value as the page shows it.
  std::string RowValue(int row) const;

  TILLWICK_FIELDS(objConfigMenu, parMenu, optionSelected, gameExit, gameExitWhenConfirm, imageAlpha,
                  currentVsync, startLanguage, arrowAnim, moveInputCd)

 private:
  bool RowTakesSlot(int row) const;
  void Select(int row);
  void Pop(int row) { optionAnim[row] = 0; }
  void MoveSelection(int direction);
  void Activate(int row);
  void StartExit();
  void Normalize();
  bool InSession() const;
  bool Host() const;
  bool RebindOpen() const;
  int RowsPerColumn() const;
  double RowSpacing() const;
};

// Makes the page one depth in front of `opener` unless one is open; returns it either way.
objConfigMenu* OpenConfigMenu(const Instance& opener);
// A language chosen while the settings page was open: the texts and the content's names switch to it,
// the game in play saved first and read back after, so nothing of it is lost.
// `characterWritten`: the character has just been saved as it stands.
void ApplyLanguageChange(bool characterWritten);

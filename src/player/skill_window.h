#pragma once

#include <array>

#include "engine/base/math.h"
#include "engine/runtime/reflection.h"
#include "player/skill_look.h"
#include "ui/par_menu.h"

// The skill tree of a two-player game, drawn as a window over the running game so that the session is
// never left. The grid scrolls by dragging; a tap selects a skill and a second tap opens its details,
// where the host (or a player without a partner) learns it with the Unlock button. The partner only
// browses the host's tree. Nothing is saved when it closes; the next save keeps what was learned.
class objSkillGridWindowsControl : public parMenu, public GuiWindowBox {
 public:
  static constexpr double kTile = 16;
  static constexpr double kGap = 20;
  static constexpr double kNodeSize = 24;

  // Fixed at creation.
  double skillScale = 1;

  int skillSelected = -4;
  bool skillDetailOpen = false;
  double scrollYOffset = 0;
  double scrollYMax = 0;
  bool scrollStartCheck = false;
  double scrollYPre = 0;
  bool isExitOrBackPress = false;
  // Frames until a close request is raised, and until the window goes once it closes.
  int closeDelay = 0;
  int destroyDelay = 0;
  // Frames until a second tap on the selected skill opens its details, if the touch has been let go.
  int detailDelay = 0;
  int cursorAnim = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;

  // The centre of the node of grid cell (column, row), scrolled.
  Vec2 NodeCentre(int column, int row) const;
  bool InsideContent(Vec2 p) const;
  // The Unlock button's box: left, top, right, bottom.
  std::array<double, 4> UnlockButton() const;
  // Whether this peer may learn here: the host, or a player without a partner.
  static bool MayLearn();
  // Learns the selected skill and asks the session to send the new states to the partner.
  void unlockSkill();

  TILLWICK_FIELDS(objSkillGridWindowsControl, parMenu, skillSelected, skillDetailOpen, scrollYOffset,
                  scrollYMax, scrollStartCheck, scrollYPre, isExitOrBackPress, closeDelay, destroyDelay,
                  detailDelay, cursorAnim)

 private:
  void SelectStep();
};

// Opens the window unless one is open already.
void OpenSkillWindow();

#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "engine/audio/audio.h"
#include "engine/base/math.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"

class objExitButton;
class objPlayer;

// The skill room: the full-screen skill tree of offline play. The 64 skills fly out from the centre
// into their grid; a first press selects a skill, a second opens it (it moves aside, doubles in size and
// shows what it does), and holding Interact or the button fills a glow that learns it. Leaving the room
// keeps the character in the slot and goes back to the island, which loads it again.

// One skill of the grid. Its frame follows the skill's state: 0 hidden (not drawn), 1 available, 2
// learned.
class objSkill : public Instance {
 public:
  int skill = 0;
  double targetX = 0;
  double targetY = 0;
  int frame = 0;
  bool init = false;
  double anim = 0;
  bool selected = false;
  bool deselected = false;
  double selectCooldown = 0;
  // The learning charge, 0 to 2; the skill is learned when it reaches 1.
  double glowAlpha = 0;
  double glowAngle = 0;
  // The white flash, 10 at full strength.
  double flash = 0;
  double backAlpha = 0;
  double nameAlpha = 0;
  double cursorAnim = 1;
  double scale = 0;
  double angle = 360;
  std::string skillName;
  std::string skillDesc;
  bool textsFetched = false;
  // Where the running animation started from.
  double fromX = 0;
  double fromY = 0;
  double fromScale = 0;

  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;

  // Restarts the running animation from where the node stands now.
  void Restart();
  // Sends the node back to the centre to fly out again, as a newly opened skill does.
  void FlyOutAgain(double centreX, double centreY);
  // Whether the pointer is on the node's square and the button or touch is held.
  bool Touched() const;

  TILLWICK_FIELDS(objSkill, Instance, skill, targetX, targetY, frame, init, anim, selected, deselected,
                  selectCooldown, glowAlpha, glowAngle, flash, backAlpha, nameAlpha, scale, angle)
};

// The room's controller, one at the room's centre: it builds the nodes, loads the character, runs the
// selection moves, the learning sound and the way out, and draws the bands.
class objSkillGridControl : public Instance {
 public:
  static constexpr double kSpacing = 48;
  static constexpr double kStartZoom = 1.35;

  Ref<objSkill> skillSelected;
  Ref<objSkill> skillInspection;
  bool skillDisplay = false;
  // The character could not be read from the slot: the room only lets the player leave.
  bool loadFailed = false;
  double fadeIn = 1;
  double alpha = 0;
  double tooltipScale = 0;
  double moveDelay = 0;
  bool firstTime = true;
  bool lastActionSelect = false;
  bool dragging = false;
  double startX = 0;
  double startY = 0;
  double dragX = 0;
  double dragY = 0;
  bool leaving = false;
  std::array<Ref<objSkill>, 64> nodes;
  Ref<objExitButton> exitButton;
  Ref<objPlayer> player;
  VoiceId chargeLoop;
  VoiceId chargeLoop2;

  void OnCreate() override;
  void OnStep() override;
  void OnRoomEnd() override;
  void OnDestroy() override;
  void OnDraw() override;
  void OnGui() override;
  void OnGesture(const Gesture& gesture) override;

  // The node at a room position, or null.
  objSkill* NodeAt(double px, double py) const;
  // Learns the inspected node's skill and opens its neighbours on the grid.
  void Learn(objSkill& node);
  // Closes the inspection, as the Menu input does while a skill is open.
  void CloseInspection();
  // The way out: the character is kept in the slot and the island loads it again.
  void Leave();
  // Where the camera aims in this room.
  Vec2 CameraAim(Vec2 pointer) const;

  TILLWICK_FIELDS(objSkillGridControl, Instance, skillDisplay, loadFailed, fadeIn, alpha, tooltipScale,
                  moveDelay, firstTime, lastActionSelect, dragging, startX, startY, dragX, dragY, leaving)

 private:
  void StopLoops();
  void DirectionalMove();
};

objSkillGridControl* TheSkillGridControl();

// The camera's aim and its step toward it while the skill room is open; nothing elsewhere.
struct SkillGridCamera {
  Vec2 aim;
  double fraction = 0.1;
};
std::optional<SkillGridCamera> SkillGridCameraAim();

// The player menu's way into the room: the game is saved first, and only a saved game is left, since
// the island reloads the slot on the way back. False when the room could not be entered.
bool OpenSkillRoom();
// The same way into any screen room that the island reloads the slot after (the skill and feats rooms).
bool LeaveForSavedRoom(std::string_view room);

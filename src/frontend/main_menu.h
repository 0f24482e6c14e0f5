#pragma once

#include <string>
#include <vector>

#include "engine/base/math.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"
#include "ui/anim_ease.h"

class uiSaveSelect;
class uiModeSelect;

// The title screen of rmMainMenu: the controller with the logo, the selection, the input lock and the
// pad navigation; one instance per button, its role given by its sprite; the folder under which the
// four small buttons hang; and the title scene behind it all. The menu is laid out on a 180-pixel-high
// screen that the GUI shows enlarged, so it keeps its shape on any window.

enum class MainMenuRole {
  Play,
  Multiplayer,
  CreateRoom,
  JoinRoom,
  Back,
  Settings,
  Notice,
  Community,
  Credits,
  Extras,
};

class objNewMainMenuButton;
class ObjMainMenuFolder;
class objMainMenuButton;

class objMainMenuControl : public Instance {
 public:
  // In the order in which they first labelled themselves.
  std::vector<Ref<objNewMainMenuButton>> buttons;
  Ref<objNewMainMenuButton> itemSelected;
  // The corner button the pad's walk has reached; while it holds one, itemSelected is empty.
  Ref<objMainMenuButton> cornerSelected;
  int buttonSelected = 0;
  double moveInputCd = 0;
  // Frames that X has been held on the Xbox One, which switches the console profile.
  int profileSwitchHeld = 0;
  double anim = 0;
  double scale = 0;
  double yOff = 100;
  double imageAlpha = 0;
  double displayAlpha = 1;
  bool bDrawLog = true;
  bool noDrawLogo = false;
  bool tapped = false;
  double tapX = 0;
  double tapY = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;

  // Alarm 0 is the input lock: while it runs no button reacts.
  bool Locked() const { return Alarm(0) > 0; }
  void Lock(int frames) { SetAlarm(0, frames); }

  void DrawXboxProfile() const;
  TILLWICK_FIELDS(objMainMenuControl, Instance, buttonSelected, moveInputCd, anim, scale, yOff, imageAlpha,
                  displayAlpha, bDrawLog, noDrawLogo, tapped, tapX, tapY)

 private:
  // The corner buttons show, and the pad can reach them, on the main level with no screen over it.
  bool CornerButtonsShown() const;
  void PadNavigation();
};

class objNewMainMenuButton : public Instance {
 public:
  MainMenuRole role = MainMenuRole::Play;
  bool hide = false;
  double xOff = 200;
  double yOff = 100;
  double anim = 0;
  double scale = 0.75;
  double flash = 0;
  double collX = 45;
  double collY = 13;
  std::string text;
  bool attention = false;
  double xPosOff = 20;
  double cursorAnim = 0;
  double alpha = 1;
  bool labelled = false;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnDraw() override {}
  void OnGui() override;
  // Activation: the role's action.
  void OnUserEvent(int number) override;

  bool Large() const;
  bool Selected() const;

  TILLWICK_FIELDS(objNewMainMenuButton, Instance, hide, xOff, yOff, anim, scale, flash, collX, collY, text,
                  attention, xPosOff, cursorAnim, alpha, labelled)

 private:
  bool Inside(double mx, double my) const;
  void Activate();
};

// The fold-out button at the top right: it opens and closes the two lower small buttons, on a press or
// when the pad reaches one of the buttons under it.
class ObjMainMenuFolder : public objAnimEase {
 public:
  bool open = false;
  bool hide = false;
  double homeY = 0;
  double fade = 1;

  void OnCreate() override;
  void OnStep() override;
  void OnDraw() override {}
  void OnGui() override;
  // Opens a closed folder and closes an open one, its lower buttons easing out or away.
  void Toggle();

  TILLWICK_FIELDS(ObjMainMenuFolder, objAnimEase, open, hide, homeY, fade)
};

// The older corner buttons, told apart by their frame: 0 settings, 1 credits, 2 quit, 3 mods. The
// desktops show the mods and quit buttons at the lower right; pointing selects one, a click runs it,
// with touch a first tap selects and a second runs, and a pad reaches them at the end of its walk.
class objMainMenuButton : public Instance {
 public:
  double grow = 0;
  bool selected = false;

  void OnStep() override;
  void OnDraw() override {}
  void OnGui() override;

  TILLWICK_FIELDS(objMainMenuButton, Instance, grow, selected)

  // Its action: the settings screen, the credits, the mods screen or the end of the program.
  void Run();

 private:
  bool Inside(Vec2 menuPoint) const;
};

// The animated scene behind the menu; the sub-menu switches make it transparent.
class objTitleMenuAnim : public Instance {
 public:
  double alpha = 1;
  void OnGui() override;
  TILLWICK_FIELDS(objTitleMenuAnim, Instance, alpha)
};

// The co-op scene, two islanders on the title's beach: it shows behind the co-op choice and its rooms.
class objTitleMenuAnimMuti : public Instance {
 public:
  double alpha = 0;
  void OnCreate() override;
  void OnGui() override;
  TILLWICK_FIELDS(objTitleMenuAnimMuti, Instance, alpha)
};

// Shows the multiplayer sub-menu (true) or returns to the main level (false).
void ChangeToMutiMenu(bool show);
// Hides the sub-menu while a room menu is open (true) and brings it back (false).
void ChangeToCreateOrJoinRoom(bool open);
// What closing the mod screen does: the buttons of the level on show come back, and only those.
void MainMenuModdingClosed();

// The menu's screen: 180 menu pixels high and at least 320 wide, as large as the GUI allows. On a wider
// GUI the menu reaches further right; on a taller one it stands in the middle.
inline constexpr double kMainMenuHeight = 180;
inline constexpr double kMainMenuBaseWidth = 320;
// GUI pixels per menu pixel.
double MainMenuScale();
// The menu's width in menu pixels.
double MainMenuWidth();
// Where the menu's top edge is on the GUI.
double MainMenuTop();
Vec2 MainMenuToGui(double x, double y);

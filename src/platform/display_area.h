#pragma once

#include "core/platform.h"

// The display as the layouts see it: the size of the GUI layer worked out from the display's shape,
// how many display pixels make one GUI pixel, and the display's cut-outs (a phone's notch) at the left
// and right edges. A phone reports its cut-outs; here they are told at launch (--safe-insets), and every
// other platform has none.

// The GUI's ratio (kept with the start-up's GUI sizing), and the cut-outs that the display has (display
// pixels, never below 0).
void SetScreenGuiRatio(double ratio);
double ScreenGuiRatio();
void SetDisplayCutouts(double left, double right);

// The cut-outs at the left and right edges in display pixels; 0 on every platform but the phones.
double GetSafeInsetLeft();
double GetSafeInsetRight();
// The same in GUI pixels, as menus, buttons and the HUD use them.
double SafeInsetLeftGui();
double SafeInsetRightGui();

// Where a screen's exit button stands: 10 pixels inside the safe area at the top left, for an exit
// button drawn at scale 4 (twice its sprite's width on each side of its centre).
double ExitButtonLeftX();

// Vsync is the player's to switch on the desktops but Linux, whose display keeps it on from start-up;
// phones and consoles keep their own.
constexpr bool VsyncChoosable(Platform platform) {
  return IsDesktop(platform) && platform != Platform::Linux;
}

class Input;
// The start-up's vsync: on on Linux, the stored setting where the player chooses it, left as the system
// has it elsewhere.
void StartupVsync(Platform platform, bool stored, Input& devices);

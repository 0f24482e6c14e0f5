#pragma once

#include <string>
#include <string_view>
#include <vector>

// The three consoles' system services, served by this program itself: user accounts and sign-in,
// controllers and their applet, trophies and achievements, rich presence, constrained mode and
// suspension. What a console keeps (the title's trophies and achievements, the presence last set, the
// operation mode) lives in "console.json" of the data folder; dialogs and notices answer as
// asynchronous events a few frames later. Nothing reaches a real console.
//
// Pads are the engine's pad slots. A console has two local profiles, users 1 and 2; 0 is nobody.

// Posted as the payload of dialog and system asynchronous events, beside the engine's pad notices.
struct ConsoleEvent {
  // "xboxone_accountpicker", "user signed out", "operation mode changed".
  std::string type;
  int user = 0;
};

inline constexpr int kConsoleNobody = 0;
inline constexpr int kConsoleFirstUser = 1;
inline constexpr int kConsoleSecondUser = 2;

// --- Switch -----------------------------------------------------------------------------------------

// The user preselected at the console's start: its id.
int ConsoleOpenPreselectedUser();
// "handheld" or "console".
std::string ConsoleOperationMode();
// The console is docked or taken out of its dock: the mode changes and a notice follows.
void ConsoleSetOperationMode(std::string_view mode);
void ConsoleSetControllerSupport(const std::vector<double>& values);
void ConsoleSetSupportedStyles(int mask);
// Shows the controller screen: 0 when the player confirmed a controller there. The screen chooses the
// first connected pad (slot 0 with none).
int ConsoleShowControllerApplet();
int ConsoleAppletSelectedPad();
int ConsoleAppletShownCount();
// The Switch's high-definition rumble of one motor of a pad (0 the left, 1 the right): a low and a high
// band, each an amplitude from 0 to 1 and a frequency in Hz. The last bands driven stay until changed.
struct ConsoleRumbleBands {
  double lowAmplitude = 0;
  double lowFrequency = 0;
  double highAmplitude = 0;
  double highFrequency = 0;
};
void ConsoleVibrate(int pad, int motor, const ConsoleRumbleBands& bands);
ConsoleRumbleBands ConsoleRumble(int pad, int motor);
// Whether the left or the right half of a two-piece controller in `pad` is still connected.
bool ConsoleJoyConConnected(int pad, bool left);
// The controller settings last passed.
const std::vector<double>& ConsoleControllerSupport();
int ConsoleSupportedStyles();

// --- PlayStation ------------------------------------------------------------------------------------

void ConsoleLoadNetworkModules();
// 0 or more on success.
int ConsoleInitNetworkPlatform(std::string_view titleId, std::string_view secret, std::string_view passPhrase,
                               bool a, bool b, bool c);
bool ConsoleNetworkPlatformReady();
void ConsoleInitTrophies(int pad);
int ConsoleTrophyPad();
void ConsoleUnlockTrophy(int pad, int trophy);
void ConsoleSetLightBar(int pad, int colour);
int ConsoleLightBar(int pad);
struct AudioListener {
  std::string name;
  int mask = 0;
};
std::vector<AudioListener> ConsoleAudioListeners();
int ConsoleEmitterCreate();
void ConsoleEmitterSetMask(int emitter, int mask);
void ConsoleEmitterFree(int emitter);
int ConsoleEmittersAlive();

// --- Xbox One ---------------------------------------------------------------------------------------

// The user that a pad belongs to, or nobody.
int ConsolePadUser(int pad);
bool ConsoleUserSignedIn(int user);
// Opens the account picker for a pad; the answer comes as a dialog event "xboxone_accountpicker" with the
// chosen user, who is then the pad's user (nobody when the picker is cancelled or refused).
void ConsoleShowAccountPicker(int pad, int option);
void ConsoleStatsAddUser(int user);
void ConsoleStatsRemoveUser(int user);
bool ConsoleStatsHasUser(int user);
void ConsoleSetSaveDataUser(int user);
int ConsoleSaveDataUser();
void ConsoleSetRichPresence(int user, bool active, std::string_view presence, std::string_view serviceConfig);
// The presence last set, and how many times one was set in this run.
std::string ConsoleRichPresence();
int ConsoleRichPresenceCount();
bool ConsoleConstrained();
bool ConsoleSuspending();
// Suspends the program: the console takes it back at once, as a quick resume does.
void ConsoleSuspendNow();
int ConsoleSuspensions();
std::string ConsoleUserName(int user);
void ConsoleSetAchievementProgress(int user, int achievement, double percent);

// What the console keeps of the title: unlocked trophies and completed achievements.
std::vector<int> ConsoleTrophies();
std::vector<int> ConsoleAchievements();

// --- What a tester does to the console --------------------------------------------------------------

// The signed-in user signs out; a system notice follows.
void ConsoleSignOutUser();
// The second profile picks up the pad.
void ConsoleTakeOverPad(int pad);
void ConsoleSetConstrained(bool constrained);
void ConsoleRequestSuspend();
// Forgets the console's memory of this run (tests); the file stays.
void ConsoleReset();

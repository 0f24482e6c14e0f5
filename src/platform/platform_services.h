#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

class JsonValue;

// The outside services of each platform (the publisher account, the phone stores' game services, the
// three consoles) are served by this program itself, each by a small local stand-in that keeps its
// state in the data folder and answers a few frames later, as a service would. They share this: the
// faults a tester asks of them, the deferred answers, and the controller that runs them every frame.
//
// "services.json" in the data folder names the faults at start-up:
//   {"failing": ["accountLogin", "controllerApplet"], "signOut": ["account"]}
// A failing service refuses what it is asked (or never answers, where its callers only wait); a name
// under "signOut" signs that service's user out once the game is running, as a session ended elsewhere.
// The phones' cloud files keep their store in "cloudFolder" (a folder that several data folders may
// share, as two devices of one player share the cloud; relative to the data folder, "cloud" when not
// given), answering after "cloudLatency" frames (10 when not given), and the stores' game services sign
// in as "gamesPlayer": {"name": "Islander", "id": "islander"}.

namespace service {
// The account kit never becomes ready.
inline constexpr std::string_view kAccountInit = "accountInit";
// Sign-ins to the account are refused.
inline constexpr std::string_view kAccountLogin = "accountLogin";
// A started sign-out never completes.
inline constexpr std::string_view kAccountLogout = "accountLogout";
// The phone stores' achievement posts are lost.
inline constexpr std::string_view kStoreAchievements = "storeAchievements";
// Trophy unlocks and console achievement progress are lost.
inline constexpr std::string_view kConsoleAchievements = "consoleAchievements";
// The console's controller screen reports no success.
inline constexpr std::string_view kControllerApplet = "controllerApplet";
// The console's account picker comes back with nobody chosen.
inline constexpr std::string_view kAccountPicker = "accountPicker";
// The console's network-platform libraries refuse to start.
inline constexpr std::string_view kNetworkPlatform = "networkPlatform";
// The crash-report client's reports are refused.
inline constexpr std::string_view kCrashReports = "crashReports";
// The video decoder fails while playing.
inline constexpr std::string_view kVideo = "video";
// The desktop chat service's client does not start: no rich presence is shown.
inline constexpr std::string_view kPresence = "presence";
// The phone stores' game services are not there at all: nothing signs in, saves stay on the device.
inline constexpr std::string_view kGameServices = "gameServices";
// The game services' sign-in comes back with no player.
inline constexpr std::string_view kGameServicesSignIn = "gameServicesSignIn";
// Every operation of the cloud files fails: the store cannot be reached.
inline constexpr std::string_view kCloudFiles = "cloudFiles";
// Users that ServiceSignOut can sign out.
inline constexpr std::string_view kAccount = "account";
inline constexpr std::string_view kConsoleUser = "consoleUser";
inline constexpr std::string_view kGamesPlayer = "gamesPlayer";
}  // namespace service

bool ServiceFailing(std::string_view service);
void ServiceSetFailing(std::string_view service, bool failing);
// Reads "services.json" from the data folder. No file: every service works. A file that cannot be read
// as such is named in a warning and changes nothing.
void ServiceFaultsLoad();
// A further setting of "services.json" by its key; nothing when the file or the key is not there.
const JsonValue* ServiceSetting(std::string_view key);
// Forgets every fault and every answer still on its way (tests).
void ServicesReset();

// The service signs its user out, as when the session ends on another device: the publisher account
// or the console user, or the phone stores' game-services player. Unknown names do nothing and return
// false.
bool ServiceSignOut(std::string_view service);

// Runs `answer` when `frames` frames have passed, in the frame's first step, as a reply arrives.
void ServiceAnswerLater(int frames, std::function<void()> answer);
// Answers still on their way.
int ServiceAnswersPending();
// One frame of the local services: deferred answers come nearer, due ones run.
void PlatformServicesStep();

// The process's controller of the services: made at start-up, it lives for the whole run and steps
// the services first in every frame.
class objPlatformServices : public Instance {
 public:
  // The room of the last frame, so that entering the menu or the game room is seen once.
  int lastRoom = -1;
  void OnBeginStep() override;
  void OnAsync(const AsyncEvent& event) override;
  TILLWICK_FIELDS(objPlatformServices, Instance, lastRoom)
};

// Start-up: the fault settings, the services' controller and, on a console, its own start.
void PlatformStartUp();

#include "platform/platform_services.h"

#include <algorithm>
#include <set>
#include <vector>

#include "app/edition.h"
#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/input_update.h"
#include "input/logical_input.h"
#include "platform/account.h"
#include "platform/achievements.h"
#include "platform/cloud_files.h"
#include "platform/console_sdk.h"
#include "platform/crash_reports.h"
#include "platform/ps_services.h"
#include "platform/rich_presence.h"
#include "platform/switch_services.h"
#include "platform/xbox_services.h"
#include "save/file_queue.h"
#include "world/world_control.h"

TILLWICK_KIND(objPlatformServices, {.persistent = true, .beginStepFirst = true});

namespace {

constexpr std::string_view kFaultsFile = "services.json";

struct Answer {
  int framesLeft = 0;
  std::function<void()> run;
};

struct Services {
  std::set<std::string, std::less<>> failing;
  JsonValue settings = JsonValue::MakeObject();
  std::vector<std::string> signOutAtStart;
  std::vector<Answer> answers;
};

Services& TheServices() {
  static Services services;
  return services;
}

}  // namespace

bool ServiceFailing(std::string_view service) { return TheServices().failing.contains(service); }

void ServiceSetFailing(std::string_view service, bool failing) {
  if (failing) {
    TheServices().failing.emplace(service);
  } else if (const auto found = TheServices().failing.find(service); found != TheServices().failing.end()) {
    TheServices().failing.erase(found);
  }
}

void ServiceFaultsLoad() {
  if (!FileExists(kFaultsFile)) return;
  const auto text = FileReadText(kFaultsFile);
  const JsonParseResult parsed = text ? JsonParse(*text) : JsonParseResult{};
  if (!text || !parsed || !parsed.value.IsObject()) {
    LogWarning("{} is not a list of service faults; every service works", kFaultsFile);
    return;
  }
  const auto names = [&](std::string_view key) {
    std::vector<std::string> found;
    if (const JsonValue* list = parsed.value.Find(key); list && list->IsArray()) {
      for (const JsonValue& name : list->Items()) {
        if (name.IsString()) found.push_back(name.AsString());
      }
    }
    return found;
  };
  for (const std::string& name : names("failing")) ServiceSetFailing(name, true);
  TheServices().settings = parsed.value;
  TheServices().signOutAtStart = names("signOut");
}

const JsonValue* ServiceSetting(std::string_view key) { return TheServices().settings.Find(key); }

void ServicesReset() { TheServices() = Services{}; }

bool ServiceSignOut(std::string_view service) {
  if (service == service::kAccount) {
    AccountServiceSignOut();
    return true;
  }
  if (service == service::kConsoleUser) {
    ConsoleSignOutUser();
    return true;
  }
  if (service == service::kGamesPlayer) {
    GamesServicesSignOut();
    return true;
  }
  return false;
}

void ServiceAnswerLater(int frames, std::function<void()> answer) {
  TheServices().answers.push_back({std::max(1, frames), std::move(answer)});
}

int ServiceAnswersPending() { return static_cast<int>(TheServices().answers.size()); }

void PlatformServicesStep() {
  Services& services = TheServices();
  // A sign-out asked for at start-up happens once the game stands on its feet.
  if (!services.signOutAtStart.empty() && CurrentRoom() >= 0) {
    for (const std::string& name : std::exchange(services.signOutAtStart, {})) {
      if (!ServiceSignOut(name)) LogWarning("No service {} has a user to sign out", name);
    }
  }
  std::vector<std::function<void()>> due;
  for (Answer& answer : services.answers) {
    if (--answer.framesLeft <= 0) due.push_back(std::move(answer.run));
  }
  std::erase_if(services.answers, [](const Answer& answer) { return answer.framesLeft <= 0; });
  // An answer may ask for further ones; they wait for the next frame.
  for (auto& run : due) {
    if (run) run();
  }
  // The consoles' save data answers through the file queue.
  GameFileQueue().DeliverResults();
  GameFileQueue().Step();
  AccountStep();
}

void objPlatformServices::OnBeginStep() {
  // The pads' connects and losses reach every listener as system notices.
  if (Input* devices = WorldDevices()) {
    for (SystemMessage& message : devices->TakePadMessages()) {
      TheWorld().PostAsync(AsyncEvent{.kind = AsyncKind::System, .payload = std::move(message)});
    }
  }
  PlatformServicesStep();
  if (CurrentRoom() != lastRoom) {
    lastRoom = CurrentRoom();
    if (GameInput().platform == Platform::XboxOne) {
      // The console shows what the player is doing: the menu, or the mode of the game.
      if (CurrentRoomName() == "rmMainMenu") XboxOneSetRichPresence(1);
      if (CurrentRoomName() == "rmGame") XboxOnePresenceForGame();
    }
  }
  AchievementsStep();
}

void objPlatformServices::OnAsync(const AsyncEvent& event) {
  if (event.kind != AsyncKind::System) return;
  // Every system notice (a pad come or gone among them) chooses the pad that play reads again.
  switch (GameInput().platform) {
    case Platform::Ps4: PSSystemEvent(); break;
    // The Switch's controller screen and the Xbox One's sign-in bind the pad themselves.
    case Platform::Switch:
    case Platform::XboxOne: break;
    default:
      // The first pad connected, so that a pad in a later slot, or the one left when the pad in use
      // goes, is read.
      if (const Input* devices = WorldDevices()) ControllerFind(*devices);
      break;
  }
}

void PlatformStartUp() {
  ServiceFaultsLoad();
  RichPresenceStartUp();
  // Only the Windows build catches errors, and it reports them.
  if (GameInput().platform == Platform::Windows)
    CrashReportsStart(EditionText("crashReportAddress").value_or(""));
  if (!TheWorld().Any(KindOf<objPlatformServices>())) Create<objPlatformServices>(0, 0);
  switch (GameInput().platform) {
    case Platform::Switch: SwitchStartUp(); break;
    case Platform::Ps4: PSInit(); break;
    case Platform::XboxOne: XboxOneStartUp(); break;
    default: break;
  }
}

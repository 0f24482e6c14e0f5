/*
 * Imitates the system services of three consoles with a single in-process object that the
 * functions reach through State(). The first use loads the lasting part from a JSON file, and a
 * change to that part is followed by Keep(), which writes it back; the rest lasts only for the
 * run. Trophies, achievements and the account picker answer later through ServiceAnswerLater(),
 * and their callbacks judge the state as it is by then. Notices and the picker's choice go to the
 * game as asynchronous events, while the tester's calls at the end change the same state from
 * outside.
 */
#include "platform/console_sdk.h"

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <utility>

#include "engine/base/log.h"
#include "engine/input/input.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/runtime/world.h"
#include "platform/platform_services.h"
#include "world/world_control.h"

namespace {

constexpr std::string_view kConsoleFile = "console.json";
// A dialog of the console takes this long to come back.
constexpr int kDialogFrames = 20;

// The part that goes to the file. A field added here must also be read in State() and written in
// Keep(), or it is lost at the next start.
struct Kept {
  std::string operationMode = "console";
  std::string presence;
  std::vector<int> trophies;
  std::vector<int> achievements;
};

struct Console {
  bool loaded = false;
  Kept kept;
  std::vector<double> controllerSupport;
  int styles = 0;
  int appletShown = 0;
  int appletPad = 0;
  bool networkModules = false;
  bool networkReady = false;
  // -1 until ConsoleInitTrophies() names a pad.
  int trophyPad = -1;
  std::map<int, int> lightBars;
  std::map<std::pair<int, int>, ConsoleRumbleBands> rumble;
  int nextEmitter = 1;
  std::vector<int> emitters;
  // The user of each pad slot. Zero is kConsoleNobody, so a pad has no user until the account
  // picker or ConsoleTakeOverPad() gives it one.
  std::array<int, pad::kSlots> padUsers{};
  // Indexed by user number: slot 0 stands for nobody and is never signed in, while users 1 and 2
  // start signed in. Check with ValidUser() before indexing.
  std::array<bool, 3> signedIn{false, true, true};
  std::vector<int> statsUsers;
  int saveDataUser = kConsoleNobody;
  int presenceCount = 0;
  bool constrained = false;
  bool suspending = false;
  int suspensions = 0;
};

// The reference stays good for the whole run, since ConsoleReset() assigns into the same object. A
// missing file leaves the defaults without a warning; only one that cannot be read or parsed is
// logged.
Console& State() {
  static Console console;
  if (!console.loaded) {
    console.loaded = true;
    if (FileExists(kConsoleFile)) {
      const auto text = FileReadText(kConsoleFile);
      const JsonParseResult parsed = text ? JsonParse(*text) : JsonParseResult{};
      if (parsed && parsed.value.IsObject()) {
        const JsonValue& root = parsed.value;
        if (const JsonValue* mode = root.Find("operationMode"); mode && mode->IsString())
          console.kept.operationMode = mode->AsString();
        if (const JsonValue* presence = root.Find("presence"); presence && presence->IsString())
          console.kept.presence = presence->AsString();
        // Fills one list and passes over what does not fit: [3, "x", 7] gives 3 and 7, and a
        // missing key leaves the list empty.
        const auto numbers = [&](std::string_view key, std::vector<int>& into) {
          if (const JsonValue* list = root.Find(key); list && list->IsArray()) {
            for (const JsonValue& value : list->Items()) {
              if (value.IsNumber()) into.push_back(static_cast<int>(value.AsNumber()));
            }
          }
        };
        numbers("trophies", console.kept.trophies);
        numbers("achievements", console.kept.achievements);
      } else {
        LogWarning("{} cannot be read; the console starts afresh", kConsoleFile);
      }
    }
  }
  return console;
}

// Writes all the kept fields each time, so call it after the change is made. If the write fails,
// the change still holds in memory for this run.
void Keep() {
  const Kept& kept = State().kept;
  JsonValue root = JsonValue::MakeObject();
  root.Set("operationMode", kept.operationMode);
  root.Set("presence", kept.presence);
  JsonValue trophies = JsonValue::MakeArray();
  for (int trophy : kept.trophies) trophies.Push(trophy);
  root.Set("trophies", std::move(trophies));
  JsonValue achievements = JsonValue::MakeArray();
  for (int achievement : kept.achievements) achievements.Push(achievement);
  root.Set("achievements", std::move(achievements));
  if (const IoStatus written = FileWriteText(kConsoleFile, JsonWrite(root, 1)); !written)
    LogWarning("The console's state could not be kept: {}", written.error);
}

void PostSystem(SystemMessage message) {
  TheWorld().PostAsync(AsyncEvent{.kind = AsyncKind::System, .payload = std::move(message)});
}

void PostConsole(AsyncKind kind, ConsoleEvent event) {
  TheWorld().PostAsync(AsyncEvent{.kind = kind, .payload = std::move(event)});
}

// Guards the indexing of `signedIn`; nobody (0) is not a valid user.
bool ValidUser(int user) { return user == kConsoleFirstUser || user == kConsoleSecondUser; }

}  // namespace

// --- Switch -----------------------------------------------------------------------------------------

int ConsoleOpenPreselectedUser() { return 1000 + kConsoleFirstUser; }

std::string ConsoleOperationMode() { return State().kept.operationMode; }

void ConsoleSetOperationMode(std::string_view mode) {
  // Setting the mode it already has writes no file and posts no notice.
  if (State().kept.operationMode == mode) return;
  // The mode is stored before the notice is posted, so a handler that asks for it gets the new
  // one.
  State().kept.operationMode = std::string(mode);
  Keep();
  PostSystem(SystemMessage{.eventType = "operation mode changed"});
}

void ConsoleSetControllerSupport(const std::vector<double>& values) { State().controllerSupport = values; }
void ConsoleSetSupportedStyles(int mask) { State().styles = mask; }
const std::vector<double>& ConsoleControllerSupport() { return State().controllerSupport; }
int ConsoleSupportedStyles() { return State().styles; }

int ConsoleShowControllerApplet() {
  Console& console = State();
  // Counts the failed showings too. On a failure the pad chosen earlier stays selected.
  ++console.appletShown;
  if (ServiceFailing(service::kControllerApplet)) return 1;
  console.appletPad = 0;
  if (const Input* devices = WorldDevices()) {
    for (int slot = 0; slot < pad::kSlots; ++slot) {
      if (devices->PadConnected(slot)) {
        console.appletPad = slot;
        break;
      }
    }
  }
  return 0;
}

int ConsoleAppletSelectedPad() { return State().appletPad; }
int ConsoleAppletShownCount() { return State().appletShown; }

// The two halves are not told apart: either one counts as connected while the whole pad is.
bool ConsoleJoyConConnected(int pad, bool /*left*/) {
  const Input* devices = WorldDevices();
  return devices && devices->PadConnected(pad);
}

// --- PlayStation ------------------------------------------------------------------------------------

void ConsoleLoadNetworkModules() { State().networkModules = true; }

int ConsoleInitNetworkPlatform(std::string_view titleId, std::string_view secret, std::string_view passPhrase,
                               bool, bool, bool) {
  Console& console = State();
  // ConsoleLoadNetworkModules() has to come first, and none of the three strings may be empty. A
  // later failing call does not take back a readiness already reached.
  if (!console.networkModules || titleId.empty() || secret.empty() || passPhrase.empty() ||
      ServiceFailing(service::kNetworkPlatform)) {
    return -1;
  }
  console.networkReady = true;
  return 0;
}

bool ConsoleNetworkPlatformReady() { return State().networkReady; }
void ConsoleInitTrophies(int pad) { State().trophyPad = pad; }
int ConsoleTrophyPad() { return State().trophyPad; }

// A pad whose trophies were not set up is only logged; the trophy is still granted, as trophies
// are kept for the title and not for a pad.
void ConsoleUnlockTrophy(int pad, int trophy) {
  if (State().trophyPad != pad) LogDebug("Trophy {} for pad {}, whose trophies were not set up", trophy, pad);
  ServiceAnswerLater(kDialogFrames, [trophy] {
    if (ServiceFailing(service::kConsoleAchievements)) return;
    std::vector<int>& trophies = State().kept.trophies;
    // The check belongs in the callback: two requests made within the waiting time would both pass
    // it if it ran at the call.
    if (std::find(trophies.begin(), trophies.end(), trophy) != trophies.end()) return;
    trophies.push_back(trophy);
    Keep();
  });
}

void ConsoleVibrate(int pad, int motor, const ConsoleRumbleBands& bands) {
  State().rumble[{pad, motor}] = bands;
}

// Uses find() rather than [], so asking about a motor that was never driven adds no entry and
// gives bands of zero.
ConsoleRumbleBands ConsoleRumble(int pad, int motor) {
  const auto found = State().rumble.find({pad, motor});
  return found == State().rumble.end() ? ConsoleRumbleBands{} : found->second;
}

void ConsoleSetLightBar(int pad, int colour) { State().lightBars[pad] = colour; }

int ConsoleLightBar(int pad) {
  const auto found = State().lightBars.find(pad);
  // -1 means that no colour was set for this pad.
  return found == State().lightBars.end() ? -1 : found->second;
}

std::vector<AudioListener> ConsoleAudioListeners() {
  std::vector<AudioListener> listeners{{"main", 1}};
  const Input* devices = WorldDevices();
  for (int slot = 0; slot < pad::kSlots; ++slot) {
    if (devices && devices->PadConnected(slot)) {
      // Each listener has a bit of its own. The main one holds 1, slot 0 becomes
      // "controller1speaker" with 2 << 0 = 2, and slot 1 becomes "controller2speaker" with 2 << 1
      // = 4. Empty slots are left out, but the others keep their bits.
      listeners.push_back({"controller" + std::to_string(slot + 1) + "speaker", 2 << slot});
    }
  }
  return listeners;
}

int ConsoleEmitterCreate() {
  // Numbers start at 1 and are not reused after a free, so an old number does not come to mean a
  // newer emitter.
  const int emitter = State().nextEmitter++;
  State().emitters.push_back(emitter);
  return emitter;
}

void ConsoleEmitterSetMask(int, int) {}

void ConsoleEmitterFree(int emitter) { std::erase(State().emitters, emitter); }

int ConsoleEmittersAlive() { return static_cast<int>(State().emitters.size()); }

// --- Xbox One ---------------------------------------------------------------------------------------

int ConsolePadUser(int pad) {
  // A pad out of range belongs to nobody; the test must stay ahead of the array access.
  if (pad < 0 || pad >= pad::kSlots) return kConsoleNobody;
  return State().padUsers[pad];
}

bool ConsoleUserSignedIn(int user) { return ValidUser(user) && State().signedIn[user]; }

void ConsoleShowAccountPicker(int pad, int /*option*/) {
  // The event is posted whether or not the picker works, with nobody as the user on a failure, so
  // a game waiting for the dialog always gets its answer.
  ServiceAnswerLater(kDialogFrames, [pad] {
    int chosen = kConsoleNobody;
    if (!ServiceFailing(service::kAccountPicker)) {
      // Choosing a profile signs it in on the console and gives it the pad.
      chosen = kConsoleFirstUser;
      State().signedIn[chosen] = true;
      // With a pad out of range the profile is still signed in and reported, but no pad changes
      // hands.
      if (pad >= 0 && pad < pad::kSlots) State().padUsers[pad] = chosen;
    }
    PostConsole(AsyncKind::Dialog, ConsoleEvent{.type = "xboxone_accountpicker", .user = chosen});
  });
}

void ConsoleStatsAddUser(int user) {
  // A user is listed once, however often it is added.
  if (!ConsoleStatsHasUser(user)) State().statsUsers.push_back(user);
}
void ConsoleStatsRemoveUser(int user) { std::erase(State().statsUsers, user); }
bool ConsoleStatsHasUser(int user) {
  const auto& users = State().statsUsers;
  return std::find(users.begin(), users.end(), user) != users.end();
}
void ConsoleSetSaveDataUser(int user) { State().saveDataUser = user; }
int ConsoleSaveDataUser() { return State().saveDataUser; }

void ConsoleSetRichPresence(int user, bool active, std::string_view presence,
                            std::string_view serviceConfig) {
  Console& console = State();
  ++console.presenceCount;
  // A presence needs a signed-in user, the active flag and a service configuration; otherwise the
  // one kept before stays in place.
  if (!ConsoleUserSignedIn(user) || !active || serviceConfig.empty()) {
    LogDebug("The presence {} of user {} was not taken", presence, user);
    return;
  }
  console.kept.presence = std::string(presence);
  Keep();
}

std::string ConsoleRichPresence() { return State().kept.presence; }
int ConsoleRichPresenceCount() { return State().presenceCount; }
bool ConsoleConstrained() { return State().constrained; }
bool ConsoleSuspending() { return State().suspending; }

void ConsoleSuspendNow() {
  Console& console = State();
  // Clears the wish that ConsoleRequestSuspend() raised, so the game sees the suspension as over
  // as soon as this returns. Nothing is paused in between.
  console.suspending = false;
  ++console.suspensions;
}

int ConsoleSuspensions() { return State().suspensions; }

std::string ConsoleUserName(int user) {
  return ValidUser(user) ? "Player " + std::to_string(user) : std::string();
}

void ConsoleSetAchievementProgress(int user, int achievement, double percent) {
  ServiceAnswerLater(kDialogFrames, [user, achievement, percent] {
    // Partial progress is not kept: 99.5 leaves no trace and 100 completes the achievement. The
    // sign-in is judged when the answer is due, so signing out in the meantime loses the post.
    if (ServiceFailing(service::kConsoleAchievements) || !ConsoleUserSignedIn(user) || percent < 100) return;
    std::vector<int>& achievements = State().kept.achievements;
    if (std::find(achievements.begin(), achievements.end(), achievement) != achievements.end()) return;
    achievements.push_back(achievement);
    Keep();
  });
}

std::vector<int> ConsoleTrophies() { return State().kept.trophies; }
std::vector<int> ConsoleAchievements() { return State().kept.achievements; }

// --- What a tester does -----------------------------------------------------------------------------

void ConsoleSignOutUser() {
  Console& console = State();
  // Both profiles are signed out, but the pads keep their users. ConsolePadUser() still names the
  // old one, so ConsoleUserSignedIn() has to be asked as well.
  for (int user : {kConsoleFirstUser, kConsoleSecondUser}) console.signedIn[user] = false;
  PostSystem(SystemMessage{.eventType = "user signed out"});
}

void ConsoleTakeOverPad(int pad) {
  if (pad < 0 || pad >= pad::kSlots) return;
  // Signs the second profile in and hands it the pad without any event; the game notices only by
  // asking ConsolePadUser() again.
  State().signedIn[kConsoleSecondUser] = true;
  State().padUsers[pad] = kConsoleSecondUser;
}

void ConsoleSetConstrained(bool constrained) { State().constrained = constrained; }
void ConsoleRequestSuspend() { State().suspending = true; }

void ConsoleReset() {
  Console& console = State();
  console = Console{};
  // Marks the fresh state as loaded, or the next State() would read the file back in. The file
  // keeps its old content until the next Keep(), which replaces it with the state built up since
  // the reset.
  console.loaded = true;
}

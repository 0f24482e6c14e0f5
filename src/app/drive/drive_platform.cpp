/*
 * Binds script function names to the platform's local services, so that a drive script can change
 * what a service does and then read back what it holds. Each binding is a small lambda that
 * captures nothing: it reads its arguments from the call, asks the service at that moment and
 * wraps the answer as a script value. No state is kept here, so a script sees the services as they
 * stand when it calls, not as they stood at registration. Numbers that name a pad, feat, trophy,
 * rank or mode go through ToInt first, and counts are returned as doubles.
 */
#include "app/drive/drive_platform.h"

#include <algorithm>
#include <string>

#include "engine/base/math.h"
#include "engine/script/interpreter.h"
#include "input/logical_input.h"
#include "platform/account.h"
#include "platform/achievements.h"
#include "platform/cloud_files.h"
#include "platform/console_sdk.h"
#include "platform/crash_reports.h"
#include "platform/leaderboards.h"
#include "platform/platform_services.h"
#include "platform/rich_presence.h"
#include "save/mobile_cloud.h"

namespace {

// A linear search with ==, shared by lists of text ids and lists of numbers. An empty list gives
// false.
template <class List, class Value>
bool Holds(const List& list, const Value& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void RegisterPlatformDriveFunctions(script::Interpreter& interpreter) {
  interpreter.RegisterFunction("ServiceFail(service:string, failing?:number)", [](script::NativeCall& call) {
    // Leaving out the second argument means "fail", so ServiceFail(s) and ServiceFail(s, 1) do the
    // same, while ServiceFail(s, 0) turns the failing off. The undefined test must come first: it
    // keeps Number(1) from being read for an argument that was not passed.
    ServiceSetFailing(call.Text(0), call.Arg(1).IsUndefined() || call.Number(1) != 0);
    return script::Value();
  });
  interpreter.RegisterFunction("ServiceSignOut(service:string)", [](script::NativeCall& call) {
    return script::Value(ServiceSignOut(call.Text(0)));
  });
  // The pad slot that all pad input reads, -1 while none is chosen.
  interpreter.RegisterFunction("GamepadIndex()", [](script::NativeCall&) {
    return script::Value(static_cast<double>(GameInput().gamepadIndex));
  });
  // The crash reports that the crash-report client has taken.
  interpreter.RegisterFunction("CrashReportsDelivered()", [](script::NativeCall&) {
    return script::Value(static_cast<double>(CrashReportsDelivered()));
  });
  // What the player's cloud store holds: a path that is there and not deleted, and its played time.
  interpreter.RegisterFunction("CloudHolds(path:string)", [](script::NativeCall& call) {
    return script::Value(CloudHolds(call.Text(0)));
  });
  interpreter.RegisterFunction("CloudPlayedTime(path:string)", [](script::NativeCall& call) {
    return script::Value(CloudPlayedTime(call.Text(0)));
  });
  // How many of this device's changes still wait to reach the cloud.
  interpreter.RegisterFunction("CloudPending()", [](script::NativeCall&) {
    const MobileCloud* cloud = TheMobileCloud();
    // The sum covers both the changes still to be saved or deleted and the files queued to be sent
    // or removed: with lists of 2, 1, 1 and 0 entries it is 4. A path that stands in two of the
    // lists counts twice. Without a cloud object the answer is 0, the same as when nothing waits.
    return script::Value(
        cloud ? static_cast<double>(cloud->pendingToSaveFiles.size() + cloud->pendingToDeleteFiles.size() +
                                    cloud->filesToSendToCloud.size() + cloud->filesToRemoveFromCloud.size())
              : 0.0);
  });
  // What the desktop chat service shows of the player: "details", "state", "largeImage", "startTime".
  interpreter.RegisterFunction("PresenceShown(field:string)", [](script::NativeCall& call) {
    return script::Value(RichPresenceShown(call.Text(0)));
  });
  interpreter.RegisterFunction("PresenceEnabled()",
                               [](script::NativeCall&) { return script::Value(TheRichPresence().enabled); });
  interpreter.RegisterFunction("PresenceUpdates()", [](script::NativeCall&) {
    return script::Value(static_cast<double>(RichPresenceUpdates()));
  });
  interpreter.RegisterFunction("AccountSignedIn()",
                               [](script::NativeCall&) { return script::Value(isZeploAccountLogin()); });
  // What the phone stores, the trophies and the console achievements hold.
  interpreter.RegisterFunction("StoreAchievement(platform:string, id:string)", [](script::NativeCall& call) {
    return script::Value(Holds(StoreAchievements(call.Text(0)), std::string(call.Text(1))));
  });
  interpreter.RegisterFunction("StoreAchievementCount(platform:string)", [](script::NativeCall& call) {
    return script::Value(static_cast<double>(StoreAchievements(call.Text(0)).size()));
  });
  interpreter.RegisterFunction("AndroidAchievementId(feat:number)", [](script::NativeCall& call) {
    const int feat = ToInt(call.Number(0));
    const auto& ids = AndroidAchievementIds();
    // Both bounds are tested before the table is indexed. A feat outside it gives an empty value
    // rather than an error, so a script can tell "no such feat" from an id.
    return feat >= 0 && feat < static_cast<int>(ids.size()) ? script::Value(ids[feat]) : script::Value();
  });
  interpreter.RegisterFunction("ConsoleTrophy(trophy:number)", [](script::NativeCall& call) {
    return script::Value(Holds(ConsoleTrophies(), ToInt(call.Number(0))));
  });
  interpreter.RegisterFunction("ConsoleAchievement(achievement:number)", [](script::NativeCall& call) {
    return script::Value(Holds(ConsoleAchievements(), ToInt(call.Number(0))));
  });
  interpreter.RegisterFunction("ConsoleAchievementCount()", [](script::NativeCall&) {
    // Trophies and achievements are counted together here, although ConsoleTrophy and
    // ConsoleAchievement each search just their own list. With 2 achievements and 3 trophies this
    // gives 5.
    return script::Value(static_cast<double>(ConsoleAchievements().size() + ConsoleTrophies().size()));
  });
  interpreter.RegisterFunction("ConsolePresence()",
                               [](script::NativeCall&) { return script::Value(ConsoleRichPresence()); });
  interpreter.RegisterFunction("ConsoleSuspensions()", [](script::NativeCall&) {
    return script::Value(static_cast<double>(ConsoleSuspensions()));
  });
  interpreter.RegisterFunction("ConsoleSaveDataUser()", [](script::NativeCall&) {
    return script::Value(static_cast<double>(ConsoleSaveDataUser()));
  });
  interpreter.RegisterFunction("ConsoleAppletShown()", [](script::NativeCall&) {
    return script::Value(static_cast<double>(ConsoleAppletShownCount()));
  });
  interpreter.RegisterFunction("ConsoleLightBar(pad:number)", [](script::NativeCall& call) {
    return script::Value(static_cast<double>(ConsoleLightBar(ToInt(call.Number(0)))));
  });
  interpreter.RegisterFunction("ConsoleRumble(pad:number, motor:number)", [](script::NativeCall& call) {
    // Just the high amplitude of the motor's rumble reaches the script.
    return script::Value(ConsoleRumble(ToInt(call.Number(0)), ToInt(call.Number(1))).highAmplitude);
  });
  // What happens to the console.
  interpreter.RegisterFunction("ConsoleSuspend()", [](script::NativeCall&) {
    ConsoleRequestSuspend();
    return script::Value();
  });
  interpreter.RegisterFunction("ConsoleConstrained(on:number)", [](script::NativeCall& call) {
    // Any number but 0 switches it on. The argument has no default here, unlike the one of
    // ServiceFail.
    ConsoleSetConstrained(call.Number(0) != 0);
    return script::Value();
  });
  interpreter.RegisterFunction("ConsoleTakeOverPad(pad:number)", [](script::NativeCall& call) {
    ConsoleTakeOverPad(ToInt(call.Number(0)));
    return script::Value();
  });
  interpreter.RegisterFunction("ConsoleOperationMode(mode:string)", [](script::NativeCall& call) {
    ConsoleSetOperationMode(call.Text(0));
    return script::Value();
  });
  // The store's boards as this program keeps them, and the best times of the timed modes.
  interpreter.RegisterFunction("LeaderboardScore(board:string, rank:number)", [](script::NativeCall& call) {
    const auto entries = LeaderboardEntries(call.Text(0));
    const int rank = ToInt(call.Number(1));
    // Ranks count from 1, so on a board of 3 entries ranks 1 to 3 are read from indexes 0 to 2,
    // while 0 and 4 give -1. This test also keeps rank - 1 from going negative before the cast to
    // an unsigned index. LeaderboardCount tells a script how far the ranks go.
    if (rank < 1 || rank > static_cast<int>(entries.size())) return script::Value(-1.0);
    return script::Value(entries[static_cast<std::size_t>(rank - 1)].score);
  });
  // Another player's score on a board, as the store holds the players of the world.
  interpreter.RegisterFunction("LeaderboardKeep(board:string, player:string, score:number)",
                               [](script::NativeCall& call) {
                                 // The score is passed on as the number the script wrote, without
                                 // the ToInt that ranks and modes go through.
                                 LeaderboardKeepScore(call.Text(0), call.Text(1), call.Number(2));
                                 return script::Value();
                               });
  interpreter.RegisterFunction("LeaderboardCount(board:string)", [](script::NativeCall& call) {
    return script::Value(static_cast<double>(LeaderboardEntries(call.Text(0)).size()));
  });
  interpreter.RegisterFunction("BestTime(mode:number)", [](script::NativeCall& call) {
    const MobileCloud* cloud = TheMobileCloud();
    // Without a cloud object there are no times to read, and -1 says so.
    if (!cloud) return script::Value(-1.0);
    // Mode 2 alone selects the speedrun score. Every other number, not just one particular mode,
    // reads the single-island score, so a mistyped mode still returns a value instead of failing.
    return script::Value(ToInt(call.Number(0)) == 2 ? cloud->userSpeedrunScore
                                                    : cloud->userSingleIslandScore);
  });
}

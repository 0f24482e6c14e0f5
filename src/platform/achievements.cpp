/*
 * Sends an unlocked feat to the service of the running platform: the two consoles through a map
 * from feat to their own id, the phones through a store post, other platforms nothing. A store
 * post is answered later and then adds its id to the platform's array in a JSON file, which
 * StoreAchievements reads back. On Xbox One the step also sends the feats already unlocked again,
 * once for each entry into the game from the main menu.
 */
#include "platform/achievements.h"

#include <algorithm>
#include <array>

#include "app/edition.h"
#include "app/launch_options.h"
#include "core/game_state.h"
#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/runtime/room.h"
#include "frontend/game_mode.h"
#include "input/logical_input.h"
#include "platform/console_sdk.h"
#include "platform/platform_services.h"
#include "platform/ps_services.h"
#include "platform/xbox_services.h"
#include "player/feats.h"
#include "player/objPlayer.h"

namespace {

constexpr std::string_view kStoreFile = "achievements.json";
// The store's game services take this long to take a post.
constexpr int kPostFrames = 15;

// A missing file quietly gives an empty object. An unreadable one gives the same with a warning,
// and the next post that is kept writes over it.
JsonValue ReadStore() {
  if (FileExists(kStoreFile)) {
    if (const auto text = FileReadText(kStoreFile)) {
      if (JsonParseResult parsed = JsonParse(*text); parsed && parsed.value.IsObject()) return parsed.value;
    }
    LogWarning("{} cannot be read; the store's achievements start afresh", kStoreFile);
  }
  return JsonValue::MakeObject();
}

// The feats that a single-island or speed-run game grants at its start, which were never completed.
bool GrantedAtStart(int feat) {
  if (IsSingleIsland())
    return std::ranges::find(kSingleIslandStartFeats, feat) != kSingleIslandStartFeats.end();
  if (IsSpeedRun()) return std::ranges::find(kSpeedRunStartFeats, feat) != kSpeedRunStartFeats.end();
  return false;
}

struct Repost {
  // Starts true, so the first game of a run reposts even if the main menu was never seen.
  bool due = true;
};

Repost& TheRepost() {
  static Repost repost;
  return repost;
}

}  // namespace

const std::vector<std::string>& AndroidAchievementIds() {
  static const std::vector<std::string> ids = [] {
    static constexpr std::string_view kDigits =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::string prefix = EditionText("androidAchievementPrefix").value_or("");
    std::vector<std::string> made;
    if (prefix.empty()) return made;
    for (int feat = 0; feat < kFeatCount; ++feat) {
      // The feat number is written as two base-62 digits after the prefix: 0 gives AA, 26 gives
      // Aa, 61 gives A9 and 62 gives BA. Reordering the digits or the feats would change the ids.
      made.push_back(prefix + kDigits[feat / kDigits.size()] + kDigits[feat % kDigits.size()]);
    }
    return made;
  }();
  return ids;
}

void UnlockAchievement(int feat) {
  if (feat < 0 || feat >= kFeatCount) return;
  const Platform platform = GameInput().platform;
  if (platform == Platform::Ps4) {
    const auto& map = Ps4AchievementMap();
    if (const auto found = map.find(feat); found != map.end())
      ConsoleUnlockTrophy(GameInput().gamepadIndex, found->second);
    return;
  }
  if (platform == Platform::XboxOne) {
    const auto& map = XboxOneAchievementMap();
    if (const auto found = map.find(feat); found != map.end())
      ConsoleSetAchievementProgress(TheXbox().xboxOneUserId, found->second, 100);
    return;
  }
  // Both consoles have returned by now, so this gate concerns the phone stores.
  if (TheGameEntry().cheatsEnabled) return;
  if (platform == Platform::Ios) {
    StorePostAchievement("ios", "feat" + std::to_string(feat), 100);
  } else if (platform == Platform::Android) {
    const auto& ids = AndroidAchievementIds();
    // Without a prefix in the edition the id list is empty, and nothing is posted.
    if (feat < static_cast<int>(ids.size())) StorePostAchievement("android", ids[feat], 100);
  }
}

void StorePostAchievement(std::string_view platform, std::string_view id, double percent) {
  // The views are copied into strings because the answer runs after the caller's text may be gone.
  ServiceAnswerLater(kPostFrames, [platform = std::string(platform), id = std::string(id), percent] {
    if (ServiceFailing(service::kStoreAchievements) || percent < 100) return;
    // Reading at answer time lets several posts in flight each add to what the previous one wrote,
    // instead of overwriting it with an older copy.
    JsonValue store = ReadStore();
    JsonValue* list = store.Find(platform);
    if (!list || !list->IsArray()) list = &store.Set(platform, JsonValue::MakeArray());
    for (const JsonValue& held : list->Items()) {
      // An id already held ends the post without a write, so reposting is harmless to the list.
      if (held.IsString() && held.AsString() == id) return;
    }
    list->Push(id);
    if (const IoStatus written = FileWriteText(kStoreFile, JsonWrite(store, 1)); !written)
      LogWarning("The store's achievements could not be kept: {}", written.error);
  });
}

std::vector<std::string> StoreAchievements(std::string_view platform) {
  std::vector<std::string> ids;
  const JsonValue store = ReadStore();
  if (const JsonValue* list = store.Find(platform); list && list->IsArray()) {
    for (const JsonValue& id : list->Items()) {
      if (id.IsString()) ids.push_back(id.AsString());
    }
  }
  return ids;
}

void AchievementsStep() {
  if (GameInput().platform != Platform::XboxOne) return;
  Repost& repost = TheRepost();
  const std::string_view room = CurrentRoomName();
  if (room == "rmMainMenu") {
    repost.due = true;
    return;
  }
  // The repost stays due until the game room has a local player, then is spent until the main menu
  // arms it again.
  if (!repost.due || room != "rmGame" || !LocalPlayer()) return;
  repost.due = false;
  const FeatTable& table = Feats();
  for (int feat = 0; feat < kFeatCount; ++feat) {
    // Feats granted at the start count as unlocked in the table but were not earned, so they are
    // left out.
    if (table.unlocked[feat] && !GrantedAtStart(feat)) UnlockAchievement(feat);
  }
}

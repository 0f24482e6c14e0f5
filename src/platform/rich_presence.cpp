/*
 * Keeps a record of what the player is doing and writes it to a JSON file that stands for the chat
 * service's display. RichPresenceStartUp queues a delayed answer that either enables the record or
 * stores an error; until it is enabled, RichPresenceUpdate does nothing. Each later update fills
 * the record from the room and the local player, then passes it to Send, which overwrites the
 * file.
 */
#include "platform/rich_presence.h"

#include <cmath>
#include <sstream>
#include <vector>

#include "app/edition.h"
#include "core/game_time.h"
#include "core/localization.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "frontend/game_mode.h"
#include "input/logical_input.h"
#include "platform/platform_services.h"
#include "player/objPlayer.h"
#include "ui/number_text.h"

namespace {

constexpr std::string_view kClientFile = "presence.json";
// The client's start takes this long, as its handshake with the chat service would.
constexpr int kStartFrames = 10;

// `starting` is true only while the delayed answer is awaited, which is how that answer knows it
// is still wanted.
struct Client {
  bool starting = false;
  bool started = false;
  std::string applicationId;
  int updates = 0;
};

Client& TheClient() {
  static Client client;
  return client;
}

bool DesktopWithClient() {
  const Platform platform = GameInput().platform;
  return platform == Platform::Windows || platform == Platform::MacOs;
}

// The pictures that the chat service's listing holds, an edition setting: keys parted by commas.
std::vector<std::string> ImageKeys() {
  std::vector<std::string> keys;
  std::stringstream listed(EditionText("presenceImages").value_or(""));
  for (std::string key; std::getline(listed, key, ',');) {
    // Empty pieces are dropped, so "a,,b" gives two keys. Spaces are not trimmed and would become
    // part of a key.
    if (!key.empty()) keys.push_back(key);
  }
  return keys;
}

// Sends the record as it stands: the client keeps it, as the chat service shows it.
void Send() {
  Client& client = TheClient();
  const RichPresence& record = TheRichPresence();
  // Counted before the write, so the number in the file includes this update, and a failed write
  // counts as well.
  ++client.updates;
  JsonValue shown = JsonValue::MakeObject();
  shown.Set("applicationId", client.applicationId);
  shown.Set("details", record.detail);
  shown.Set("state", record.state);
  shown.Set("largeImage", record.image);
  shown.Set("startTime", record.time);
  shown.Set("updates", static_cast<double>(client.updates));
  if (const IoStatus written = FileWriteText(kClientFile, JsonWrite(shown)); !written)
    LogWarning("The rich presence could not be kept: {}", written.error);
}

std::string Counts(const objPlayer& player) {
  return Format("{} · {} {} · {} {}", GetGamemodeName(TheGame().gameMode), Localize("uiLevel"), player.level,
                StringNumSeperator(std::floor(player.coins), ",", 3), Localize("uiPresenceCoins"));
}

std::string Place() {
  // The void is tested before the room name, so a void zone is named as such even inside "rmGame".
  if (IsVoidZone()) return Format("{} {}", Localize("uiPresenceVoid"), TheGame().gameModifier);
  if (CurrentRoomName() == "rmGame") return Localize("uiPresenceIsland");
  return Localize("uiPresenceAway");
}

}  // namespace

RichPresence& TheRichPresence() {
  static RichPresence record;
  return record;
}
TILLWICK_GLOBALS(RichPresence, TheRichPresence());

void RichPresenceStartUp() {
  RichPresence& record = TheRichPresence();
  // Cleared before the platform test, so a platform without the client is left with a fresh
  // record.
  record = RichPresence{};
  if (!DesktopWithClient()) return;
  record.state = "Starting up!";
  if (const std::vector<std::string> keys = ImageKeys(); !keys.empty()) {
    // The draw is cut to a whole number, and the remainder keeps it a valid index even if the
    // upper bound itself is drawn: with 3 keys, 2.9 gives 2 and 3.0 wraps to 0.
    record.image =
        keys[static_cast<std::size_t>(CosmeticRange(0, static_cast<double>(keys.size()))) % keys.size()];
  }
  Client& client = TheClient();
  client = Client{.starting = true, .applicationId = EditionText("presenceApplicationId").value_or("")};
  ServiceAnswerLater(kStartFrames, [] {
    Client& started = TheClient();
    // RichPresenceReset may have replaced the client while the answer was on its way; the start is
    // then dropped.
    if (!started.starting) return;
    started.starting = false;
    RichPresence& shown = TheRichPresence();
    // The fault is looked up when the answer arrives, so one set during the waiting frames still
    // counts. With both causes present, the missing id is the one reported.
    if (ServiceFailing(service::kPresence) || started.applicationId.empty()) {
      shown.error = started.applicationId.empty() ? "no application id" : "the chat service is not running";
      LogWarning("The rich presence did not start: {}", shown.error);
      return;
    }
    started.started = true;
    shown.enabled = true;
    Send();
  });
}

void RichPresenceUpdate() {
  RichPresence& record = TheRichPresence();
  if (!record.enabled) return;
  // The clock of a game starts at its first update and stops at the title.
  if (const objPlayer* player = LocalPlayer()) {
    // Zero means that no clock is running, so later updates keep the first timestamp until the
    // player is gone.
    if (record.time == 0) record.time = static_cast<double>(UnixTimestamp());
    record.detail = Place();
    record.state = Counts(*player);
  } else {
    record.time = 0;
    record.detail = CurrentRoomName() == "rmMainMenu" ? Localize("uiPresenceMenu") : "";
    record.state = "";
  }
  Send();
}

// Reads the file back, not the record, so it gives what was last written, even after
// RichPresenceReset. Numbers lose their fraction; a missing file, unreadable content or an unknown
// field gives empty text.
std::string RichPresenceShown(std::string_view field) {
  if (!FileExists(kClientFile)) return "";
  const auto text = FileReadText(kClientFile);
  if (!text) return "";
  const JsonParseResult parsed = JsonParse(*text);
  if (!parsed || !parsed.value.IsObject()) return "";
  const JsonValue* value = parsed.value.Find(field);
  if (!value) return "";
  if (value->IsString()) return value->AsString();
  if (value->IsNumber()) return Format("{}", static_cast<std::int64_t>(value->AsNumber()));
  return "";
}

// Counts from the last start-up or reset, since both replace the client.
int RichPresenceUpdates() { return TheClient().updates; }

void RichPresenceReset() {
  TheRichPresence() = RichPresence{};
  TheClient() = Client{};
}

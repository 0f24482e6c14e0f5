#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/reflection.h"

// The desktop editions (Windows and macOS) tell the player's friends on the desktop chat service what
// the player is doing: a detail line, a status line, a picture and the time the game began. The chat
// service's client is served by this program itself: it starts a few frames after it is asked, keeps
// what it was last sent in "presence.json" in the data folder, and refuses to start while the service
// "presence" is failing (services.json). It reaches no outside service.

// What the game last set, and whether the client took it: `enabled` once the client has started,
// `error` why it did not.
struct RichPresence {
  bool enabled = false;
  std::string error;
  std::string state;
  std::string image;
  std::string detail;
  // Seconds since 1970 at which the game on show began; 0 outside a game.
  double time = 0;
  TILLWICK_FIELDS(RichPresence, NoFields, enabled, error, state, image, detail, time)
};
RichPresence& TheRichPresence();

// Start-up: the record, and on Windows and macOS the client, which answers a few frames later.
void RichPresenceStartUp();
// The world controller's periodic update: the lines and picture from the room, the mode and the
// player's counts, sent to the client. Nothing unless the client has started.
void RichPresenceUpdate();
// The frames between two updates, and before the first after the world controller is made.
inline constexpr int kRichPresenceFirstFrames = 60;
inline constexpr int kRichPresenceEveryFrames = 30 * 60;

// What the client holds as the chat service shows it: "details", "state", "largeImage", "startTime"
// (as text), "applicationId"; empty when nothing is held. And how many updates it has taken.
std::string RichPresenceShown(std::string_view field);
int RichPresenceUpdates();
// Forgets the record and the client (tests).
void RichPresenceReset();

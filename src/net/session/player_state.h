#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

class objPlayer;
class NetBuffer;

// The state of a player that each peer sends of its own player every step and shows of the other one
// on its avatar: message 0 in full, message 35 in its short form (sender, movement and place only).
// One description serves writer and reader, so both ends keep the same byte layout.

inline constexpr std::uint8_t kMessagePlayerState = 0;
inline constexpr std::uint8_t kMessagePlayerStateShort = 35;

// The host's time of day, at the end of a full state sent by the host.
struct SyncedDayTime {
  int lightState = 0;
  int timer = 0;
  bool timeChanged = false;
  bool resourceSpawn = false;
};

struct PlayerState {
  std::int32_t sender = 0;
  int h = 0;
  int v = 0;
  double x = 0;
  double y = 0;
  // The full form from here on.
  std::string name;
  // Fairy aura, lucky or venomous, wise, glittery, greedy, enraged or dragon heart, thunder bound.
  std::array<bool, 7> glows{};
  int toolSelected = -4;
  int toolSelectedOtherItem = -4;
  bool otherItemRotate = false;
  double otherItemOffset = 0;
  double otherItemXOffset = 0;
  double weaponXScale = 0;
  double weaponYScale = 0;
  double weaponRot = 0;
  bool laser = false;
  bool laserStormRod = false;
  double laserX = 0;
  double laserY = 0;
  // Ends of beams 1 to 3, x then y.
  std::array<double, 6> laserEnds{};
  double buffRot = 0;
  std::int32_t buffColor = 16777215;
  double buffAlpha = 0.35;
  int facing = 1;
  int toolSwing = 0;
  int dodgeY = 0;
  double floatY = 0;
  double xscale = 1;
  double yscale = 1;
  double angle = 0;
  double freeze = 0;
  bool rainbowBody = false;
  bool fireHead = false;
  bool visible = true;
  // Idle and walk of body, hat, backpack and wings; -4 none.
  std::array<int, 8> sprites{-4, -4, -4, -4, -4, -4, -4, -4};
  std::optional<SyncedDayTime> dayTime;
};

// The longest display name a message carries, in bytes; a longer one is cut at a character boundary.
inline constexpr std::size_t kPlayerNameBytes = 64;

// Appends the body of message 0 (full) or 35 to `out`; the day time only in a full form that has one.
void WritePlayerState(NetBuffer& out, const PlayerState& state, bool full);
// Reads a body written by WritePlayerState. `withDayTime`: the body comes from the host and ends with
// its time of day. None when the body is short, over-long, or holds a value that cannot be shown (a
// number that is not finite or far out of the world, a sprite or item that does not exist): a bad
// message is dropped whole.
std::optional<PlayerState> ReadPlayerState(std::span<const std::uint8_t> body, bool full, bool withDayTime);

// What the local player shows of itself, for its next message; the caller adds sender and name.
PlayerState PlayerStateOf(const objPlayer& player);

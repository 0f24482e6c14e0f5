#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "engine/runtime/ref.h"

class Instance;
class objClientPlayer;
struct PlayerState;

// The session's side of the other player's avatar: what it knows of the members and where it keeps
// their avatars. The session manager owns both lists.
struct AvatarRoster {
  std::vector<Ref<Instance>>& avatars;
  const std::vector<std::int32_t>& members;
  // This machine owns the relay room: it is the host, and only the host makes avatars from messages.
  bool roomOwner = false;
};

// The first listed avatar of a relay id that still exists, or null.
objClientPlayer* FindAvatar(const AvatarRoster& roster, std::int32_t connectId);

// Applies the body of a player-state message (0 full, 35 short) to the avatar of its sender; the host
// makes the avatar at a listed member's first full state. A full state from the host also sets the
// day's phase. A message that does not read whole is dropped, and so is one whose sender is not who
// sent it: on the host the body must name `relaySender`, on a client another member than `ownId`.
// Nothing is taken while this machine shows the skill grid or the feats. True when it was taken.
bool syncOtherPlayerInfo(std::span<const std::uint8_t> body, bool full, AvatarRoster roster,
                         std::int32_t relaySender, std::int32_t ownId);

// The client's avatars after a rebuild: one for every member but itself, at its own player's place.
void CreateMemberAvatars(AvatarRoster roster, std::int32_t ownId, double x, double y);

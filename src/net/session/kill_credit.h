#pragma once

#include <cstdint>
#include <optional>

// Who earns the experience and spawns the drops of a networked instance that is being destroyed. The
// session manager marks the receiver just before it destroys an instance on a peer's behalf; experience
// and drops then reach only the player who made the kill. Offline nobody is marked and everything is
// allowed.

// The network ids of networked instances. The host's and single player's counter starts at 1000 with the
// program and only grows; a client's instances of its own are numbered in a range of their own, which
// restarts with every session.
std::uint32_t createZOZavUUID();
void resetZOZavUUIDIndexer();

// The relay id of the player who earns the experience of the kill being processed; none: the host.
std::optional<std::int32_t> GainXpTarget();
void SetGainXpTarget(std::optional<std::int32_t> relayId);

// The one instance whose drops this machine may spawn, and the player they belong to.
struct DropRecord {
  std::uint32_t instanceUuid = 0;
  std::int32_t playerId = 0;
};
std::optional<DropRecord> DropItemRecord();
void SetDropItemRecord(std::optional<DropRecord> record);

// Whether experience earned by a networked instance may be gained here; a refusal clears the mark.
bool TakeXpPermission();
// Whether this machine may spawn the drops of the networked instance with the given id.
bool isCanDropItem(std::uint32_t instanceUuid);

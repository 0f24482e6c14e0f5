#include "net/session/kill_credit.h"

#include "net/session/roles.h"

namespace {

constexpr std::uint32_t kFirstUuid = 1000;
// What a client makes itself (its own builds) is numbered from here, so that it never names one of
// the host's instances.
constexpr std::uint32_t kFirstClientUuid = 0x80000000u + kFirstUuid;

struct KillCreditState {
  std::uint32_t uuidIndexer = kFirstUuid;
  std::uint32_t clientIndexer = kFirstClientUuid;
  std::optional<std::int32_t> xpTarget;
  std::optional<DropRecord> dropRecord;
};

KillCreditState& State() {
  static KillCreditState state;
  return state;
}

}  // namespace

std::uint32_t createZOZavUUID() { return isClient() ? ++State().clientIndexer : ++State().uuidIndexer; }

// The host's own counter runs on through every session: its world was numbered before it began to
// host, and a restart at 1000 would hand those numbers out a second time.
void resetZOZavUUIDIndexer() { State().clientIndexer = kFirstClientUuid; }

std::optional<std::int32_t> GainXpTarget() { return State().xpTarget; }
void SetGainXpTarget(std::optional<std::int32_t> relayId) { State().xpTarget = relayId; }
std::optional<DropRecord> DropItemRecord() { return State().dropRecord; }
void SetDropItemRecord(std::optional<DropRecord> record) { State().dropRecord = record; }

bool TakeXpPermission() {
  if (isNotConnect()) return true;
  const std::optional<std::int32_t> target = State().xpTarget;
  const bool allowed = isHost() ? !target : (target && *target == OwnRelayId());
  if (!allowed) State().xpTarget.reset();
  return allowed;
}

bool isCanDropItem(std::uint32_t instanceUuid) {
  if (isNotConnect()) return true;
  const std::optional<DropRecord>& record = State().dropRecord;
  return record && record->instanceUuid == instanceUuid && record->playerId == OwnRelayId();
}

/*
 * Builds the table of message kinds at compile time, answers lookups in it and starts messages
 * with their envelope. A raw kind byte goes through IsKnownKind before it indexes the table, so
 * numbers out of range or without an entry get the same answer.
 */
#include "net/session/net_messages.h"

namespace {

// Entries start with Sender::None, so a kind without a set line below counts as unknown. A new
// kind needs its line here and a kNetKindCount above its number; an index past the end would stop
// compilation.
constexpr std::array<NetKindInfo, kNetKindCount> kKinds = [] {
  std::array<NetKindInfo, kNetKindCount> kinds{};
  const auto set = [&kinds](NetKind kind, Sender sender, int queue) {
    kinds[static_cast<std::size_t>(kind)] = {sender, queue};
  };
  set(NetKind::PlayerFull, Sender::Either, kQueuePlay);
  set(NetKind::EnemyState, Sender::Host, kQueueEnemies);
  set(NetKind::ClientHit, Sender::Client, kQueuePlay);
  set(NetKind::HostHit, Sender::Host, kQueuePlay);
  set(NetKind::Destroyed, Sender::Host, kQueueReliable);
  set(NetKind::CreateShort, Sender::Either, kQueueReliable);
  set(NetKind::CreateRecord, Sender::Either, kQueueReliable);
  set(NetKind::ChestClosed, Sender::Either, kQueueReliable);
  set(NetKind::ChestOpened, Sender::Either, kQueueReliable);
  set(NetKind::ChestPlace, Sender::Client, kQueueReliable);
  set(NetKind::ChestRemove, Sender::Client, kQueueReliable);
  set(NetKind::LandTerrain, Sender::Host, kQueueReliable);
  set(NetKind::LandRequest, Sender::Client, kQueueReliable);
  set(NetKind::Landfill, Sender::Either, kQueueReliable);
  set(NetKind::NpcState, Sender::Either, kQueueReliable);
  set(NetKind::NpcEvent, Sender::Either, kQueueReliable);
  set(NetKind::Invite, Sender::Either, kQueueReliable);
  set(NetKind::InviteAnswer, Sender::Either, kQueueReliable);
  set(NetKind::HostRoom, Sender::Host, kQueueReliable);
  set(NetKind::Entrance, Sender::Client, kQueueReliable);
  set(NetKind::AllDead, Sender::Host, kQueueReliable);
  set(NetKind::ClientBack, Sender::Client, kQueueReliable);
  set(NetKind::Permissions, Sender::Host, kQueueReliable);
  set(NetKind::ForceLeave, Sender::Host, kQueueReliable);
  set(NetKind::Projectile, Sender::Either, kQueuePlay);
  set(NetKind::Skeleton, Sender::Client, kQueueReliable);
  set(NetKind::TeamChat, Sender::Either, kQueueReliable);
  set(NetKind::Skills, Sender::Host, kQueueReliable);
  set(NetKind::Feats, Sender::Host, kQueueReliable);
  set(NetKind::CreatureRemoved, Sender::Client, kQueueReliable);
  set(NetKind::Mirror, Sender::Host, kQueueReliable);
  set(NetKind::Minecart, Sender::Host, kQueueReliable);
  set(NetKind::PlayerShort, Sender::Either, kQueuePlay);
  set(NetKind::DungeonObject, Sender::Host, kQueueReliable);
  return kinds;
}();

// Returned by reference for unknown kinds, so it needs static lifetime like the table.
constexpr NetKindInfo kUnknown{};

}  // namespace

// The range test must come first, as it guards the array access; 14 passes it but has no sender,
// while 40 fails it.
bool IsKnownKind(std::uint8_t kind) { return kind < kNetKindCount && kKinds[kind].sentBy != Sender::None; }

const NetKindInfo& MessageKindInfo(NetKind kind) {
  const auto index = static_cast<std::uint8_t>(kind);
  return IsKnownKind(index) ? kKinds[index] : kUnknown;
}

// Writes six bytes, to which the caller appends the body. For target 0, class Game and kind 4 they
// are 00 00 00 00 01 04.
NetMessage BeginMessage(std::int32_t target, MessageClass messageClass, std::uint8_t kind) {
  NetMessage message;
  message.reserve(64);
  MessageWriter writer(message);
  writer(target);
  // The writer takes its width from the argument's type, so this cast fixes the class at one byte.
  writer(static_cast<std::uint8_t>(messageClass));
  writer(kind);
  return message;
}

#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "net/session/net_codec.h"

// Enemy movement: the host writes as many messages as the enemies need, each within the unreliable
// limit; the client moves its copies.
std::vector<NetMessage> EnemyStateMessages();
void recvNPCInfoHandle(std::span<const std::uint8_t> body);

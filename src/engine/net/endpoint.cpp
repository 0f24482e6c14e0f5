/*
 * Converts numeric addresses between text and the fixed array of NetEndpoint, and classifies and
 * hashes them. An IPv4 address uses the first four bytes and leaves the rest zero, which the
 * whole-array comparison needs; the `v6` flag tells how many bytes matter.
 */
#include "engine/net/endpoint.h"

#include <arpa/inet.h>

#include <algorithm>
#include <cstring>

#include "engine/base/format.h"

std::optional<NetEndpoint> NetEndpoint::Parse(std::string_view host, int port) {
  if (port < 0 || port > 65535 || host.empty() || host.size() > 64) return std::nullopt;
  // inet_pton needs a terminated string, which a view does not promise.
  const std::string text(host);
  NetEndpoint endpoint;
  endpoint.port = static_cast<std::uint16_t>(port);
  if (inet_pton(AF_INET, text.c_str(), endpoint.address.data()) == 1) return endpoint;
  // A successful IPv6 parse fills all 16 bytes.
  endpoint.v6 = true;
  if (inet_pton(AF_INET6, text.c_str(), endpoint.address.data()) == 1) return endpoint;
  return std::nullopt;
}

std::string NetEndpoint::HostText() const {
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(v6 ? AF_INET6 : AF_INET, address.data(), text, sizeof text);
  return text;
}

std::string NetEndpoint::Text() const {
  return v6 ? Format("[{}]:{}", HostText(), port) : Format("{}:{}", HostText(), port);
}

bool NetEndpoint::IsAny() const {
  const std::size_t length = v6 ? 16 : 4;
  return std::all_of(address.begin(), address.begin() + length, [](std::uint8_t byte) { return byte == 0; });
}

bool NetEndpoint::IsLoopback() const {
  // The whole 127.x.x.x block is loopback, not just 127.0.0.1.
  if (!v6) return address[0] == 127;
  static constexpr std::array<std::uint8_t, 16> kLoopback = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
  return address == kLoopback;
}

std::size_t NetEndpointHash::operator()(const NetEndpoint& endpoint) const {
  // FNV-1a over the bytes that matter; the relay keeps thousands of these in one map.
  std::uint64_t hash = 1469598103934665603ull;
  auto mix = [&](std::uint8_t byte) { hash = (hash ^ byte) * 1099511628211ull; };
  for (std::size_t i = 0; i < (endpoint.v6 ? 16u : 4u); ++i) mix(endpoint.address[i]);
  mix(static_cast<std::uint8_t>(endpoint.port));
  mix(static_cast<std::uint8_t>(endpoint.port >> 8));
  // Mixing in the family matches the comparison, where equal bytes of different families differ.
  mix(endpoint.v6);
  return static_cast<std::size_t>(hash);
}

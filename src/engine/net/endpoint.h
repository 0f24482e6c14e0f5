#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// A numeric IPv4 or IPv6 address and a port: where a datagram came from or goes to. It is compared and
// hashed without text, since the relay looks one up for every datagram it receives.
struct NetEndpoint {
  std::array<std::uint8_t, 16> address{};
  std::uint16_t port = 0;
  bool v6 = false;

  // A numeric address text such as "127.0.0.1" or "::1"; host names are not looked up.
  static std::optional<NetEndpoint> Parse(std::string_view host, int port);

  std::string HostText() const;
  // "127.0.0.1:7777" or "[::1]:7777".
  std::string Text() const;
  // True for 0.0.0.0 and ::, which stand for every local address.
  bool IsAny() const;
  bool IsLoopback() const;

  friend bool operator==(const NetEndpoint&, const NetEndpoint&) = default;
};

struct NetEndpointHash {
  std::size_t operator()(const NetEndpoint& endpoint) const;
};

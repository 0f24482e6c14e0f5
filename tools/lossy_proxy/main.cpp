// tillwick-lossy-proxy: a UDP proxy for tests, on loopback only. Every datagram between the game and
// the relay passes it; it loses a share of them and holds back the rest for a while, in both
// directions, so that two players can be tried over a poor network on one machine. Each game that
// speaks to it gets a socket of its own towards the relay, so the relay still tells the players apart.
// It stops by itself after its time, or at SIGTERM.

#include <CLI/CLI.hpp>
#include <array>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <deque>
#include <memory>
#include <random>
#include <vector>

#include "engine/net/udp_socket.h"

namespace {

volatile std::sig_atomic_t stopping = 0;
void Stop(int) { stopping = 1; }

using Clock = std::chrono::steady_clock;

struct Held {
  Clock::time_point due;
  std::vector<std::uint8_t> bytes;
  UdpSocket* from = nullptr;
  NetEndpoint to;
};

// One game talking to the relay through the proxy.
struct Peer {
  NetEndpoint game;
  std::unique_ptr<UdpSocket> upstream;
};

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"A UDP proxy on loopback that loses and delays datagrams, for tests."};
  int port = 0;
  int relayPort = 0;
  double loss = 0.1;
  int delayMs = 100;
  int seconds = 900;
  unsigned seed = 1;
  app.add_option("--port", port, "loopback UDP port the games send to")
      ->required()
      ->check(CLI::Range(1, 65535));
  app.add_option("--relay-port", relayPort, "the relay's UDP port on loopback")
      ->required()
      ->check(CLI::Range(1, 65535));
  app.add_option("--loss", loss, "share of datagrams lost, each way")->check(CLI::Range(0.0, 1.0));
  app.add_option("--delay", delayMs, "milliseconds each datagram is held")->check(CLI::Range(0, 10000));
  app.add_option("--seconds", seconds, "how long it runs before it stops")->check(CLI::Range(1, 86400));
  app.add_option("--seed", seed, "seed of the losses");
  CLI11_PARSE(app, argc, argv);

  std::string error;
  std::optional<UdpSocket> listening = UdpSocket::Open("127.0.0.1", port, &error);
  if (!listening) {
    std::fprintf(stderr, "cannot listen on 127.0.0.1:%d: %s\n", port, error.c_str());
    return 1;
  }
  const NetEndpoint relay = *NetEndpoint::Parse("127.0.0.1", relayPort);
  std::signal(SIGTERM, Stop);
  std::signal(SIGINT, Stop);

  std::mt19937 dice(seed);
  std::uniform_real_distribution<double> roll(0, 1);
  std::vector<Peer> peers;
  std::deque<Held> held;
  std::array<std::uint8_t, 65536> buffer{};
  long passed = 0;
  long lost = 0;
  const auto end = Clock::now() + std::chrono::seconds(seconds);
  const auto delay = std::chrono::milliseconds(delayMs);

  const auto take = [&](UdpSocket& socket, auto&& destination) {
    while (auto datagram = socket.Receive(buffer)) {
      if (roll(dice) < loss) {
        ++lost;
        continue;
      }
      const std::optional<std::pair<UdpSocket*, NetEndpoint>> out = destination(datagram->from);
      if (!out) continue;
      held.push_back({Clock::now() + delay,
                      std::vector<std::uint8_t>(buffer.begin(), buffer.begin() + datagram->size), out->first,
                      out->second});
    }
  };

  while (!stopping && Clock::now() < end) {
    listening->Wait(2);
    // From a game: on to the relay through that game's own socket, made when it first speaks.
    take(*listening, [&](const NetEndpoint& from) -> std::optional<std::pair<UdpSocket*, NetEndpoint>> {
      for (Peer& peer : peers)
        if (peer.game == from) return std::pair{peer.upstream.get(), relay};
      if (peers.size() >= 64) return std::nullopt;
      std::optional<UdpSocket> upstream = UdpSocket::OpenFor(relay);
      if (!upstream) return std::nullopt;
      peers.push_back({from, std::make_unique<UdpSocket>(std::move(*upstream))});
      return std::pair{peers.back().upstream.get(), relay};
    });
    // From the relay: back to the game whose socket it reached.
    for (Peer& peer : peers) {
      const NetEndpoint game = peer.game;
      take(*peer.upstream, [&](const NetEndpoint&) -> std::optional<std::pair<UdpSocket*, NetEndpoint>> {
        return std::pair{&*listening, game};
      });
    }
    const auto now = Clock::now();
    while (!held.empty() && held.front().due <= now) {
      Held& next = held.front();
      next.from->SendTo(next.bytes, next.to);
      ++passed;
      held.pop_front();
    }
  }
  std::printf("passed %ld lost %ld\n", passed, lost);
  return 0;
}

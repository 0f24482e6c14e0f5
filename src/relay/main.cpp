// tillwick-relay: the server that the two players of a co-op game meet at.

#include <httplib.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>

#include "engine/base/format.h"
#include "engine/net/tcp_socket.h"
#include "relay/relay_key.h"
#include "relay/relay_server.h"

namespace {

std::atomic<bool> stopping = false;

void Stop(int) { stopping = true; }

void Say(std::string_view line) {
  const std::time_t now = std::time(nullptr);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", std::gmtime(&now));
  std::printf("%s %.*s\n", stamp, static_cast<int>(line.size()), line.data());
  std::fflush(stdout);
}

std::string ShippedEditionFile() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return (program.parent_path() / "../../assets/edition.json").lexically_normal().string();
}

}  // namespace

// NOLINTNEXTLINE(bugprone-exception-escape): one that gets here is a defect; terminate names it
int main(int argc, char** argv) {
  CLI::App app{"The relay that the two players of a Tillwick co-op game meet at."};
  RelayServer::Options options;
  std::string key;
  app.add_option("--bind", options.bind, "numeric address to listen on (0.0.0.0 for every one)")
      ->capture_default_str();
  app.add_option("--port", options.port, "UDP port of the game link")
      ->capture_default_str()
      ->check(CLI::Range(1, 65535));
  app.add_option("--http-port", options.httpPort, "HTTP port of the room list")
      ->capture_default_str()
      ->check(CLI::Range(1, 65535));
  app.add_option("--key", key, "six-digit key the game must give (or TILLWICK_RELAY_KEY)");
  CLI11_PARSE(app, argc, argv);

  const std::optional<NetEndpoint> address = NetEndpoint::Parse(options.bind, options.port);
  if (!address) {
    std::fprintf(stderr, "tillwick-relay: \"%s\" is not a numeric address\n", options.bind.c_str());
    return 2;
  }
  const RelayKeyChoice choice =
      ChooseRelayKey(key, std::getenv("TILLWICK_RELAY_KEY"), address->IsLoopback(), ShippedEditionFile());
  if (!choice.key) {
    std::fprintf(stderr, "tillwick-relay: %s\n", choice.error.c_str());
    return 2;
  }
  options.key = *choice.key;

  // From here on a signal stops the relay cleanly, however early it comes.
  struct sigaction action {};
  action.sa_handler = Stop;
  sigaction(SIGINT, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  std::signal(SIGPIPE, SIG_IGN);

  RelayServer relay(options, Say);
  std::string error;
  if (!relay.Open(&error)) {
    std::fprintf(stderr, "tillwick-relay: %s\n", error.c_str());
    return 1;
  }
  // httplib says only that binding failed; a listener of our own says why.
  if (!TcpListener::Open(options.bind, options.httpPort, &error)) {
    std::fprintf(stderr, "tillwick-relay: %s\n", error.c_str());
    return 1;
  }
  httplib::Server http;
  http.set_payload_max_length(1024);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_keep_alive_max_count(10);
  // A stop waits for open keep-alive connections; keep that wait short.
  http.set_keep_alive_timeout(1);
  http.Get("/api/servers", [&relay](const httplib::Request&, httplib::Response& response) {
    response.set_header("Cache-Control", "no-store");
    response.set_content(relay.RoomListJson(), "application/json");
  });
  if (!http.bind_to_port(options.bind, options.httpPort)) {
    std::fprintf(stderr, "tillwick-relay: cannot bind %s for HTTP\n",
                 NetEndpoint::Parse(options.bind, options.httpPort)->Text().c_str());
    return 1;
  }
  std::atomic<bool> listenEnded = false;
  std::thread server([&http, &listenEnded] {
    http.listen_after_bind();
    listenEnded = true;
  });
  // A stop reaches only a server that has begun to listen; without this wait a signal that came at
  // once would leave the HTTP side running and the relay hanging on its way out.
  while (!http.is_running() && !listenEnded) std::this_thread::sleep_for(std::chrono::milliseconds(1));

  Say(Format("relay listening on {} (UDP) and {} (HTTP)", relay.Local().Text(),
             NetEndpoint::Parse(options.bind, options.httpPort)->Text()));
  while (!stopping) relay.Poll(10);
  Say("relay stopping");
  relay.Close();
  http.stop();
  server.join();
  Say("relay stopped");
  return 0;
}

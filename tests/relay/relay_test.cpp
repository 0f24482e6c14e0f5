// The relay program on loopback ports of its own, with the game's relay client on the other end.

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/net/http.h"
#include "engine/net/tcp_socket.h"
#include "engine/net/udp_socket.h"
#include "net/transport/relay_system.h"
#include "net/transport/relay_transport.h"
#include "relay/relay_key.h"
#include "relay/relay_server.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Bytes = std::vector<std::uint8_t>;
// Both the relay program and the players are given this key, and the tests also search the relay's
// output to see that it never appears there.
constexpr const char* kKey = "424242";

// A program started with its standard output and error read back through a pipe.
class Program {
 public:
  // The child's output and error both go into the one pipe, so Output shows them in the order they
  // were written.
  explicit Program(std::vector<std::string> arguments) {
    int pipe[2];
    // Close-on-exec keeps the raw pipe ends out of the started program. The copies dup2 makes on 1
    // and 2 do not carry the flag and stay open.
    EXPECT_EQ(pipe2(pipe, O_CLOEXEC), 0);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(pipe[1], 1);
      dup2(pipe[1], 2);
      std::vector<char*> argv;
      for (std::string& argument : arguments) argv.push_back(argument.data());
      // execv needs a null pointer at the end of the argument list.
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      // Reached only if execv failed. _exit leaves without running the test process's exit
      // handlers a second time in the child, and 127 then shows up in Wait.
      _exit(127);
    }
    // With the parent's writing end closed, the pipe can reach its end once the child is gone.
    close(pipe[1]);
    output_ = pipe[0];
    // Without this, reading from a running program that has nothing to say would block the test.
    fcntl(output_, F_SETFL, O_NONBLOCK);
  }
  ~Program() {
    // A program still running at the end of a test is killed and then waited for, so no process is
    // left behind, even after a failed assertion.
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(output_);
  }

  const std::string& Output() {
    char chunk[4096];
    // Stops at 0, the end of the pipe, and at -1, which is what a pipe with nothing waiting gives.
    // What was read is added to the text of earlier calls.
    for (ssize_t n; (n = read(output_, chunk, sizeof chunk)) > 0;)
      text_.append(chunk, static_cast<std::size_t>(n));
    return text_;
  }
  // Searches all output since the start, so a line that was printed before the call is found at
  // once. Each round sleeps at least a millisecond, which makes the limit a lower bound on the
  // real waiting time.
  bool WaitForOutput(std::string_view part, int milliseconds) {
    for (int i = 0; i < milliseconds; ++i) {
      if (Output().find(part) != std::string::npos) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Meant for a program that has not yet been waited for to its end, because Wait clears the pid.
  void Signal(int number) { kill(pid_, number); }
  // The exit code, or -1 when it did not end within the time.
  int Wait(int milliseconds) {
    for (int i = 0; i < milliseconds; ++i) {
      int status = 0;
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        // The process has been reaped and its number may be given to another, so the destructor
        // must not signal it.
        pid_ = -1;
        // Takes in the last lines, written between the previous read and the exit.
        Output();
        // An end by signal is told as 128 plus its number, as shells do: SIGKILL, 9, gives 137.
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return -1;
  }

 private:
  pid_t pid_ = -1;
  int output_ = -1;
  std::string text_;
};

// Port 0 lets the system choose a free port. The socket is a temporary that ends with the
// statement, which leaves the number for the relay program to bind.
int FreeUdpPort() { return UdpSocket::Open("127.0.0.1", 0)->Local().port; }
int FreeTcpPort() { return TcpListener::Open("127.0.0.1", 0)->Local().port; }

struct Relay {
  Relay() : udp(FreeUdpPort()), http(FreeTcpPort()) {}
  // The players of a test go before it does: a room-list reply that comes after them, through the shared
  // HTTP client, finds no reader left to call.
  ~Relay() { relay_global().relay_current_http_callbacks.clear(); }
  std::unique_ptr<Program> Start(const std::string& key = kKey) {
    // The ports were chosen when the Relay was made, so the players can be built from the same
    // object as the program.
    auto program = std::make_unique<Program>(std::vector<std::string>{TILLWICK_RELAY_PROGRAM, "--port",
                                                                      std::to_string(udp), "--http-port",
                                                                      std::to_string(http), "--key", key});
    // Waiting for this line keeps the players from calling before the relay is up. If it does not
    // come, the output so far goes into the failure message.
    EXPECT_TRUE(program->WaitForOutput("relay listening", 5000)) << program->Output();
    return program;
  }
  int udp;
  int http;
};

// One HTTP client for all the players, as the game has one: request ids are unique within a client
// only, and every room-list reply is found in the one table of pending requests.
HttpClient& SharedHttp() {
  // Made on first use and kept until the process ends, so it outlives the players that hold a
  // reference to it.
  static HttpClient http;
  return http;
}

// A player: the game's relay client with the socket reading and ticking that the driver does, on a
// clock that the test may move ahead.
struct Player {
  // The clock and both callbacks capture this, so a Player has to stay where it was built; the
  // tests hold them as plain locals and pass references or pointers.
  Player(const Relay& relay, const std::string& key)
      : client(key, "127.0.0.1", relay.udp, relay.http, [this] { return Now(); }) {
    // The client uses the shared HTTP client through this pointer, and Pump polls the same one for
    // the replies.
    client.http = &http;
    client.on_server_data_received_callback = [this](int member, const rudp_buffer_slice& slice,
                                                     int channel) {
      const auto bytes = slice.Bytes();
      received.push_back({member, channel, Bytes(bytes.begin(), bytes.end())});
    };
    client.on_client_data_received_callback = [this](const rudp_buffer_slice& slice, int channel) {
      const auto bytes = slice.Bytes();
      // A guest hears only its host, so the sender is written as 0. The host's callback above
      // notes the member number instead.
      received.push_back({0, channel, Bytes(bytes.begin(), bytes.end())});
    };
  }

  std::uint64_t Now() const {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count()) +
           skip;
  }

  // One tick in a fixed order: waiting datagrams are handed to the connection, the early update
  // runs, HTTP replies are given to their readers, and the late update closes the tick.
  void Pump() {
    rudp_client_connection* connection = client.client_to_server_transport.client.connection.get();
    // There is no connection before the first connect, and then only the updates and the HTTP
    // replies are served.
    if (connection && connection->socket) {
      NetBuffer datagram(2048, false);
      while (auto got = connection->socket->Receive({datagram.Data(), datagram.Size()})) {
        // A datagram from any address other than the relay's is read off the socket and dropped.
        if (rudp_is_message(*connection, got->from)) {
          connection->fn_push_socket_data(rudp_buffer_slice(datagram, 0, got->size));
        }
      }
    }
    client.fn_client_early_update();
    // Poll on the shared client may bring replies that another player asked for. The table is
    // shared too, so whichever player pumps first delivers them by id.
    for (const HttpEvent& event : http.Poll()) {
      auto& pending = relay_global().relay_current_http_callbacks;
      const auto found = pending.find(event.id);
      if (found == pending.end()) continue;
      // The reader is moved out and its entry erased before it is called, so a reader that starts
      // another request can change the table freely. A failed reply or one other than 200 also
      // loses its entry, but its reader is not called.
      auto reader = std::move(found->second);
      pending.erase(found);
      if (event.status == HttpEvent::kComplete && event.code == 200) reader(event.body);
    }
    client.fn_client_late_update();
  }
  bool rudp_is_message(const rudp_client_connection& connection, const NetEndpoint& from) const {
    return client.fn_is_message_from_relay_server(&*connection.socket, from.HostText(), from.port);
  }

  struct Received {
    int sender;
    int channel;
    Bytes bytes;
  };

  HttpClient& http = SharedHttp();
  relay_transport client;
  std::uint64_t skip = 0;
  std::vector<Received> received;
};

// Pumps the players until `done` holds; false after `milliseconds`.
template <class Done>
bool PumpUntil(std::initializer_list<Player*> players, Done done, int milliseconds = 5000) {
  for (int i = 0; i < milliseconds; ++i) {
    // All players are pumped before the condition is tested, so each round gives both ends of a
    // link a turn.
    for (Player* player : players) player->Pump();
    if (done()) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

// Asks the relay itself and blocks until the answer is there. No player is pumped meanwhile.
nlohmann::json RoomList(const Relay& relay) {
  // A client of its own keeps this reply away from the players' Pump, which would find no reader
  // for it and drop it.
  HttpClient http;
  const int id = http.Get("http://127.0.0.1:" + std::to_string(relay.http) + "/api/servers");
  for (int i = 0; i < 5000; ++i) {
    for (const HttpEvent& event : http.Poll()) {
      if (event.id == id && event.status == HttpEvent::kComplete) return nlohmann::json::parse(event.body);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ADD_FAILURE() << "no room list";
  // A null value, which counts as empty; the failure added above is what tells it from a true
  // empty list.
  return {};
}

void Send(Player& player, int member, const Bytes& bytes, int channel) {
  NetBuffer buffer(bytes.size());
  buffer.Write(bytes);
  // A positive member sends as the host to that member, and 0 sends as a guest to the host.
  if (member > 0) {
    player.client.fn_server_send(member, rudp_buffer_slice(buffer), channel);
  } else {
    player.client.fn_client_send(rudp_buffer_slice(buffer), channel);
  }
}

void Authenticate(Player& player) {
  player.client.fn_connect_to_relay();
  ASSERT_TRUE(PumpUntil({&player}, [&] { return player.client.is_authenticated; }));
}

void Host(Player& host) {
  host.client.server_name = "Meadow";
  // Emptied first, so that the wait below ends only on an id given after this start, not on one
  // from an earlier room.
  host.client.server_id = "";
  host.client.fn_server_start();
  ASSERT_TRUE(PumpUntil({&host}, [&] { return host.client.server_id && !host.client.server_id->empty(); }));
}

void Join(Player& guest, Player& host) {
  const std::string room = *host.client.server_id;
  guest.client.fn_client_connect(room);
  ASSERT_TRUE(PumpUntil({&guest, &host}, [&] {
    // Waits for both sides, and for exactly one guest at the host, so this helper suits only the
    // first to join a room.
    return guest.client.server_id == room && host.client.connected_relay_clients.size() == 1;
  }));
}

}  // namespace

TEST(Relay, TwoPlayersMeetPlayAndPart) {
  Relay relay;
  auto program = relay.Start();
  Player host(relay, kKey);
  Player guest(relay, kKey);
  Authenticate(host);
  EXPECT_NE(host.client.my_connection_id, 0);
  Host(host);
  const std::string room = *host.client.server_id;
  EXPECT_THAT(room, ::testing::MatchesRegex("[A-Z][A-Z][A-Z][A-Z][A-Z]"));

  nlohmann::json list = RoomList(relay);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0]["serverId"], room);
  EXPECT_EQ(list[0]["hostId"], host.client.my_connection_id);
  EXPECT_EQ(list[0]["serverName"], "Meadow");
  EXPECT_EQ(list[0]["serverData"], "map 1");
  EXPECT_EQ(list[0]["isPublic"], true);
  EXPECT_EQ(list[0]["maxPlayers"], 4);
  EXPECT_EQ(list[0]["currentPlayers"], 1);

  Authenticate(guest);
  // The guest must find the room through its own client, whose list is filled by replies that Pump
  // delivers.
  ASSERT_TRUE(
      PumpUntil({&guest, &host}, [&] { return guest.client.fn_get_server_from_id(room) != nullptr; }));
  Join(guest, host);
  EXPECT_EQ(host.client.connected_relay_clients.begin()->first, guest.client.my_connection_id);
  EXPECT_EQ(RoomList(relay)[0]["currentPlayers"], 2);

  // Both ways, both channels; reliable ones in order and unchanged.
  for (int i = 0; i < 50; ++i) {
    // Sizes run from 1 to 4901 bytes. From i = 21, with 2101 bytes, a message no longer fits the
    // 2048 bytes Pump reads at a time, so it has to cross in pieces and be put together again.
    Send(host, 1, Bytes(1 + i * 100, static_cast<std::uint8_t>(i)), 0);
    Send(guest, 0, Bytes(1 + i * 100, static_cast<std::uint8_t>(i + 1)), 0);
  }
  ASSERT_TRUE(
      PumpUntil({&guest, &host}, [&] { return host.received.size() >= 50 && guest.received.size() >= 50; }));
  // Unreliable ones on a quiet link, where nothing crowds them out of the socket's buffer.
  Send(host, 1, Bytes(1000, 0xAB), 1);
  Send(guest, 0, Bytes(1000, 0xCD), 1);
  ASSERT_TRUE(
      PumpUntil({&guest, &host}, [&] { return host.received.size() >= 51 && guest.received.size() >= 51; }));
  int reliable = 0;
  for (const auto& got : guest.received) {
    EXPECT_EQ(got.sender, 0);
    if (got.channel == 1) {
      EXPECT_EQ(got.bytes, Bytes(1000, 0xAB));
      continue;
    }
    // The running count gives the expected size and fill: the fourth reliable message must be 301
    // bytes of 3. A lost, doubled or swapped one fails here.
    EXPECT_EQ(got.bytes, Bytes(1 + reliable * 100, static_cast<std::uint8_t>(reliable)));
    ++reliable;
  }
  EXPECT_EQ(reliable, 50);
  for (const auto& got : host.received) EXPECT_EQ(got.sender, 1) << "the member's number";

  // The guest leaves, then the host: the room goes from the list.
  std::vector<std::int32_t> left;
  relay_global().relay_on_player_left_room = [&](std::optional<std::int32_t> id) {
    left.push_back(id.value_or(-1));
  };
  // Noted before the guest disconnects, to compare with the id the host is told.
  const std::int32_t guestId = guest.client.my_connection_id;
  guest.client.fn_client_disconnect();
  ASSERT_TRUE(PumpUntil({&guest, &host}, [&] { return host.client.connected_relay_clients.empty(); }));
  EXPECT_EQ(left, std::vector<std::int32_t>{guestId});
  host.client.fn_server_stop();
  ASSERT_TRUE(PumpUntil(
      {&host}, [&] { return RoomList(relay).empty(); }, 100));
  // The callback set above refers to the local list of ids, so it must not stay in the globals
  // after this test.
  relay_reset_globals();

  program->Signal(SIGTERM);
  // SIGTERM is an orderly stop: the exit code is 0, not 128 plus the signal.
  EXPECT_EQ(program->Wait(5000), 0);
  const std::string& log = program->Output();
  EXPECT_THAT(log, HasSubstr("room " + room + " created"));
  EXPECT_THAT(log, HasSubstr("joined room " + room));
  EXPECT_THAT(log, HasSubstr("relay stopped"));
  // The log may name rooms and players, but not the key.
  EXPECT_THAT(log, Not(HasSubstr(kKey)));
}

TEST(Relay, UnknownAndFullRoomsRefuseAJoiner) {
  Relay relay;
  auto program = relay.Start();
  Player host(relay, kKey);
  Player guest(relay, kKey);
  Player third(relay, kKey);
  Authenticate(host);
  Authenticate(guest);
  Authenticate(third);
  // Six letters can match no room, since the relay's ids have five.
  guest.client.fn_client_connect("NOSUCH");
  ASSERT_TRUE(PumpUntil({&guest}, [&] { return !guest.client.is_client; }));
  Host(host);
  // Ends the refused attempt on the guest's side before it tries a real room.
  guest.client.fn_client_disconnect();
  Join(guest, host);
  // Data to a stranger's id goes nowhere.
  Send(third, 0, {1, 2, 3}, 0);
  // The condition never holds, so this simply runs 100 rounds, time enough for a misdirected
  // message to arrive. Its false result is expected and not looked at.
  PumpUntil(
      {&host, &guest, &third}, [] { return false; }, 100);
  EXPECT_TRUE(host.received.empty());

  // A room of four takes three members; the next joiner hears 8 and the room stays as it was.
  Player fourth(relay, kKey);
  Player fifth(relay, kKey);
  Authenticate(fourth);
  Authenticate(fifth);
  const std::string room = *host.client.server_id;
  third.client.fn_client_connect(room);
  fourth.client.fn_client_connect(room);
  // Join cannot serve here, as it waits for a single guest; with the first guest still in the room
  // the count must reach three.
  ASSERT_TRUE(PumpUntil({&host, &guest, &third, &fourth},
                        [&] { return host.client.connected_relay_clients.size() == 3; }));
  fifth.client.fn_client_connect(room);
  ASSERT_TRUE(PumpUntil({&host, &fifth}, [&] { return !fifth.client.is_client; }));
  EXPECT_EQ(host.client.connected_relay_clients.size(), 3u);
  // The host counts as a player, so three members make four.
  EXPECT_EQ(RoomList(relay)[0]["currentPlayers"], 4);
}

TEST(Relay, AWrongKeyEndsTheLink) {
  Relay relay;
  auto program = relay.Start();
  Player stranger(relay, "000000");
  stranger.client.fn_connect_to_relay();
  // The link itself comes up before the key is judged. Without this first wait the next one would
  // hold at once, before anything had been refused.
  ASSERT_TRUE(PumpUntil({&stranger}, [&] { return stranger.client.connected_to_relay; }));
  ASSERT_TRUE(PumpUntil({&stranger}, [&] { return !stranger.client.connected_to_relay; }));
  EXPECT_FALSE(stranger.client.is_authenticated);
  EXPECT_TRUE(program->WaitForOutput("wrong key", 1000));
  EXPECT_THAT(program->Output(), Not(HasSubstr(kKey)));
}

TEST(Relay, ALinkThatFallsSilentEndsAndItsRoomWithIt) {
  Relay relay;
  auto program = relay.Start();
  Player host(relay, kKey);
  Player guest(relay, kKey);
  Authenticate(host);
  Authenticate(guest);
  Host(host);
  Join(guest, host);
  // A caller that never gives the key is dropped early.
  auto mute = UdpSocket::Open("127.0.0.1", 0);
  Bytes opening(25, 0);
  opening[0] = 1;
  opening[5] = 81;
  // Sent once from a bare socket with no client behind it, so nothing ever follows the opening
  // message.
  mute->SendTo(opening, *NetEndpoint::Parse("127.0.0.1", relay.udp));
  // The host stops answering; the relay ends its link after ten seconds and the room with it.
  ASSERT_TRUE(PumpUntil(
      {&guest}, [&] { return !guest.client.is_client; }, 15000));
  EXPECT_TRUE(program->WaitForOutput("no key in time", 1000));
  EXPECT_THAT(program->Output(), HasSubstr("timed out"));
  EXPECT_TRUE(RoomList(relay).empty());
}

TEST(Relay, TheGameNoticesARelayThatDied) {
  Relay relay;
  auto program = relay.Start();
  Player player(relay, kKey);
  Authenticate(player);
  program->Signal(SIGKILL);
  // Also makes sure the process is gone before the player's clock is moved ahead.
  EXPECT_EQ(program->Wait(5000), 128 + SIGKILL);
  player.skip = 10'000'000;  // ten seconds of silence, without waiting them out
  ASSERT_TRUE(PumpUntil(
      {&player}, [&] { return !player.client.connected_to_relay; }, 1000));
  EXPECT_FALSE(player.client.is_authenticated);
}

TEST(Relay, StartUpFaultsAreClearLines) {
  Relay relay;
  // Holds the port for the rest of the test, so the relay started next cannot bind it.
  auto taken = UdpSocket::Open("127.0.0.1", relay.udp);
  Program busy({TILLWICK_RELAY_PROGRAM, "--port", std::to_string(relay.udp), "--http-port",
                std::to_string(relay.http), "--key", kKey});
  // A port that cannot be bound ends the program with 1; the unusable settings further down end it
  // with 2.
  EXPECT_EQ(busy.Wait(5000), 1);
  EXPECT_THAT(busy.Output(), HasSubstr("cannot bind 127.0.0.1:" + std::to_string(relay.udp) +
                                       ": the port is already in use"));

  auto takenHttp = TcpListener::Open("127.0.0.1", relay.http);
  // The UDP port is a fresh one here, so only the HTTP port can be the cause.
  Program busyHttp({TILLWICK_RELAY_PROGRAM, "--port", std::to_string(FreeUdpPort()), "--http-port",
                    std::to_string(relay.http), "--key", kKey});
  EXPECT_EQ(busyHttp.Wait(5000), 1);
  EXPECT_THAT(busyHttp.Output(), HasSubstr("already in use"));

  // A started program inherits this process's environment, so a key set there would reach the
  // cases below that give none on the command line.
  unsetenv("TILLWICK_RELAY_KEY");
  Program open({TILLWICK_RELAY_PROGRAM, "--bind", "0.0.0.0", "--port", std::to_string(FreeUdpPort())});
  EXPECT_EQ(open.Wait(5000), 2);
  EXPECT_THAT(open.Output(), HasSubstr("needs its own key"));

  // On loopback the shipped key serves, and is not written out either.
  Program shipped({TILLWICK_RELAY_PROGRAM, "--port", std::to_string(FreeUdpPort()), "--http-port",
                   std::to_string(FreeTcpPort())});
  EXPECT_TRUE(shipped.WaitForOutput("relay listening", 5000)) << shipped.Output();
  // SIGINT stops the relay as orderly as SIGTERM does, with exit code 0.
  shipped.Signal(SIGINT);
  EXPECT_EQ(shipped.Wait(5000), 0);
  EXPECT_THAT(shipped.Output(), Not(HasSubstr("305817")));

  // Six characters long, so it is the letters that are refused and not the length.
  Program badKey({TILLWICK_RELAY_PROGRAM, "--key", "12ab56"});
  EXPECT_EQ(badKey.Wait(5000), 2);
  EXPECT_THAT(badKey.Output(), HasSubstr("six decimal digits"));
}

TEST(Relay, OnLoopbackTheGameAndTheRelayFallBackToTheSameShippedKey) {
  const std::string path = TILLWICK_SOURCE_DIR "/assets/edition.json";
  std::ifstream file(path);
  const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Both sides draw on the same edition file: the game's settings are read from its text, and the
  // relay is given its path.
  const relay_system::settings game = relay_settings_from_edition(text, "", "");
  const RelayKeyChoice relay = ChooseRelayKey("", nullptr, true, path);
  ASSERT_TRUE(relay.key) << relay.error;
  EXPECT_EQ(game.ServerAuthKey, *relay.key);
  const std::optional<NetEndpoint> address = NetEndpoint::Parse(game.ServerIP, game.ServerPortUDP);
  ASSERT_TRUE(address);
  EXPECT_TRUE(address->IsLoopback());
}

TEST(Relay, ALinkEndedByAWrongKeyIsServedNoMore) {
  std::vector<std::string> log;
  // The server runs inside the test here, without sockets of the test's own, and its log lines are
  // collected for the checks. Only one link may be waiting for its key at a time, which the last
  // check depends on.
  RelayServer server({.key = kKey, .maxPendingLinks = 1},
                     [&](std::string_view line) { log.emplace_back(line); });
  const auto key = [](const char* text) {
    NetBuffer message;
    // The answer to the key request is the opcode byte followed by the key as a string.
    message.WriteU8(relay_opcode_authentication_response);
    buffer_write_string(message, text);
    return message;
  };
  const std::int32_t id = server.AddTestLink(*NetEndpoint::Parse("127.0.0.1", 1), false);
  NetBuffer wrong = key("000000");
  NetBuffer right = key(kKey);
  server.HandleMessage(id, rudp_buffer_slice(wrong), rudp_channel_reliable);
  // The right key after the wrong one comes too late: the link ended and waits to be dropped.
  server.HandleMessage(id, rudp_buffer_slice(right), rudp_channel_reliable);
  EXPECT_THAT(log, Not(::testing::Contains(HasSubstr("authenticated"))));
  // Its place among the links that have not given a key is free again.
  EXPECT_NE(server.AddTestLink(*NetEndpoint::Parse("127.0.0.1", 2), false), 0);
}

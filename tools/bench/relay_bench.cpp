// Load on one relay process over loopback: many two-player rooms, every player sending 30 reliable
// messages a second to its partner. Reports what was lost (must be nothing), the relay's peak memory
// and the time from a send to its arrival at the partner, through the relay.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/epoll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/tcp_socket.h"
#include "engine/net/udp_socket.h"
#include "net/transport/relay_transport.h"

namespace {

// The steady clock never jumps back, so differences are valid. Both players of a room live in the
// same worker, so a message's send and arrival times come from the same clock.
std::uint64_t Micros() {
  return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                        std::chrono::steady_clock::now().time_since_epoch())
                                        .count());
}

// The relay program beside this one, on ports picked now, stopped by its pid.
class RelayProcess {
 public:
  // Asking for port 0 lets the system pick free ones. The sockets are temporaries of these
  // statements, and only the numbers are kept for the relay's command line.
  RelayProcess() {
    port = UdpSocket::Open("127.0.0.1", 0)->Local().port;
    httpPort = TcpListener::Open("127.0.0.1", 0)->Local().port;
    const std::string program =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "tillwick-relay").string();
    pid = fork();
    if (pid == 0) {
      // Only the relay's standard output is silenced; its errors still reach the terminal.
      const int quiet = open("/dev/null", 1);
      dup2(quiet, 1);
      const std::string udp = std::to_string(port);
      const std::string http = std::to_string(httpPort);
      execl(program.c_str(), program.c_str(), "--port", udp.c_str(), "--http-port", http.c_str(), "--key",
            "424242", nullptr);
      // Reached only when execl fails. _exit leaves without running the exit handlers or flushing
      // the buffers copied from the parent.
      _exit(127);
    }
    // Nothing reports that the relay is listening, so it gets a fixed time to start before any
    // player connects.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
  }
  // The wait after the signal reaps the child, so no zombie stays behind and the relay is gone
  // before the next run starts its own.
  ~RelayProcess() {
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
  }
  // Peak resident memory in kB, as the system counts it.
  long PeakKilobytes() const {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
      // The number follows the six characters of the label; stol skips the blanks before it and
      // stops at the unit after it.
      if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
    }
    return -1;
  }

  // Seconds of processor time the relay has used, its own and the system's on its behalf.
  double CpuSeconds() const {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The program name in the second field is bracketed and may itself hold spaces or brackets, so
    // counting starts after the last closing bracket. Skipping the bracket and the blank lands on
    // field 3, which is why the loop starts at 3; fields 14 and 15 are the user and system ticks.
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
      if (i == 14 || i == 15) ticks += std::stol(field);
    }
    return static_cast<double>(ticks) / sysconf(_SC_CLK_TCK);
  }

  pid_t pid = -1;
  int port = 0;
  int httpPort = 0;
};

// One end of a room. Room r has its host at index 2r and its guest at 2r + 1, so room 3 is players
// 6 and 7.
struct Player {
  std::unique_ptr<relay_transport> relay;
  int partnerMember = 0;  // on the host: the member number; 0 on the guest
  // The number the next outgoing message will carry; `expected` is the one the next arrival from
  // the partner should carry.
  std::uint32_t nextSend = 0;
  std::uint32_t expected = 0;
  // When the next message is to be sent, on the clock of Micros.
  std::uint64_t due = 0;
};

// What one worker process measured.
struct Tally {
  std::uint64_t sent = 0;
  std::uint64_t disorder = 0;
  bool ready = false;
  std::vector<std::uint32_t> latencies;  // microseconds
};

// Plays `rooms` rooms against the relay for `trafficMicros` of traffic. Each worker is a process of its
// own, since the relay client is one per process, and several of them keep the players' side from
// being what is measured.
Tally PlayRooms(const RelayProcess& process, int rooms, std::uint64_t trafficMicros) {
  Tally tally;
  relay_reset_globals();
  // Sized once and never grown: the callbacks below hold references to its elements, which a
  // reallocation would leave dangling.
  std::vector<Player> players(static_cast<std::size_t>(rooms) * 2);
  const int poller = epoll_create1(0);
  // Room for slightly more than all arrivals, so that the vector does not reallocate during
  // traffic. 25 rooms for 10 s give 25 * 2 * 31 * 11 = 17,050 places for about 15,000 messages.
  tally.latencies.reserve(static_cast<std::size_t>(rooms) * 2 * 31 * (trafficMicros / 1'000'000 + 1));
  for (std::size_t i = 0; i < players.size(); ++i) {
    Player& player = players[i];
    player.relay = std::make_unique<relay_transport>("424242", "127.0.0.1", process.port, process.httpPort);
    auto received = [&tally, &player](const rudp_buffer_slice& slice) {
      const auto bytes = slice.Bytes();
      std::uint32_t sequence;
      std::uint64_t sent;
      // The offsets follow the layout written in the traffic loop: one byte and a four-byte
      // length, then the number at 5 and the send time at 9. memcpy is used because these
      // positions are not aligned.
      std::memcpy(&sequence, bytes.data() + 5, 4);
      std::memcpy(&sent, bytes.data() + 9, 8);
      if (sequence != player.expected) ++tally.disorder;
      // Counting resumes from what arrived, so one gap is counted once: after 4, the arrivals 6,
      // 7, 8 add one to the disorder, not three.
      player.expected = sequence + 1;
      tally.latencies.push_back(static_cast<std::uint32_t>(Micros() - sent));
    };
    // Both callbacks are set on every player, as hosts receive through the server side and guests
    // through the client side, and the roles are given out only later.
    player.relay->on_server_data_received_callback = [received](int, const rudp_buffer_slice& slice, int) {
      received(slice);
    };
    player.relay->on_client_data_received_callback = [received](const rudp_buffer_slice& slice, int) {
      received(slice);
    };
    player.relay->fn_connect_to_relay();
    // The event carries the player's index, which is how `pump` finds whose socket has data.
    epoll_event event{.events = EPOLLIN, .data = {.u64 = i}};
    epoll_ctl(poller, EPOLL_CTL_ADD,
              player.relay->client_to_server_transport.client.connection->socket->Handle(), &event);
  }

  NetBuffer datagram(2048, false);
  std::uint64_t nextTick = 0;
  std::vector<std::size_t> touched;
  // One turn of the network for all players, run by every wait and by the traffic loop. It blocks
  // for at most 1 ms, so the caller gets back in time to send what is due.
  auto pump = [&] {
    epoll_event events[512];
    const int ready = epoll_wait(poller, events, 512, 1);
    for (int e = 0; e < ready; ++e) {
      Player& player = players[events[e].data.u64];
      rudp_client_connection& connection = *player.relay->client_to_server_transport.client.connection;
      // Empties the socket before moving on, so one wake-up handles every datagram that is
      // waiting.
      while (auto got = connection.socket->Receive({datagram.Data(), datagram.Size()})) {
        connection.fn_push_socket_data(rudp_buffer_slice(datagram, 0, got->size));
      }
      touched.push_back(events[e].data.u64);
    }
    // Players with new data are updated at once; left to the frame tick below, an arrival could
    // wait up to 16.7 ms and that would be measured as latency.
    for (std::size_t i : touched) players[i].relay->fn_client_early_update();
    touched.clear();
    // The game's frame: every link ticked in full, 60 times a second.
    if (Micros() >= nextTick) {
      // Counted from now and not from the previous tick, so a late frame is not followed by a
      // burst of catch-up frames.
      nextTick = Micros() + 16'667;
      for (Player& player : players) {
        player.relay->fn_client_early_update();
        player.relay->fn_client_late_update();
      }
    }
  };
  auto until = [&](auto done, std::uint64_t limit) {
    const std::uint64_t end = Micros() + limit;
    while (!done() && Micros() < end) pump();
    // Asked once more after the loop, so a condition met by the very last pump still counts as
    // success.
    return done();
  };

  const bool in = until(
      [&] {
        return std::all_of(players.begin(), players.end(),
                           [](const Player& p) { return p.relay->is_authenticated; });
      },
      30'000'000);
  for (int room = 0; room < rooms; ++room) {
    // The wait below takes an id that is null or empty as not yet given, so the guests connect
    // only once the hosts have theirs.
    players[room * 2].relay->server_id = std::string();
    players[room * 2].relay->fn_server_start();
  }
  until(
      [&] {
        for (int room = 0; room < rooms; ++room) {
          if (!players[room * 2].relay->server_id || players[room * 2].relay->server_id->empty())
            return false;
        }
        return true;
      },
      30'000'000);
  for (int room = 0; room < rooms; ++room) {
    players[room * 2 + 1].relay->fn_client_connect(*players[room * 2].relay->server_id);
  }
  const bool paired = until(
      [&] {
        for (int room = 0; room < rooms; ++room) {
          if (players[room * 2].relay->connected_relay_clients.size() != 1) return false;
        }
        return true;
      },
      30'000'000);
  // The guest is the host's first and only client, addressed as member 1. A number above 0 is also
  // how the traffic loop tells a host from a guest.
  for (int room = 0; room < rooms; ++room) players[room * 2].partnerMember = 1;
  tally.ready = in && paired;
  if (!tally.ready) return tally;

  // Traffic: 30 messages a second from every player, spread over the period.
  const std::uint64_t start = Micros();
  // The first sends are spread over one period, so that the players do not all send at once: with
  // 50 players they start about 667 µs apart, the last one 32,666 µs after the first.
  for (std::size_t i = 0; i < players.size(); ++i) players[i].due = start + (i * 33'333) / players.size();
  NetBuffer message(64);
  const std::vector<std::uint8_t> padding(47, 7);
  while (Micros() < start + trafficMicros) {
    const std::uint64_t now = Micros();
    for (Player& player : players) {
      if (now < player.due) continue;
      // Advanced from the previous due time and not from now, so a send that comes late does not
      // lower the average rate.
      player.due += 33'333;
      message.Seek(0);
      message.WriteU8(0);
      // The length of what follows: 4 bytes of number, 8 of time and 47 of padding make 59. With
      // the 5 bytes before them the message fills the 64-byte buffer exactly.
      message.WriteU32(59);
      message.WriteU32(player.nextSend++);
      message.WriteNumber<std::uint64_t>(Micros());
      message.Write(padding);
      const rudp_buffer_slice slice(message);
      if (player.partnerMember > 0) {
        player.relay->fn_server_send(player.partnerMember, slice, transport_channel_reliable);
      } else {
        player.relay->fn_client_send(slice, transport_channel_reliable);
      }
      ++tally.sent;
    }
    pump();
  }
  // Messages still under way get up to 3 s to arrive. Those missing after that are what RelayLoad
  // reports as lost.
  until([&] { return tally.latencies.size() >= tally.sent; }, 3'000'000);
  close(poller);
  return tally;
}

// A pipe may take less than was offered, so the rest is offered again until all is written or an
// error ends it.
void WriteAll(int to, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t written = write(to, bytes, size);
    if (written <= 0) return;
    bytes += written;
    size -= static_cast<std::size_t>(written);
  }
}

// False means the pipe ended or failed before `size` bytes came, as when a worker dies before it
// reports.
bool ReadAll(int from, void* data, std::size_t size) {
  auto* bytes = static_cast<std::uint8_t*>(data);
  while (size > 0) {
    const ssize_t got = read(from, bytes, size);
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

void RelayLoad(benchmark::State& state) {
  const int rooms = static_cast<int>(state.range(0));
  constexpr int kWorkers = 4;
  constexpr std::uint64_t kTrafficMicros = 10'000'000;
  for (auto _ : state) {
    // A new relay for each run, so the peak memory of one room count does not carry over into the
    // next.
    RelayProcess process;
    std::vector<std::pair<pid_t, int>> workers;
    for (int w = 0; w < kWorkers; ++w) {
      int pipe[2];
      if (::pipe(pipe) != 0) continue;
      const pid_t pid = fork();
      if (pid == 0) {
        close(pipe[0]);
        // The remainder goes to the first workers, one room each: 100 rooms give 25 to each of the
        // four, 102 would give 26, 26, 25 and 25.
        const Tally tally = PlayRooms(process, rooms / kWorkers + (w < rooms % kWorkers), kTrafficMicros);
        // The number of latencies goes in the header so that the parent knows how much to read
        // after it.
        const std::uint64_t header[4] = {tally.ready, tally.sent, tally.disorder, tally.latencies.size()};
        WriteAll(pipe[1], header, sizeof header);
        WriteAll(pipe[1], tally.latencies.data(), tally.latencies.size() * sizeof(std::uint32_t));
        // _exit skips the destructors. A normal return would run the one of this worker's copy of
        // `process` and stop the relay while other workers still use it.
        _exit(0);
      }
      // With its own writing end closed the parent sees the end of the pipe if the worker dies.
      // Closing it before the next fork also keeps later workers from holding it open.
      close(pipe[1]);
      workers.emplace_back(pid, pipe[0]);
    }
    Tally total;
    total.ready = true;
    for (auto [pid, from] : workers) {
      // Starts as zeros, so a worker that sent no report counts as not ready and the whole run is
      // skipped.
      std::uint64_t header[4] = {};
      if (ReadAll(from, header, sizeof header)) {
        const std::size_t before = total.latencies.size();
        total.latencies.resize(before + header[3]);
        ReadAll(from, total.latencies.data() + before, header[3] * sizeof(std::uint32_t));
      }
      total.ready = total.ready && header[0];
      total.sent += header[1];
      total.disorder += header[2];
      close(from);
      // Must come after the reading: a worker whose latencies do not fit in the pipe cannot exit
      // until they are taken out.
      waitpid(pid, nullptr, 0);
    }
    if (!total.ready) {
      state.SkipWithError("the players did not all get into their rooms");
      return;
    }
    std::vector<std::uint32_t>& latencies = total.latencies;
    std::sort(latencies.begin(), latencies.end());
    // Needs the latencies sorted. The position is p * (count - 1) rounded down: of 1,001 values,
    // 0.5 picks index 500 and 1.0 the last. The result is in milliseconds.
    auto percentile = [&](double p) {
      return latencies.empty() ? 0.0
                               : latencies[static_cast<std::size_t>(p * (latencies.size() - 1))] / 1000.0;
    };
    state.counters["rooms"] = rooms;
    state.counters["sent"] = static_cast<double>(total.sent);
    // The min keeps the unsigned difference from wrapping round if more messages arrived than were
    // sent.
    state.counters["lost"] =
        static_cast<double>(total.sent - std::min<std::uint64_t>(total.sent, latencies.size()));
    state.counters["out_of_order"] = static_cast<double>(total.disorder);
    state.counters["p50_ms"] = percentile(0.5);
    state.counters["p99_ms"] = percentile(0.99);
    state.counters["max_ms"] = percentile(1.0);
    // This and the processor time are read from /proc, so they must be taken before `process` goes
    // out of scope and the relay ends.
    state.counters["relay_peak_MB"] = process.PeakKilobytes() / 1024.0;
    state.counters["relay_cpu_s"] = process.CpuSeconds();
  }
}

}  // namespace

// One iteration already holds ten seconds of traffic. Real time is used because the work is done
// in child processes, whose processor time this process's own clock does not show.
BENCHMARK(RelayLoad)->Arg(100)->Arg(1000)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

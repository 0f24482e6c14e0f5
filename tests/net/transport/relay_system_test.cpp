/*
 * Feeds a relay_system its engine events by hand: create, step, alarm, HTTP and socket. No relay
 * answers, so the tests set the link flag themselves or look at the state a call leaves behind.
 * The driver keeps its relay client, and the callbacks for pending room lists, in relay_global(),
 * so both outlive a single driver. on_create has to run before a test touches that client. Time
 * moves when a test adds to the fake clock.
 */
#include "net/transport/relay_system.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "sim_channel.h"

namespace {

using ::testing::ElementsAre;

// Resets the globals on both sides of a test, because a relay client left in relay_global() would
// be picked up by the next test's driver instead of a new one.
class RelaySystemTest : public ::testing::Test {
 protected:
  RelaySystemTest() { relay_reset_globals(); }
  ~RelaySystemTest() override { relay_reset_globals(); }

  relay_system Make(bool connect = false) {
    return relay_system(
        {.ServerIP = "127.0.0.1", .ServerAuthKey = "123456", .ConnectWhenCreate = connect},
        [this](int, const rudp_buffer_slice&, int) { ++dispatched; }, &http, clock.Source());
  }
  relay_transport& relay() { return *relay_global().relay_active_transport; }

  FakeClock clock;
  HttpClient http;
  int dispatched = 0;
};

}  // namespace

TEST_F(RelaySystemTest, CreatingTheDriverOpensNothingUntilAsked) {
  relay_system driver = Make();
  driver.on_create();
  ASSERT_TRUE(relay_global().relay_active_transport);
  EXPECT_EQ(relay().client_to_server_transport.client.connection, nullptr);
  driver.on_begin_step();
  driver.on_end_step();
  EXPECT_EQ(relay().client_to_server_transport.client.connection, nullptr);
}

TEST_F(RelaySystemTest, HeartbeatsGoOnlyOverALiveLinkButTheClockRunsRegardless) {
  relay_system driver = Make();
  driver.on_create();
  std::vector<std::uint64_t> beats;
  relay().client_to_server_transport.on_client_data_sent_callback = [&](const rudp_buffer_slice& slice, int) {
    if (slice.Bytes()[0] == relay_opcode_heat_beat) beats.push_back(clock.micros / 1000);
  };
  for (int frame = 1; frame <= 60 * 10; ++frame) {
    // One frame at 60 per second, in microseconds. Frame 360 is at 6000120, the first at or past 6
    // s, which the callback above divides down to 6000.
    clock.micros += 16667;
    if (frame == 200) relay().connected_to_relay = true;  // at about 3.3 s
    driver.on_alarms();
  }
  // The check at 3 s found the link down and moved the clock on; the next beat waits for 6 s.
  EXPECT_THAT(beats, ElementsAre(6000, 9000));
}

TEST_F(RelaySystemTest, RoomListRepliesGoToTheirReaderOnce) {
  relay_system driver = Make();
  driver.on_create();
  auto& pending = relay_global().relay_current_http_callbacks;
  int reads = 0;
  pending[5] = [&](const std::string&) { ++reads; };
  // A reader that throws must not escape the driver, and its entry has to go all the same.
  pending[6] = [&](const std::string&) { throw std::runtime_error("bad list"); };
  pending[7] = [&](const std::string&) { ++reads; };
  driver.relay_receive_data_from_http({.id = 99, .status = HttpEvent::kComplete, .code = 200});
  EXPECT_EQ(pending.size(), 3u);
  driver.relay_receive_data_from_http({.id = 5, .status = 1});
  EXPECT_EQ(pending.size(), 3u) << "still receiving";
  driver.relay_receive_data_from_http({.id = 5, .status = HttpEvent::kComplete, .code = 200});
  driver.relay_receive_data_from_http({.id = 6, .status = HttpEvent::kComplete, .code = 200});
  // A failed request drops its entry without calling the reader, so reads stays at the 1 that
  // request 5 made.
  driver.relay_receive_data_from_http({.id = 7, .status = HttpEvent::kFailed});
  EXPECT_EQ(reads, 1);
  EXPECT_TRUE(pending.empty());
}

TEST_F(RelaySystemTest, DatagramsCountOnlyFromTheRelayToTheLinksSocket) {
  relay_system driver = Make();
  driver.on_create();
  NetBuffer datagram(8);
  driver.relay_receive_data_from_socket(nullptr, "127.0.0.1", 7777, datagram, 8);  // no link yet
  relay_connect_to_server();
  rudp_client_connection& connection = *relay().client_to_server_transport.client.connection;
  const UdpSocket* socket = &*connection.socket;
  UdpSocket other = *UdpSocket::Open("127.0.0.1", 0);
  // These three calls each have one thing wrong: the address, then the port, then the socket. None
  // may reach the queue.
  driver.relay_receive_data_from_socket(socket, "127.0.0.2", 7777, datagram, 8);
  driver.relay_receive_data_from_socket(socket, "127.0.0.1", 7778, datagram, 8);
  driver.relay_receive_data_from_socket(&other, "127.0.0.1", 7777, datagram, 8);
  EXPECT_EQ(connection.socket_data_buffer.Position(), 0u);
  driver.relay_receive_data_from_socket(socket, "127.0.0.1", 7777, datagram, 8);
  // The 8 bytes of the datagram take 12 in the queue, 4 more than their own size.
  EXPECT_EQ(connection.socket_data_buffer.Position(), 12u);
}

TEST_F(RelaySystemTest, ASecondDriverSharesTheOneRelayClient) {
  relay_system first = Make();
  first.on_create();
  relay_transport* client = relay_global().relay_active_transport.get();
  relay_system second = Make();
  second.on_create();
  EXPECT_EQ(relay_global().relay_active_transport.get(), client);
  // A second timer on the same client would double the heartbeats.
  EXPECT_EQ(second.alarm0, -1) << "no heartbeat timer of its own";
  EXPECT_TRUE(client->on_server_data_received_callback);
}

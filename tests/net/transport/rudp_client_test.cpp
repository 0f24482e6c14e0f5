/*
 * Runs the game's client over real loopback sockets against a relay in the same process. Received
 * datagrams are first queued on the connection and then handed to the protocol by the incoming
 * tick, so a test can also put crafted datagrams in that queue. The client does not read its
 * socket here; Pump does that and keeps both ends moving. Time is real, so waits are given in
 * milliseconds and leave room for several flushes. The results are the order of the callbacks and
 * the state of the connection.
 */
#include "net/transport/rudp_client.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "net/transport/relay_globals.h"
#include "net/transport/rudp_transport.h"
#include "relay/relay_server.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// The game's client against an in-process relay on loopback, which answers the handshake.
class RudpClientTest : public ::testing::Test {
 protected:
  // The relay opens on port 0, so the system picks a free one, and Connect has to ask the server
  // which it got.
  RudpClientTest() {
    relay_reset_globals();
    EXPECT_TRUE(server.Open(nullptr));
  }
  ~RudpClientTest() override { relay_reset_globals(); }

  void Connect() {
    client.fn_connect("127.0.0.1", server.Local().port, true, 10, 2, false, 4096, 4096, 10000, 40);
  }
  // One round per millisecond: the relay answers, the socket is emptied into the queue, then the
  // client reads the queue and sends. Reading before sending lets an answer go out in the same
  // round. There may be no connection or socket, hence the check.
  void Pump(int milliseconds) {
    for (int i = 0; i < milliseconds; ++i) {
      server.Poll(0);
      if (client.connection && client.connection->socket) {
        NetBuffer datagram(2048, false);
        while (auto got = client.connection->socket->Receive({datagram.Data(), datagram.Size()})) {
          client.connection->fn_push_socket_data(rudp_buffer_slice(datagram, 0, got->size));
        }
      }
      client.fn_tick_incoming();
      client.fn_tick_outgoing();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  void Push(const Bytes& datagram) {
    NetBuffer buffer(datagram.size());
    buffer.Write(datagram);
    client.connection->fn_push_socket_data(rudp_buffer_slice(buffer));
  }

  RelayServer server{{.bind = "127.0.0.1", .port = 0, .key = "123456"}, [](std::string_view) {}};
  std::vector<std::string> events;
  std::vector<Bytes> data;
  rudp_client client{[this] { events.push_back("connected"); },
                     [this](const rudp_buffer_slice& slice, int channel) {
                       const auto bytes = slice.Bytes();
                       data.emplace_back(bytes.begin(), bytes.end());
                       // Puts the channel in front of the body, so Bytes{2, 1} in an expectation
                       // means body 1 on channel 2.
                       data.back().insert(data.back().begin(), static_cast<std::uint8_t>(channel));
                     },
                     [this] { events.push_back("disconnected"); },
                     [this](int code, const std::string& text) {
                       events.push_back("error " + std::to_string(code));
                       texts.push_back(text);
                     }};
  std::vector<std::string> texts;
};

}  // namespace

TEST_F(RudpClientTest, QueuedDatagramsGoInInArrivalOrderAtTheNextTick) {
  Connect();
  Pump(50);
  ASSERT_TRUE(client.connected);
  // Drops anything the relay sent while the link came up.
  data.clear();
  Push({2, 1});
  Push({2, 2});
  Push({2, 3});
  EXPECT_TRUE(data.empty()) << "nothing before the tick";
  client.fn_tick_incoming();
  EXPECT_THAT(data, ElementsAre(Bytes{2, 1}, Bytes{2, 2}, Bytes{2, 3}));
  // The queue is rewound after the tick; otherwise the next tick would read the same datagrams
  // again.
  EXPECT_EQ(client.connection->socket_data_buffer.Position(), 0u);
}

TEST_F(RudpClientTest, AnOversizedDatagramEndsTheLinkAndTheQueueGoesOn) {
  Connect();
  Pump(50);
  ASSERT_TRUE(client.connected);
  events.clear();
  // One byte more than the 1200 the buffer takes.
  Push(Bytes(1201, 2));
  Push({2, 9});  // fed in all the same: now in the wrong state
  client.fn_tick_incoming();
  // The second datagram still reports an error, but the link has already ended, so there is no
  // second "disconnected".
  EXPECT_THAT(events, ElementsAre("error 3", "disconnected", "error 3"));
  EXPECT_THAT(texts[0], HasSubstr("message of size 1201 does not fit into buffer of size 1200"));
  EXPECT_THAT(texts[1], HasSubstr("in state 2"));
}

TEST_F(RudpClientTest, TheOneShotConnectHookFiresOnce) {
  std::vector<bool> calls;
  relay_global().relay_on_connected_to_server_once = [&](bool success) { calls.push_back(success); };
  Connect();
  Pump(50);
  // The hook was used up by the handshake, so this ending must not call it with false.
  client.fn_disconnect();
  Pump(10);
  EXPECT_THAT(calls, ElementsAre(true));

  // A link that ends before its handshake reports failure.
  relay_global().relay_on_connected_to_server_once = [&](bool success) { calls.push_back(success); };
  client.fn_connect("127.0.0.1", 9, true);  // nobody answers there
  client.fn_disconnect();                   // called off while the handshake is pending
  EXPECT_THAT(calls, ElementsAre(true, false));
}

TEST_F(RudpClientTest, EachConnectMakesAFreshLink) {
  Connect();
  Pump(50);
  rudp_client_connection* first = client.connection.get();
  // The port is noted now because the connection may be freed later. Comparing pointers would not
  // do after that, since a new object can get the old address.
  const int firstPort = first->socket->Local().port;
  Connect();
  EXPECT_EQ(client.connection.get(), first) << "refused while connected";
  client.fn_disconnect();
  Connect();
  ASSERT_NE(client.connection.get(), nullptr);
  EXPECT_NE(client.connection->socket->Local().port, firstPort);
  // Sequence numbers start at 0 again, so the control block is new and not just the socket.
  EXPECT_EQ(client.connection->rudp_instance->snd_nxt_u32, 0u);
  Pump(50);
  EXPECT_TRUE(client.connected);
}

TEST_F(RudpClientTest, SendsBeforeTheHandshakeAreDropped) {
  Connect();
  NetBuffer body(3);
  body.WriteU8(200);
  client.fn_send(rudp_buffer_slice(body), rudp_channel_reliable);
  // The send is refused before the control block sees it; had it been queued, the size would be 2.
  EXPECT_TRUE(client.connection->rudp_instance->snd_queue.size() == 1u) << "only the handshake waits";
}

TEST_F(RudpClientTest, AnAddressThatIsNoNumberEndsTheLinkAtOnce) {
  // Names are not resolved. The failure is reported from within the call, with no tick needed.
  client.fn_connect("relay.example", 7777, true);
  EXPECT_THAT(events, ElementsAre("error 0", "disconnected"));
  EXPECT_FALSE(client.connected);
}

TEST(RudpTransport, ChannelsErrorsAndSizes) {
  EXPECT_EQ(rudp_to_rudp_channel(0), 1);
  EXPECT_EQ(rudp_to_rudp_channel(1), 2);
  EXPECT_EQ(rudp_from_rudp_channel(1), 0);
  EXPECT_EQ(rudp_from_rudp_channel(2), 1);
  const int codes[][2] = {{0, 0}, {1, 2}, {2, 3}, {3, 4}, {4, 5}};
  for (const auto& code : codes) EXPECT_EQ(rudp_to_transport_error_code(code[0]), code[1]);
  rudp_transport transport;
  // The reliable limit is 254 fragments of 1175 bytes, less 1 byte for the message header: 298450
  // - 1. The unreliable one is a 1200-byte datagram less its channel byte.
  EXPECT_EQ(transport.fn_get_max_packet_size(), 298449u);
  EXPECT_EQ(transport.fn_get_max_packet_size(1), 1199u);
}

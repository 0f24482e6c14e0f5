/*
 * Checks the handshake, pings, time-outs and endings of a connection without sockets. Outgoing
 * datagrams are collected in a list, and the test decides when, and whether, they reach the other
 * side. Both ends share one fake clock, so half a minute of link time costs only the steps taken.
 * A link starts out connected, becomes authenticated when the peer's handshake arrives, and ends
 * in a disconnected state; errors are reported before the ending they cause. Setup has to come
 * before any traffic.
 */
#include "net/transport/rudp_connection.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "sim_channel.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Bytes = std::vector<std::uint8_t>;

// A connection whose datagrams the test carries, and which writes down what it reports.
class TestLink : public rudp_connection {
 public:
  // Writes callbacks down in the order they come, so a test can compare the whole history,
  // including what must not be in it.
  explicit TestLink(FakeClock& clock) : rudp_connection(clock.Source()) {
    on_authenticated_callback = [this] { events.push_back("authenticated"); };
    on_disconnected_callback = [this] { events.push_back("disconnected"); };
    on_error_callback = [this](int code, const std::string& text) {
      events.push_back("error " + std::to_string(code));
      texts.push_back(text);
    };
    on_data_callback = [this](const rudp_buffer_slice& slice, int channel) {
      const auto bytes = slice.Bytes();
      received.push_back({channel, Bytes(bytes.begin(), bytes.end())});
    };
  }
  void fn_raw_send(std::span<const std::uint8_t> datagram) override {
    sent.emplace_back(datagram.begin(), datagram.end());
  }
  // The values that matter most below are the 10 ms update interval and the 10000 ms of silence
  // that end the link. The receive window is a parameter because it also limits the size of a
  // message.
  void Setup(int receiveWindow = 4096) { fn_setup_rudp(true, 10, 2, false, 4096, receiveWindow, 10000, 40); }
  void Input(Bytes datagram) {
    NetBuffer buffer(datagram.size());
    buffer.Write(datagram);
    fn_raw_input(buffer, datagram.size());
  }
  void Send(const Bytes& body, int channel) {
    NetBuffer buffer(body.size());
    buffer.Write(body);
    fn_send_data(rudp_buffer_slice(buffer), channel);
  }

  std::vector<Bytes> sent;
  std::vector<std::string> events;
  std::vector<std::string> texts;
  std::vector<std::pair<int, Bytes>> received;
};

// Two links and the channels between them, run a millisecond at a time.
struct Pair {
  // Each direction has a seed of its own, so the two do not lose the same datagrams. Fixed seeds
  // make a failure repeat.
  explicit Pair(SimChannel::Faults faults = {}, std::uint32_t seed = 7)
      : ab(seed, faults), ba(seed + 1, faults) {}

  // Moves the clock, carries what the last step produced, then ticks both ends. What the ticks
  // send waits for the next step, so no answer arrives within the step that caused it.
  void Step() {
    clock.AdvanceMilliseconds(1);
    const std::uint64_t now = clock.micros / 1000;
    for (auto& datagram : a.sent) ab.Send(datagram, now);
    for (auto& datagram : b.sent) ba.Send(datagram, now);
    a.sent.clear();
    b.sent.clear();
    ab.Deliver(now, [&](Bytes& bytes) { b.Input(bytes); });
    ba.Deliver(now, [&](Bytes& bytes) { a.Input(bytes); });
    for (TestLink* link : {&a, &b}) {
      link->fn_tick_incoming();
      link->fn_tick_outgoing();
    }
  }
  void Run(int milliseconds) {
    for (int i = 0; i < milliseconds; ++i) Step();
  }
  // Both sides must send a handshake, since each is authenticated by the other's. 50 ms is enough
  // on a good channel; a lossy one needs more time for resends.
  void Connect() {
    a.Setup();
    b.Setup();
    a.fn_send_handshake();
    b.fn_send_handshake();
    Run(50);
  }

  FakeClock clock;
  TestLink a{clock};
  TestLink b{clock};
  SimChannel ab;
  SimChannel ba;
};

}  // namespace

TEST(RudpConnection, LargestMessagesCrossALossyLinkOnceAndInOrder) {
  Pair pair({.loss = 0.3, .duplicate = 0.1, .jitter = 20});
  pair.Connect();
  pair.Run(2000);
  ASSERT_EQ(pair.a.state, rudp_state_authenticated);
  ASSERT_EQ(pair.b.state, rudp_state_authenticated);
  const std::size_t largest = rudp_reliable_max_message_size(4096);
  // A 1200-byte datagram less 1 channel byte and a 24-byte segment header leaves 1175. With 254
  // such fragments and 1 byte for the message header, that is 298450 - 1.
  EXPECT_EQ(largest, 298449u);
  std::vector<Bytes> bodies;
  for (std::size_t size : {largest, std::size_t{1}, std::size_t{5000}, largest}) {
    Bytes body(size);
    // The content depends on the position and on the message, so swapped fragments or messages
    // would show.
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<std::uint8_t>(i * 7 + bodies.size());
    bodies.push_back(body);
    pair.a.Send(body, rudp_channel_reliable);
  }
  pair.a.Send(Bytes(largest + 1, 1), rudp_channel_reliable);  // too large: dropped without a word
  pair.Run(5000);
  ASSERT_EQ(pair.b.received.size(), bodies.size());
  for (std::size_t i = 0; i < bodies.size(); ++i) {
    EXPECT_EQ(pair.b.received[i].first, rudp_channel_reliable);
    EXPECT_TRUE(pair.b.received[i].second == bodies[i]) << "message " << i;
  }
  EXPECT_THAT(pair.a.events, ElementsAre("authenticated"));
  EXPECT_THAT(pair.b.events, ElementsAre("authenticated"));
}

TEST(RudpConnection, SilenceEndsTheLinkAndPingsKeepItAlive) {
  FakeClock clock;
  TestLink alone(clock);
  alone.Setup();
  std::vector<std::uint32_t> pings;
  for (int ms = 0; ms < 10000; ++ms) {
    alone.fn_tick_incoming();
    // The time of the last ping starts at 0 and changes once per ping, so a new value marks one
    // that has just gone out.
    if (alone.last_ping_time_u32 != (pings.empty() ? 0 : pings.back()))
      pings.push_back(alone.last_ping_time_u32);
    clock.AdvanceMilliseconds(1);
  }
  EXPECT_THAT(pings, ElementsAre(1000, 2000, 3000, 4000, 5000, 6000, 7000, 8000, 9000));
  EXPECT_TRUE(alone.events.empty());
  // The loop stopped after the tick at 9999 ms. This one makes the silence exactly 10000 ms, which
  // already counts as a time-out.
  alone.fn_tick_incoming();  // at 10000 ms
  EXPECT_THAT(alone.events, ElementsAre("error 1", "disconnected"));
  EXPECT_THAT(alone.texts[0], HasSubstr("after not receiving any message for 10000ms"));

  // Two links that only ping each other stay up well past the time-out.
  Pair pair;
  pair.Connect();
  // Three times the time-out. No data flows, so the pings alone keep the link up.
  pair.Run(30000);
  EXPECT_EQ(pair.a.state, rudp_state_authenticated);
  EXPECT_EQ(pair.b.state, rudp_state_authenticated);
}

TEST(RudpConnection, ProtocolFaultsEndTheLinkWithTheirReport) {
  struct Case {
    const char* name;
    std::function<void(Pair&)> act;
    std::vector<std::string> events;
    const char* text;
  };
  const Case cases[] = {
      {"data before the handshake",
       [](Pair& p) { p.b.Send({1}, rudp_channel_reliable); },
       {"error 3", "disconnected"},
       "received invalid header 3 while Connected"},
      {"disconnect before the handshake",
       [](Pair& p) { p.b.fn_send_disconnect(); },
       {"error 3", "disconnected"},
       "received invalid header 4 while Connected"},
      {"ping before the handshake", [](Pair& p) { p.b.fn_send_ping(); }, {}, ""},
      {"unreliable before the handshake",
       [](Pair& p) {
         // The first byte is the channel, 2 for unreliable; 9 is the body. State 0 is the one
         // before the handshake.
         p.a.Input({2, 9});
       },
       {"error 3", "disconnected"},
       "received unreliable message in state 0"},
      {"unknown channel byte",
       [](Pair& p) {
         // A first byte that is neither 1 nor 2 ends the link without an error report.
         p.a.Input({3, 9});
       },
       {"disconnected"},
       ""},
      {"empty datagram", [](Pair& p) { p.a.Input({}); }, {}, ""},
      {"empty send",
       [](Pair& p) { p.a.Send({}, rudp_channel_reliable); },
       {"error 4", "disconnected"},
       "tried sending empty message"},
  };
  for (const Case& c : cases) {
    Pair pair;
    pair.a.Setup();
    pair.b.Setup();
    // Only a sends its handshake. That leaves b able to send, while a still waits and sees
    // whatever comes next as out of turn.
    pair.a.fn_send_handshake();
    pair.Run(5);
    c.act(pair);
    pair.Run(20);
    EXPECT_EQ(pair.a.events, c.events) << c.name;
    if (*c.text) {
      ASSERT_FALSE(pair.a.texts.empty()) << c.name;
      EXPECT_THAT(pair.a.texts[0], HasSubstr(c.text)) << c.name;
    }
  }
}

TEST(RudpConnection, EndingsOnceAuthenticated) {
  {
    Pair pair;
    pair.Connect();
    pair.b.fn_send_handshake();  // a second handshake ends the link without a report
    pair.Run(20);
    EXPECT_THAT(pair.a.events, ElementsAre("authenticated", "disconnected"));
  }
  {
    Pair pair;
    pair.Connect();
    pair.b.fn_disconnect();
    pair.b.fn_disconnect();  // nothing the second time
    pair.Run(20);
    EXPECT_THAT(pair.a.events, ElementsAre("authenticated", "disconnected"));
    EXPECT_THAT(pair.b.events, ElementsAre("authenticated", "disconnected"));
  }
  {
    Pair pair;
    pair.Connect();
    // An exception from the game's handler is caught by the connection and becomes error 2 and an
    // orderly ending, so it does not escape through the tick.
    pair.b.on_data_callback = [](const rudp_buffer_slice&, int) { throw std::runtime_error("boom"); };
    pair.a.Send({1}, rudp_channel_reliable);
    pair.Run(20);
    EXPECT_THAT(pair.b.events, ElementsAre("authenticated", "error 2", "disconnected"));
    EXPECT_EQ(pair.b.texts[0], "RUDP disconnected due to exception boom");
  }
}

TEST(RudpConnection, UnreliableBodiesUpTo1199Bytes) {
  Pair pair;
  pair.Connect();
  // Leftover pings and acknowledgements would upset the counts that follow.
  pair.a.sent.clear();
  pair.a.Send(Bytes(1199, 4), rudp_channel_unreliable);
  // An unreliable send goes out at once, without waiting for a tick: 1 channel byte and 1199 of
  // body fill the 1200.
  ASSERT_EQ(pair.a.sent.size(), 1u);
  EXPECT_EQ(pair.a.sent[0].size(), 1200u);
  pair.a.Send(Bytes(1200, 4), rudp_channel_unreliable);
  // One byte more would not fit a datagram, so the message is dropped and nothing is reported.
  EXPECT_EQ(pair.a.sent.size(), 1u);
  pair.Run(5);
  ASSERT_EQ(pair.b.received.size(), 1u);
  EXPECT_EQ(pair.b.received[0].first, rudp_channel_unreliable);
}

TEST(RudpConnection, ADisconnectBeforeTheFirstUpdateSendsNothing) {
  FakeClock clock;
  TestLink link(clock);
  link.Setup();
  link.fn_send_handshake();
  link.fn_disconnect();
  // The handshake and the farewell are both queued, but the control block sends nothing before its
  // first update. The local side still learns of the ending.
  EXPECT_TRUE(link.sent.empty());
  EXPECT_THAT(link.events, ElementsAre("disconnected"));
}

TEST(RudpConnection, AMessageLargerThanTheBufferIsRefused) {
  Pair pair;
  pair.a.Setup(128);  // takes at most 149224 bytes of body
  pair.b.Setup();
  pair.a.fn_send_handshake();
  pair.b.fn_send_handshake();
  pair.Run(20);
  // The sender checks against its own window of 4096, so it lets this through. With the header
  // byte it makes 150001 bytes in 128 fragments, which the receiver's window of 128 can just hold;
  // the refusal comes when the finished message is measured against the buffer.
  pair.b.Send(Bytes(150000, 1), rudp_channel_reliable);
  pair.Run(50);
  EXPECT_THAT(pair.a.events, ElementsAre("authenticated", "error 3", "disconnected"));
  EXPECT_THAT(pair.a.texts[0], HasSubstr("msgSize 150001 > buffer 149225"));
}

TEST(RudpConnection, AChokedLinkEndsWithItsSendQueueEmptied) {
  Pair pair;
  pair.Connect();
  const Bytes body(1, 1);
  // Goes straight to the control block, past the checks of the connection. Each one-byte message
  // is a segment of its own, so 10000 of them wait when the tick looks at the queue.
  for (int i = 0; i < 10000; ++i) pair.a.rudp_instance->fn_send(body);
  pair.a.fn_tick_incoming();
  EXPECT_THAT(pair.a.events, ElementsAre("authenticated", "error 2", "disconnected"));
  // Emptying the queue stops a link that cannot keep up from sending its backlog after the end.
  EXPECT_TRUE(pair.a.rudp_instance->snd_queue.empty());
}

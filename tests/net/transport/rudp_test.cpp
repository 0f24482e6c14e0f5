/*
 * Tests the reliable protocol itself, one control block at a time or two joined by a simulated
 * channel. A test queues messages or feeds in hand-made segments, moves the clock through
 * fn_update, and reads the outcome from the public fields and the payloads sent. Command 81
 * carries data, 82 acknowledges it, 83 asks for the peer's window and 84 answers. Nothing is sent
 * before the first update, so tests that look at output call it early. The last test puts all of
 * this together under loss, reordering and counters that wrap.
 */
#include "net/transport/rudp.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "net/transport/net_utilities.h"
#include "sim_channel.h"

namespace {

// A control block whose output is kept for the test to look at.
struct Block {
  // One entry per output payload, which can hold several segments. The output function captures
  // this, so a Block must not be copied or moved.
  std::vector<std::vector<std::uint8_t>> sent;
  rudp control{0, [this](std::span<const std::uint8_t> payload) {
                 sent.emplace_back(payload.begin(), payload.end());
               }};
};

std::vector<std::uint8_t> Segment(std::uint32_t cmd, std::uint32_t sn, std::uint32_t frg = 0,
                                  std::vector<std::uint8_t> data = {}, std::uint32_t ts = 0,
                                  std::uint32_t una = 0, std::uint16_t wnd = 128) {
  rudp_segment segment;
  segment.cmd_u32 = cmd;
  segment.sn_u32 = sn;
  segment.frg_u32 = frg;
  segment.ts_u32 = ts;
  segment.una_u32 = una;
  segment.wnd_u32 = wnd;
  // The header carries the data length, so this has to be set before the encoding.
  segment.data_pos = static_cast<std::uint32_t>(data.size());
  std::vector<std::uint8_t> bytes(24);
  segment.fn_encode(bytes.data());
  bytes.insert(bytes.end(), data.begin(), data.end());
  return bytes;
}

std::vector<std::uint8_t> Join(std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// The commands of the segments in one output payload.
std::vector<std::uint32_t> Commands(const std::vector<std::uint8_t>& payload) {
  std::vector<std::uint32_t> commands;
  // A segment is a 24-byte header, with the command at offset 4 and the data length at 20,
  // followed by its data. The walk stops when less than a header is left.
  for (std::size_t at = 0; at + 24 <= payload.size();) {
    std::uint32_t len;
    std::memcpy(&len, payload.data() + at + 20, 4);
    commands.push_back(payload[at + 4]);
    at += 24 + len;
  }
  return commands;
}

void UseGameSettings(rudp& control) {
  control.fn_set_nodelay(1, 10, 2, true);
  control.fn_set_window_size(4096, 4096);
  // One byte below the 1200 of a datagram, which leaves room for the channel byte.
  control.fn_set_mtu(1199);
  // The default of 20 transmissions could be used up by bad luck on a channel that loses 30 %.
  control.dead_link_u32 = 40;
}

}  // namespace

TEST(Rudp, MessagesAreCutIntoAtMost255FragmentsThatFitTheWindow) {
  struct Case {
    int receiveWindow;
    std::size_t length;
    int result;
    std::size_t fragments;
  };
  // A fragment holds 1199 - 24 = 1175 bytes. An empty message still takes one fragment. 128
  // fragments do not fit a window of 128, as the count must stay below it: -2. 299625 is 255 *
  // 1175; one byte more needs a 256th fragment: -1.
  const Case cases[] = {
      {128, 0, 0, 1},           {128, 1175, 0, 1},      {128, 1176, 0, 2},
      {128, 128 * 1175, -2, 0}, {4096, 299625, 0, 255}, {4096, 299626, -1, 0},
  };
  for (const Case& c : cases) {
    Block block;
    block.control.fn_set_mtu(1199);
    block.control.fn_set_window_size(32, c.receiveWindow);
    const std::vector<std::uint8_t> message(c.length, 1);
    EXPECT_EQ(block.control.fn_send(message), c.result) << c.length;
    ASSERT_EQ(block.control.snd_queue.size(), c.fragments) << c.length;
    if (c.fragments > 0) {
      // Fragment numbers count down to 0, so the first one tells the receiver how many follow: 254
      // for a message of 255.
      EXPECT_EQ(block.control.snd_queue.front()->frg_u32, c.fragments - 1);
      EXPECT_EQ(block.control.snd_queue.back()->frg_u32, 0u);
    }
  }
}

TEST(Rudp, ReceiveDeliversWholeMessagesOnly) {
  Block block;
  std::vector<std::uint8_t> into(100);
  EXPECT_EQ(block.control.fn_receive(into), -1);
  // The first two of three fragments.
  block.control.fn_input(Join(Segment(81, 0, 2, {1, 2}), Segment(81, 1, 1, {3})));
  EXPECT_EQ(block.control.fn_peek_size(), -1);
  // The codes differ: -1 for an empty queue, -2 for a message that has begun but is not complete.
  EXPECT_EQ(block.control.fn_receive(into), -2);
  block.control.fn_input(Join(Segment(81, 2, 0, {4}), Segment(81, 3, 0, {5, 6})));
  EXPECT_EQ(block.control.fn_peek_size(), 4);
  std::vector<std::uint8_t> tiny(3);
  EXPECT_EQ(block.control.fn_receive(tiny), -3);
  // A buffer that is too small takes nothing out of the queue. The three fragments and the message
  // behind them are still there for a second try.
  EXPECT_EQ(block.control.rcv_queue.size(), 4u);
  ASSERT_EQ(block.control.fn_receive(into), 4);
  EXPECT_EQ(std::vector<std::uint8_t>(into.begin(), into.begin() + 4),
            (std::vector<std::uint8_t>{1, 2, 3, 4}));
  ASSERT_EQ(block.control.fn_receive(into), 2);
  EXPECT_EQ(into[1], 6);
}

TEST(Rudp, MalformedPayloadsAreProcessedUpToTheBadSegment) {
  Block block;
  // One byte short of a header.
  EXPECT_EQ(block.control.fn_input(std::vector<std::uint8_t>(23)), -1);
  EXPECT_TRUE(block.control.ack_list.empty());
  std::vector<std::uint8_t> cut = Segment(81, 0, 0, {1, 2, 3});
  // The header promises 3 bytes of data and only 2 follow.
  cut.pop_back();
  EXPECT_EQ(block.control.fn_input(cut), -2);
  std::vector<std::uint8_t> negative = Segment(81, 0);
  // Byte 23 is the top byte of the length, so this makes it negative when read as a signed number.
  negative[23] = 0x80;
  EXPECT_EQ(block.control.fn_input(negative), -2);
  std::vector<std::uint8_t> otherConversation = Segment(81, 0);
  // The conversation number starts at byte 0; these blocks use 0, so a 1 there belongs to somebody
  // else.
  otherConversation[0] = 1;
  EXPECT_EQ(block.control.fn_input(otherConversation), -1);
  // The unknown command 85 gives -3, but the good segment before it has been taken in and will be
  // acknowledged.
  EXPECT_EQ(block.control.fn_input(Join(Segment(81, 0, 0, {9}), Segment(85, 1))), -3);
  EXPECT_EQ(block.control.ack_list.size(), 1u);
  EXPECT_EQ(block.control.fn_peek_size(), 1);
}

TEST(Rudp, TheReceiveWindowBoundsWhatIsKeptAndAcknowledged) {
  Block block;
  block.control.fn_input(Segment(81, 128));  // rcv_nxt 0 + window 128: beyond
  EXPECT_TRUE(block.control.ack_list.empty());
  EXPECT_TRUE(block.control.rcv_buf.empty());
  block.control.fn_input(Segment(81, 5, 0, {1}));
  block.control.fn_input(Segment(81, 5, 0, {1}));
  EXPECT_EQ(block.control.rcv_buf.size(), 1u);
  // The repeat is not stored again but is acknowledged again, because the first acknowledgement
  // may have been lost and the sender would go on resending.
  EXPECT_EQ(block.control.ack_list.size(), 2u);
  block.control.fn_input(Segment(81, 0, 0, {1}));
  block.control.fn_input(Segment(81, 0, 0, {1}));  // now below rcv_nxt: acknowledged, dropped
  // Only 0 has moved to the queue; 5 stays behind in rcv_buf until 1 to 4 arrive.
  EXPECT_EQ(block.control.rcv_queue.size(), 1u);
  EXPECT_EQ(block.control.ack_list.size(), 4u);
}

TEST(Rudp, RoundTripSamplesSetTheRetransmissionTimeout) {
  Block block;
  block.control.fn_set_nodelay(1, 10, 0, true);
  block.control.fn_send(std::vector<std::uint8_t>{1});
  block.control.fn_update(1000);
  block.control.fn_update(1040);
  block.control.fn_input(Segment(82, 0, 0, {}, 1000));
  // The sample is 1040 - 1000 = 40. A first sample sets the mean to 40 and the variation to half
  // of it, 20; the timeout is the mean plus four times the variation: 40 + 80 = 120.
  EXPECT_EQ(block.control.rx_srtt_s32, 40);
  EXPECT_EQ(block.control.rx_rttval_s32, 20);
  EXPECT_EQ(block.control.rx_rto_s32, 120);
  EXPECT_TRUE(block.control.snd_buf.empty());

  Block zero;
  zero.control.fn_set_nodelay(1, 10, 0, true);
  zero.control.fn_update(500);
  zero.control.fn_input(Segment(82, 0, 0, {}, 500));
  // A sample of 0 would give a shorter timeout than this; 30 is the floor in this mode.
  EXPECT_EQ(zero.control.rx_rto_s32, 30);

  // A peer that echoes forged time stamps moves the timeout no further than its ceiling.
  zero.control.fn_update(0x7FFFFFF0u);
  zero.control.fn_input(Segment(82, 0, 0, {}, 1));
  zero.control.fn_input(Segment(82, 0, 0, {}, 2));
  EXPECT_EQ(zero.control.rx_rto_s32, 60000);
}

TEST(Rudp, NothingLeavesBeforeTheFirstUpdate) {
  Block block;
  block.control.fn_set_nodelay(0, 100, 0, true);
  block.control.fn_send(std::vector<std::uint8_t>{1, 2});
  // A direct flush must not send either, as the block has no time yet to stamp segments with. The
  // first update then flushes at once, even with an interval of 100.
  block.control.fn_flush();
  EXPECT_TRUE(block.sent.empty());
  block.control.fn_update(0);
  ASSERT_EQ(block.sent.size(), 1u);
  EXPECT_EQ(Commands(block.sent[0]), (std::vector<std::uint32_t>{81}));
}

TEST(Rudp, AnUnansweredSegmentMarksTheLinkDeadAtTheLimit) {
  Block block;
  block.control.fn_set_nodelay(1, 10, 0, true);
  block.control.fn_send(std::vector<std::uint8_t>{1});
  std::uint32_t now = 0;
  block.control.fn_update(now);
  while (block.control.snd_buf.front()->xmit_u32 < 19) block.control.fn_update(now += 10);
  // 19 transmissions are still allowed; the 20th, without an answer, marks the link dead. The
  // loops can rely on front() because no acknowledgement ever removes the segment.
  EXPECT_EQ(block.control.state_s32, 0);
  while (block.control.snd_buf.front()->xmit_u32 < 20) block.control.fn_update(now += 10);
  EXPECT_EQ(block.control.state_s32, -1);
}

TEST(Rudp, SkippedAcknowledgementsResendUntilTheFastLimit) {
  Block block;
  block.control.fn_set_nodelay(1, 10, 2, true);
  for (int i = 0; i < 4; ++i) block.control.fn_send(std::vector<std::uint8_t>{static_cast<std::uint8_t>(i)});
  block.control.fn_update(0);
  block.sent.clear();
  // Segments 1 and 2 arrive, 0 does not: two later acknowledgements for segment 0.
  block.control.fn_input(Segment(82, 1));
  block.control.fn_input(Segment(82, 2));
  // The clock has not moved since the first transmission, so no timeout can be due, and what goes
  // out is the fast resend. It is one segment, number 0: nothing later than 3 was acknowledged, so
  // 3 was not skipped.
  block.control.fn_flush();
  ASSERT_EQ(block.sent.size(), 1u);
  EXPECT_EQ(Commands(block.sent[0]), (std::vector<std::uint32_t>{81}));
  // Once it has been sent more than 5 times, skipped acknowledgements resend it no more.
  block.control.snd_buf.front()->xmit_u32 = 6;
  block.control.snd_buf.front()->fastack_u32 = 2;
  block.sent.clear();
  block.control.fn_flush();
  EXPECT_TRUE(block.sent.empty());
}

TEST(Rudp, AClosedRemoteWindowIsProbedWithGrowingWaits) {
  Block block;
  block.control.fn_set_nodelay(0, 10, 0, false);
  block.control.fn_update(0);
  // A window answer with a window of 0, which is what makes the sender hold back and start asking.
  block.control.fn_input(Segment(84, 0, 0, {}, 0, 0, 0));
  EXPECT_EQ(block.control.rmt_wnd_u32, 0u);
  std::vector<std::uint32_t> probes;
  for (std::uint32_t now = 0; now <= 60000; now += 10) {
    block.sent.clear();
    block.control.fn_update(now);
    for (const auto& payload : block.sent) {
      for (std::uint32_t command : Commands(payload)) {
        if (command == 83) probes.push_back(now);
      }
    }
  }
  ASSERT_GE(probes.size(), 3u);
  // The window was first seen closed at the flush of 10 ms.
  EXPECT_EQ(probes[0], 7010u);
  // The first wait is 7000 ms and each later one is half as long again: 7000, 10500, 15750. Probes
  // therefore come at 7010, 17510 and 33260.
  EXPECT_EQ(probes[1] - probes[0], 10500u);
  EXPECT_EQ(probes[2] - probes[1], 15750u);
}

TEST(Rudp, AWindowQuestionIsAnsweredInTheNextFlush) {
  Block block;
  block.control.fn_update(0);
  block.control.fn_input(Segment(83, 0));
  block.sent.clear();
  block.control.fn_flush();
  ASSERT_EQ(block.sent.size(), 1u);
  // The answer goes out although there is no data to send or acknowledge.
  EXPECT_EQ(Commands(block.sent[0]), (std::vector<std::uint32_t>{84}));
}

TEST(Rudp, SettingsOutsideTheirRangeAreIgnored) {
  Block block;
  block.control.fn_set_mtu(49);
  EXPECT_EQ(block.control.mtu_u32, 1200u);
  block.control.fn_set_mtu(5000);  // would overrun a segment's buffer
  EXPECT_EQ(block.control.mtu_u32, 1200u);
  // Neither value takes effect: the windows stay at their defaults of 32 and 128.
  block.control.fn_set_window_size(0, 64);
  EXPECT_EQ(block.control.snd_wnd_u32, 32u);
  EXPECT_EQ(block.control.rcv_wnd_u32, 128u);
}

// The heart of the link: over a channel that loses 30 % of datagrams both ways, duplicates and reorders
// them, with the clock and the sequence numbers wrapping on the way, every message arrives once, whole
// and in order, the largest one included.
TEST(Rudp, EveryMessageArrivesOnceAndInOrderOverABadChannel) {
  for (std::uint32_t seed : {1u, 2u, 3u}) {
    Block sender;
    Block receiver;
    UseGameSettings(sender.control);
    UseGameSettings(receiver.control);
    const std::uint32_t firstSn = 0xFFFFFF00u;
    // Both ends have to start from the same number, or the first segments would lie outside the
    // receiver's window. It leaves 256 segments before the wrap, about as many as one largest
    // message needs.
    sender.control.snd_nxt_u32 = sender.control.snd_una_u32 = firstSn;
    receiver.control.rcv_nxt_u32 = firstSn;
    SimChannel forward(seed, {.loss = 0.3, .duplicate = 0.1, .jitter = 30});
    SimChannel backward(seed + 100, {.loss = 0.3, .duplicate = 0.1, .jitter = 30});

    std::mt19937 random(seed);
    std::vector<std::vector<std::uint8_t>> messages;
    // The edges of the cutting: one full fragment, one byte into a second, and twice the full 255
    // fragments with a tiny message between them.
    const std::size_t sizes[] = {1, 1175, 1176, 299625, 2, 299625};
    for (std::size_t size : sizes) messages.emplace_back(size);
    for (int i = 0; i < 150; ++i) messages.emplace_back(1 + random() % 20000);
    for (std::size_t i = 0; i < messages.size(); ++i) {
      for (std::size_t j = 0; j < messages[i].size(); ++j)
        messages[i][j] = static_cast<std::uint8_t>(i * 31 + j);
      ASSERT_EQ(sender.control.fn_send(messages[i]), 0);
    }

    // Kept in 64 bits for the channels, which need a time that goes on rising, and cut to 32 for
    // the control blocks. It passes the 32-bit limit after 51 steps.
    std::uint64_t now = 0xFFFFFFFFull - 50;  // the clock wraps in the middle of the run
    std::vector<std::uint8_t> into(300000);
    std::size_t received = 0;
    // The bound makes a stuck link fail the test instead of hanging it.
    for (int step = 0; step < 600000 && received < messages.size(); ++step, ++now) {
      for (auto& payload : sender.sent) forward.Send(payload, now);
      for (auto& payload : receiver.sent) backward.Send(payload, now);
      sender.sent.clear();
      receiver.sent.clear();
      forward.Deliver(now, [&](std::vector<std::uint8_t>& bytes) { receiver.control.fn_input(bytes); });
      backward.Deliver(now, [&](std::vector<std::uint8_t>& bytes) { sender.control.fn_input(bytes); });
      sender.control.fn_update(static_cast<std::uint32_t>(now));
      receiver.control.fn_update(static_cast<std::uint32_t>(now));
      // Takes out everything that is complete; any negative result ends the loop.
      for (int size; (size = receiver.control.fn_receive(into)) >= 0;) {
        // Guards the index below, should a message arrive twice after the last one was due.
        ASSERT_LT(received, messages.size());
        ASSERT_EQ(static_cast<std::size_t>(size), messages[received].size()) << "message " << received;
        ASSERT_TRUE(std::equal(messages[received].begin(), messages[received].end(), into.begin()));
        ++received;
      }
    }
    EXPECT_EQ(received, messages.size()) << "seed " << seed;
    EXPECT_GT(now, 0xFFFFFFFFull) << "the clock wrapped";
    EXPECT_LT(receiver.control.rcv_nxt_u32, firstSn) << "the sequence numbers wrapped";
    EXPECT_EQ(receiver.control.fn_receive(into), -1) << "nothing twice";
    // No segment reached the limit of 40 transmissions, so the link survived the loss as well as
    // delivering.
    EXPECT_EQ(sender.control.state_s32, 0);
  }
}

#include "net/transport/rudp.h"

#include <algorithm>
#include <cstring>

#include "net/transport/net_utilities.h"

namespace {

// Lives as long as the process: the relay's globals, made before the first segment, give their
// connections' segments back here while the program exits, after a pool of static lifetime is gone.
std::deque<rudp_segment_ptr>& Pool() {
  static auto* pool = new std::deque<rudp_segment_ptr>;
  return *pool;
}

void PutU32(std::uint8_t* at, std::uint32_t value) { std::memcpy(at, &value, 4); }
void PutU16(std::uint8_t* at, std::uint16_t value) { std::memcpy(at, &value, 2); }
std::uint32_t GetU32(const std::uint8_t* at) {
  std::uint32_t value;
  std::memcpy(&value, at, 4);
  return value;
}
std::uint16_t GetU16(const std::uint8_t* at) {
  std::uint16_t value;
  std::memcpy(&value, at, 2);
  return value;
}

bool Before(std::uint32_t a, std::uint32_t b) { return rudp_time_diff(a, b) < 0; }
bool After(std::uint32_t a, std::uint32_t b) { return rudp_time_diff(a, b) > 0; }

}  // namespace

int rudp_segment::fn_encode(std::uint8_t* at) const {
  PutU32(at, conv_u32);
  at[4] = static_cast<std::uint8_t>(cmd_u32);
  at[5] = static_cast<std::uint8_t>(frg_u32);
  PutU16(at + 6, static_cast<std::uint16_t>(wnd_u32));
  PutU32(at + 8, ts_u32);
  PutU32(at + 12, sn_u32);
  PutU32(at + 16, una_u32);
  PutU32(at + 20, data_pos);
  return rudp_overhead_s32;
}

void rudp_segment::fn_reset() {
  conv_u32 = cmd_u32 = frg_u32 = wnd_u32 = ts_u32 = sn_u32 = una_u32 = resendts_u32 = 0;
  rto_s32 = 0;
  fastack_u32 = xmit_u32 = data_pos = 0;
}

rudp_segment_ptr rudp_segment_get_from_pool() {
  auto& pool = Pool();
  if (pool.empty()) return std::make_unique<rudp_segment>();
  rudp_segment_ptr segment = std::move(pool.front());
  pool.pop_front();
  return segment;
}

void rudp_segment_return_to_pool(rudp_segment_ptr segment) {
  if (!segment) return;
  segment->fn_reset();
  Pool().push_back(std::move(segment));
}

rudp::rudp(std::uint32_t conversation, output callback)
    : conv_u32(conversation), output_callback(std::move(callback)) {
  buffer.resize((mtu_u32 + rudp_overhead_s32) * 3);
}

rudp::~rudp() { fn_dispose(); }

void rudp::fn_dispose() {
  for (auto* list : {&snd_queue, &snd_buf, &rcv_buf, &rcv_queue}) {
    for (auto& segment : *list) rudp_segment_return_to_pool(std::move(segment));
    list->clear();
  }
  ack_list.clear();
  buffer.clear();
  buffer.shrink_to_fit();
}

int rudp::fn_send(std::span<const std::uint8_t> message) {
  if (message.size() > 0x7FFFFFFF) return -1;
  const std::size_t length = message.size();
  const std::size_t count = length <= mss_u32 ? 1 : (length + mss_u32 - 1) / mss_u32;
  if (count > static_cast<std::size_t>(rudp_frg_max_s32)) return -1;
  if (count >= rcv_wnd_u32) return -2;
  std::size_t offset = 0;
  for (std::size_t i = 0; i < count; ++i) {
    rudp_segment_ptr segment = rudp_segment_get_from_pool();
    const std::size_t size = std::min<std::size_t>(mss_u32, length - offset);
    if (size > 0) std::memcpy(segment->data.data(), message.data() + offset, size);
    segment->data_pos = static_cast<std::uint32_t>(size);
    segment->frg_u32 = static_cast<std::uint32_t>(count - i - 1);
    offset += size;
    snd_queue.push_back(std::move(segment));
  }
  return 0;
}

int rudp::fn_peek_size() const {
  if (rcv_queue.empty()) return -1;
  const rudp_segment& head = *rcv_queue.front();
  if (head.frg_u32 == 0) return static_cast<int>(head.data_pos);
  if (rcv_queue.size() < head.frg_u32 + 1) return -1;
  int length = 0;
  for (const auto& segment : rcv_queue) {
    length += static_cast<int>(segment->data_pos);
    if (segment->frg_u32 == 0) break;
  }
  return length;
}

int rudp::fn_receive(std::span<std::uint8_t> into) {
  if (rcv_queue.empty()) return -1;
  const int size = fn_peek_size();
  if (size < 0) return -2;
  if (static_cast<std::size_t>(size) > into.size()) return -3;
  const bool recover = rcv_queue.size() >= rcv_wnd_u32;
  std::size_t written = 0;
  while (!rcv_queue.empty()) {
    rudp_segment_ptr segment = std::move(rcv_queue.front());
    rcv_queue.pop_front();
    if (segment->data_pos > 0) std::memcpy(into.data() + written, segment->data.data(), segment->data_pos);
    written += segment->data_pos;
    const bool last = segment->frg_u32 == 0;
    rudp_segment_return_to_pool(std::move(segment));
    if (last) break;
  }
  MoveInOrder();
  if (rcv_queue.size() < rcv_wnd_u32 && recover) probe_u32 |= rudp_ask_tell_s32;
  return static_cast<int>(written);
}

void rudp::MoveInOrder() {
  while (!rcv_buf.empty() && rcv_buf.front()->sn_u32 == rcv_nxt_u32 && rcv_queue.size() < rcv_wnd_u32) {
    rcv_queue.push_back(std::move(rcv_buf.front()));
    rcv_buf.pop_front();
    ++rcv_nxt_u32;
  }
}

void rudp::UpdateAck(std::int32_t rtt) {
  // The sample rests on a time stamp that the peer echoes; a forged one must not overflow the sums.
  rtt = std::min(rtt, rudp_rto_max_s32);
  if (rx_srtt_s32 == 0) {
    rx_srtt_s32 = rtt;
    rx_rttval_s32 = rtt / 2;
  } else {
    const std::int32_t delta = rtt > rx_srtt_s32 ? rtt - rx_srtt_s32 : rx_srtt_s32 - rtt;
    rx_rttval_s32 = (3 * rx_rttval_s32 + delta) / 4;
    rx_srtt_s32 = std::max((7 * rx_srtt_s32 + rtt) / 8, 1);
  }
  const std::int64_t rto =
      static_cast<std::int64_t>(rx_srtt_s32) + std::max<std::int64_t>(interval_u32, 4ll * rx_rttval_s32);
  rx_rto_s32 = static_cast<std::int32_t>(std::clamp<std::int64_t>(rto, rx_minrto_s32, rudp_rto_max_s32));
}

void rudp::ShrinkBuffer() { snd_una_u32 = snd_buf.empty() ? snd_nxt_u32 : snd_buf.front()->sn_u32; }

void rudp::ParseUna(std::uint32_t una) {
  while (!snd_buf.empty() && Before(snd_buf.front()->sn_u32, una)) {
    rudp_segment_return_to_pool(std::move(snd_buf.front()));
    snd_buf.pop_front();
  }
}

void rudp::ParseAck(std::uint32_t sn) {
  if (Before(sn, snd_una_u32) || !Before(sn, snd_nxt_u32)) return;
  for (auto it = snd_buf.begin(); it != snd_buf.end(); ++it) {
    if ((*it)->sn_u32 == sn) {
      rudp_segment_return_to_pool(std::move(*it));
      snd_buf.erase(it);
      break;
    }
    if (Before(sn, (*it)->sn_u32)) break;
  }
}

void rudp::ParseFastAck(std::uint32_t sn) {
  if (Before(sn, snd_una_u32) || !Before(sn, snd_nxt_u32)) return;
  for (auto& segment : snd_buf) {
    if (Before(sn, segment->sn_u32)) break;
    if (sn != segment->sn_u32) ++segment->fastack_u32;
  }
}

void rudp::ParseData(rudp_segment_ptr segment) {
  const std::uint32_t sn = segment->sn_u32;
  if (!Before(sn, rcv_nxt_u32 + rcv_wnd_u32) || Before(sn, rcv_nxt_u32)) {
    rudp_segment_return_to_pool(std::move(segment));
    return;
  }
  auto place = rcv_buf.end();
  bool repeat = false;
  while (place != rcv_buf.begin()) {
    auto previous = std::prev(place);
    if ((*previous)->sn_u32 == sn) {
      repeat = true;
      break;
    }
    if (After(sn, (*previous)->sn_u32)) break;
    place = previous;
  }
  if (repeat) {
    rudp_segment_return_to_pool(std::move(segment));
  } else {
    rcv_buf.insert(place, std::move(segment));
  }
  MoveInOrder();
}

int rudp::fn_input(std::span<const std::uint8_t> payload) {
  const std::uint32_t previousUna = snd_una_u32;
  if (payload.data() == nullptr || payload.size() < static_cast<std::size_t>(rudp_overhead_s32)) return -1;
  const std::uint8_t* at = payload.data();
  std::size_t remaining = payload.size();
  bool sawAck = false;
  std::uint32_t maxack = 0;
  while (remaining >= static_cast<std::size_t>(rudp_overhead_s32)) {
    const std::uint32_t conv = GetU32(at);
    if (conv != conv_u32) return -1;
    const std::uint32_t cmd = at[4];
    const std::uint32_t frg = at[5];
    const std::uint32_t wnd = GetU16(at + 6);
    const std::uint32_t ts = GetU32(at + 8);
    const std::uint32_t sn = GetU32(at + 12);
    const std::uint32_t una = GetU32(at + 16);
    const std::uint32_t len = GetU32(at + 20);
    at += rudp_overhead_s32;
    remaining -= rudp_overhead_s32;
    if (len > remaining || math_uint32_to_int32(len) < 0) return -2;
    if (cmd < static_cast<std::uint32_t>(rudp_cmd_push_s32) ||
        cmd > static_cast<std::uint32_t>(rudp_cmd_wins_s32)) {
      return -3;
    }
    rmt_wnd_u32 = wnd;
    ParseUna(una);
    ShrinkBuffer();
    if (cmd == static_cast<std::uint32_t>(rudp_cmd_ack_s32)) {
      if (rudp_time_diff(current_u32, ts) >= 0) UpdateAck(rudp_time_diff(current_u32, ts));
      ParseAck(sn);
      ShrinkBuffer();
      if (!sawAck) {
        sawAck = true;
        maxack = sn;
      } else if (After(sn, maxack)) {
        maxack = sn;
      }
    } else if (cmd == static_cast<std::uint32_t>(rudp_cmd_push_s32)) {
      if (Before(sn, rcv_nxt_u32 + rcv_wnd_u32)) {
        ack_list.push_back({sn, ts});
        // A fragment larger than a segment's buffer cannot come from a sender of this protocol.
        if (!Before(sn, rcv_nxt_u32) && len <= rudp_mtu_def_u32) {
          rudp_segment_ptr segment = rudp_segment_get_from_pool();
          segment->conv_u32 = conv;
          segment->cmd_u32 = cmd;
          segment->frg_u32 = frg;
          segment->wnd_u32 = wnd;
          segment->ts_u32 = ts;
          segment->sn_u32 = sn;
          segment->una_u32 = una;
          segment->data_pos = len;
          if (len > 0) std::memcpy(segment->data.data(), at, len);
          ParseData(std::move(segment));
        }
      }
    } else if (cmd == static_cast<std::uint32_t>(rudp_cmd_wask_s32)) {
      probe_u32 |= rudp_ask_tell_s32;
    }
    at += len;
    remaining -= len;
  }
  if (sawAck) ParseFastAck(maxack);
  if (After(snd_una_u32, previousUna) && cwnd_u32 < rmt_wnd_u32) {
    const std::uint32_t mss = mss_u32;
    if (cwnd_u32 < ssthresh_u32) {
      ++cwnd_u32;
      incr_u32 += mss;
    } else {
      incr_u32 = std::max(incr_u32, mss);
      incr_u32 += mss * mss / incr_u32 + mss / 16;
      if ((cwnd_u32 + 1) * mss <= incr_u32) cwnd_u32 = (incr_u32 + mss - 1) / std::max(mss, 1u);
    }
    if (cwnd_u32 > rmt_wnd_u32) {
      cwnd_u32 = rmt_wnd_u32;
      incr_u32 = rmt_wnd_u32 * mss;
    }
  }
  return 0;
}

std::uint32_t rudp::WindowUnused() const {
  return rcv_queue.size() < rcv_wnd_u32 ? rcv_wnd_u32 - static_cast<std::uint32_t>(rcv_queue.size()) : 0;
}

void rudp::fn_flush() {
  if (!updated) return;
  const std::uint32_t current = current_u32;
  std::size_t offset = 0;
  auto emit = [&](std::size_t needed) {
    if (offset + needed > mtu_u32) {
      output_callback({buffer.data(), offset});
      offset = 0;
    }
  };
  rudp_segment probe;
  probe.conv_u32 = conv_u32;
  probe.cmd_u32 = rudp_cmd_ack_s32;
  probe.wnd_u32 = WindowUnused();
  probe.una_u32 = rcv_nxt_u32;

  for (const ack_item& ack : ack_list) {
    emit(rudp_overhead_s32);
    probe.sn_u32 = ack.serialNumber;
    probe.ts_u32 = ack.timestamp;
    offset += probe.fn_encode(buffer.data() + offset);
  }
  ack_list.clear();

  if (rmt_wnd_u32 == 0) {
    if (probe_wait_u32 == 0) {
      probe_wait_u32 = rudp_probe_init_s32;
      ts_probe_u32 = current + probe_wait_u32;
    } else if (rudp_time_diff(current, ts_probe_u32) >= 0) {
      probe_wait_u32 = std::max<std::uint32_t>(probe_wait_u32, rudp_probe_init_s32);
      probe_wait_u32 += probe_wait_u32 / 2;
      probe_wait_u32 = std::min<std::uint32_t>(probe_wait_u32, rudp_probe_limit_s32);
      ts_probe_u32 = current + probe_wait_u32;
      probe_u32 |= rudp_ask_send_s32;
    }
  } else {
    ts_probe_u32 = 0;
    probe_wait_u32 = 0;
  }
  if (probe_u32 & rudp_ask_send_s32) {
    probe.cmd_u32 = rudp_cmd_wask_s32;
    emit(rudp_overhead_s32);
    offset += probe.fn_encode(buffer.data() + offset);
  }
  if (probe_u32 & rudp_ask_tell_s32) {
    probe.cmd_u32 = rudp_cmd_wins_s32;
    emit(rudp_overhead_s32);
    offset += probe.fn_encode(buffer.data() + offset);
  }
  probe_u32 = 0;

  std::uint32_t window = std::min(snd_wnd_u32, rmt_wnd_u32);
  if (!nocwnd) window = std::min(cwnd_u32, window);
  while (Before(snd_nxt_u32, snd_una_u32 + window) && !snd_queue.empty()) {
    rudp_segment_ptr segment = std::move(snd_queue.front());
    snd_queue.pop_front();
    segment->conv_u32 = conv_u32;
    segment->cmd_u32 = rudp_cmd_push_s32;
    segment->wnd_u32 = probe.wnd_u32;
    segment->ts_u32 = current;
    segment->sn_u32 = snd_nxt_u32++;
    segment->una_u32 = rcv_nxt_u32;
    segment->resendts_u32 = current;
    segment->rto_s32 = rx_rto_s32;
    segment->fastack_u32 = 0;
    segment->xmit_u32 = 0;
    snd_buf.push_back(std::move(segment));
  }

  const std::uint32_t resent = fastresend_s32 > 0 ? static_cast<std::uint32_t>(fastresend_s32) : 0xFFFFFFFFu;
  const std::uint32_t rtomin = nodelay_u32 == 0 ? static_cast<std::uint32_t>(rx_rto_s32 >> 3) : 0;
  bool lost = false;
  bool change = false;
  for (auto& segment : snd_buf) {
    bool send = false;
    if (segment->xmit_u32 == 0) {
      send = true;
      segment->xmit_u32 = 1;
      segment->rto_s32 = rx_rto_s32;
      segment->resendts_u32 = current + segment->rto_s32 + rtomin;
    } else if (rudp_time_diff(current, segment->resendts_u32) >= 0) {
      send = true;
      ++segment->xmit_u32;
      if (nodelay_u32 == 0) {
        segment->rto_s32 += std::max(segment->rto_s32, rx_rto_s32);
      } else if (nodelay_u32 == 1) {
        segment->rto_s32 += segment->rto_s32 / 2;
      } else {
        segment->rto_s32 += rx_rto_s32 / 2;
      }
      segment->resendts_u32 = current + segment->rto_s32;
      lost = true;
    } else if (segment->fastack_u32 >= resent &&
               (static_cast<std::int64_t>(segment->xmit_u32) <= fastlimit_s32 || fastlimit_s32 <= 0)) {
      send = true;
      ++segment->xmit_u32;
      segment->fastack_u32 = 0;
      segment->resendts_u32 = current + segment->rto_s32;
      change = true;
    }
    if (!send) continue;
    segment->ts_u32 = current;
    segment->wnd_u32 = probe.wnd_u32;
    segment->una_u32 = rcv_nxt_u32;
    emit(rudp_overhead_s32 + segment->data_pos);
    offset += segment->fn_encode(buffer.data() + offset);
    if (segment->data_pos > 0) std::memcpy(buffer.data() + offset, segment->data.data(), segment->data_pos);
    offset += segment->data_pos;
    if (segment->xmit_u32 >= dead_link_u32) state_s32 = -1;
  }
  if (offset > 0) output_callback({buffer.data(), offset});

  if (change) {
    const std::uint32_t inflight = snd_nxt_u32 - snd_una_u32;
    ssthresh_u32 = std::max<std::uint32_t>(inflight / 2, rudp_thresh_min_s32);
    cwnd_u32 = ssthresh_u32 + resent;
    incr_u32 = cwnd_u32 * mss_u32;
  }
  if (lost) {
    ssthresh_u32 = std::max<std::uint32_t>(window / 2, rudp_thresh_min_s32);
    cwnd_u32 = 1;
    incr_u32 = mss_u32;
  }
  if (cwnd_u32 < 1) {
    cwnd_u32 = 1;
    incr_u32 = mss_u32;
  }
}

void rudp::fn_update(std::uint32_t current) {
  current_u32 = current;
  if (!updated) {
    updated = true;
    ts_flush_u32 = current;
  }
  std::int32_t slap = rudp_time_diff(current, ts_flush_u32);
  if (slap >= 10000 || slap < -10000) {
    ts_flush_u32 = current;
    slap = 0;
  }
  if (slap >= 0) {
    ts_flush_u32 += interval_u32;
    if (rudp_time_diff(current, ts_flush_u32) >= 0) ts_flush_u32 = current + interval_u32;
    fn_flush();
  }
}

void rudp::fn_set_mtu(int mtu) {
  if (mtu < 50 || mtu < rudp_overhead_s32) return;
  // A segment's data buffer holds at most the default MTU; a larger one would overrun it.
  if (mtu > static_cast<int>(rudp_mtu_def_u32)) return;
  buffer.assign((static_cast<std::size_t>(mtu) + rudp_overhead_s32) * 3, 0);
  mtu_u32 = static_cast<std::uint32_t>(mtu);
  mss_u32 = mtu_u32 - rudp_overhead_s32;
}

void rudp::fn_set_nodelay(int nodelay, int interval, int resend, bool noCongestionWindow) {
  nodelay_u32 = static_cast<std::uint32_t>(nodelay);
  rx_minrto_s32 = nodelay != 0 ? rudp_rto_ndl_s32 : rudp_rto_min_s32;
  if (interval >= 0) interval_u32 = static_cast<std::uint32_t>(std::clamp(interval, 10, 5000));
  if (resend >= 0) fastresend_s32 = resend;
  nocwnd = noCongestionWindow;
}

void rudp::fn_set_window_size(int send, int receive) {
  if (send > 0) snd_wnd_u32 = static_cast<std::uint32_t>(send);
  if (receive > 0)
    rcv_wnd_u32 = std::max<std::uint32_t>(static_cast<std::uint32_t>(receive), rudp_wnd_rcv_u32);
}

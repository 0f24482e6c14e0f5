#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <span>
#include <vector>

// The reliable-UDP engine at the bottom of the multiplayer stack. A control block cuts messages into
// numbered segments, hands datagram payloads to its output callback, acknowledges and reorders what
// arrives, retransmits on time-out and on skipped acknowledgements, probes a closed remote window and
// keeps a congestion window. It knows no sockets and no clock: its owner feeds it received payloads,
// reads whole messages out of it and updates it with the time in milliseconds. Every failure is a
// negative return value. Numbers and times are unsigned 32-bit and wrap.

inline constexpr std::int32_t rudp_rto_ndl_s32 = 30;
inline constexpr std::int32_t rudp_rto_min_s32 = 100;
inline constexpr std::int32_t rudp_rto_def_s32 = 200;
inline constexpr std::int32_t rudp_rto_max_s32 = 60000;
inline constexpr std::int32_t rudp_cmd_push_s32 = 81;
inline constexpr std::int32_t rudp_cmd_ack_s32 = 82;
inline constexpr std::int32_t rudp_cmd_wask_s32 = 83;
inline constexpr std::int32_t rudp_cmd_wins_s32 = 84;
inline constexpr std::int32_t rudp_ask_send_s32 = 1;
inline constexpr std::int32_t rudp_ask_tell_s32 = 2;
inline constexpr std::uint32_t rudp_wnd_snd_u32 = 32;
inline constexpr std::uint32_t rudp_wnd_rcv_u32 = 128;
inline constexpr std::uint32_t rudp_mtu_def_u32 = 1200;
inline constexpr std::uint32_t rudp_interval_u32 = 100;
inline constexpr std::int32_t rudp_overhead_s32 = 24;
inline constexpr std::int32_t rudp_frg_max_s32 = 255;
inline constexpr std::uint32_t rudp_deadlink_u32 = 20;
inline constexpr std::uint32_t rudp_thresh_init_u32 = 2;
inline constexpr std::int32_t rudp_thresh_min_s32 = 2;
inline constexpr std::int32_t rudp_probe_init_s32 = 7000;
inline constexpr std::int32_t rudp_probe_limit_s32 = 120000;
inline constexpr std::int32_t rudp_fastack_limit_s32 = 5;

// One fragment in flight or in a queue, with its own data buffer.
struct rudp_segment {
  std::uint32_t conv_u32 = 0;
  std::uint32_t cmd_u32 = 0;
  std::uint32_t frg_u32 = 0;
  std::uint32_t wnd_u32 = 0;
  std::uint32_t ts_u32 = 0;
  std::uint32_t sn_u32 = 0;
  std::uint32_t una_u32 = 0;
  std::uint32_t resendts_u32 = 0;
  std::int32_t rto_s32 = 0;
  std::uint32_t fastack_u32 = 0;
  std::uint32_t xmit_u32 = 0;
  std::array<std::uint8_t, rudp_mtu_def_u32> data{};
  std::uint32_t data_pos = 0;

  // Writes the 24-byte header at `at`, with data_pos as its length; returns 24.
  int fn_encode(std::uint8_t* at) const;
  void fn_reset();
};

using rudp_segment_ptr = std::unique_ptr<rudp_segment>;

// The process-wide pool of free segments: taken oldest first, never shrunk.
rudp_segment_ptr rudp_segment_get_from_pool();
void rudp_segment_return_to_pool(rudp_segment_ptr segment);

struct ack_item {
  std::uint32_t serialNumber = 0;
  std::uint32_t timestamp = 0;
};

class rudp {
 public:
  using output = std::function<void(std::span<const std::uint8_t> payload)>;

  rudp(std::uint32_t conversation, output callback);
  ~rudp();
  rudp(const rudp&) = delete;
  rudp& operator=(const rudp&) = delete;

  // 0; -1 for a negative length or more than 255 fragments; -2 when the fragments would not fit the
  // receive window. Nothing leaves before a flush.
  int fn_send(std::span<const std::uint8_t> message);
  // The size of the next whole message, or -1.
  int fn_peek_size() const;
  // Bytes written to the start of `into`; -1 nothing queued, -2 incomplete, -3 larger than `into`.
  int fn_receive(std::span<std::uint8_t> into);
  // 0, or -1 (too short, another conversation), -2 (a length past the end), -3 (an unknown command).
  int fn_input(std::span<const std::uint8_t> payload);
  void fn_update(std::uint32_t current);
  // Sends acknowledgements, probes and data now; nothing before the first update.
  void fn_flush();
  void fn_set_mtu(int mtu);
  void fn_set_nodelay(int nodelay, int interval, int resend, bool nocwnd);
  void fn_set_window_size(int send, int receive);
  void fn_dispose();

  std::uint32_t conv_u32;
  output output_callback;
  std::uint32_t snd_wnd_u32 = rudp_wnd_snd_u32;
  std::uint32_t rcv_wnd_u32 = rudp_wnd_rcv_u32;
  std::uint32_t rmt_wnd_u32 = rudp_wnd_rcv_u32;
  std::uint32_t mtu_u32 = rudp_mtu_def_u32;
  std::uint32_t mss_u32 = rudp_mtu_def_u32 - rudp_overhead_s32;
  std::int32_t rx_rto_s32 = rudp_rto_def_s32;
  std::int32_t rx_minrto_s32 = rudp_rto_min_s32;
  std::int32_t rx_srtt_s32 = 0;
  std::int32_t rx_rttval_s32 = 0;
  std::uint32_t interval_u32 = rudp_interval_u32;
  std::uint32_t ts_flush_u32 = rudp_interval_u32;
  std::uint32_t ssthresh_u32 = rudp_thresh_init_u32;
  std::uint32_t cwnd_u32 = 0;
  std::uint32_t incr_u32 = 0;
  std::int32_t fastresend_s32 = 0;
  std::int32_t fastlimit_s32 = rudp_fastack_limit_s32;
  std::uint32_t nodelay_u32 = 0;
  bool nocwnd = false;
  std::uint32_t dead_link_u32 = rudp_deadlink_u32;
  std::int32_t state_s32 = 0;
  std::vector<std::uint8_t> buffer;
  std::deque<rudp_segment_ptr> snd_queue;
  std::deque<rudp_segment_ptr> snd_buf;
  std::deque<rudp_segment_ptr> rcv_buf;
  std::deque<rudp_segment_ptr> rcv_queue;
  std::vector<ack_item> ack_list;
  std::uint32_t rcv_nxt_u32 = 0;
  std::uint32_t snd_una_u32 = 0;
  std::uint32_t snd_nxt_u32 = 0;
  std::uint32_t probe_u32 = 0;
  std::uint32_t ts_probe_u32 = 0;
  std::uint32_t probe_wait_u32 = 0;
  std::uint32_t current_u32 = 0;
  bool updated = false;

 private:
  void UpdateAck(std::int32_t rtt);
  void ShrinkBuffer();
  void ParseUna(std::uint32_t una);
  void ParseAck(std::uint32_t sn);
  void ParseFastAck(std::uint32_t sn);
  void ParseData(rudp_segment_ptr segment);
  void MoveInOrder();
  std::uint32_t WindowUnused() const;
};

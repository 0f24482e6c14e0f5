/*
 * Builds a session with a handshake, pings and time-outs on top of one reliable-UDP control block.
 * An unreliable datagram given to fn_raw_input reaches the data callback at once, while a reliable
 * one only enters the control block and is read as part of a whole message in fn_tick_incoming.
 * Outgoing reliable messages gain a header byte in SendReliable, are cut up by the control block
 * and come back through RawSendReliable, which adds the channel byte. fn_setup_rudp has to run
 * first, since it creates the control block, starts the timer and leaves the disconnected state.
 * Faults, time-outs and requests all end in fn_disconnect.
 */
#include "net/transport/rudp_connection.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <exception>

#include "engine/base/format.h"
#include "engine/base/log.h"

const rudp_clock& rudp_system_clock() {
  static const rudp_clock clock = [] {
    return static_cast<std::uint64_t>(std::chrono::duration_cast<std::chrono::microseconds>(
                                          std::chrono::steady_clock::now().time_since_epoch())
                                          .count());
  };
  return clock;
}

rudp_connection::rudp_connection(rudp_clock clock) { ref_timer.clock = std::move(clock); }

rudp_connection::~rudp_connection() = default;

void rudp_connection::fn_setup_rudp(bool nodelay, int interval, int fast_resend, bool congestion_window,
                                    int send_window, int receive_window, std::uint32_t timeOut,
                                    std::uint32_t dead_link) {
  rudp_instance =
      std::make_unique<rudp>(0, [this](std::span<const std::uint8_t> payload) { RawSendReliable(payload); });
  rudp_instance->fn_set_nodelay(nodelay ? 1 : 0, interval, fast_resend, !congestion_window);
  rudp_instance->fn_set_window_size(send_window, receive_window);
  // One byte of each datagram is kept for the channel: the control block may fill 1199 bytes, and
  // RawSendReliable then fits the whole into its 1200-byte buffer.
  rudp_instance->fn_set_mtu(rudp_mtu_def_u32 - rudp_channel_header_size);
  rudp_instance->dead_link_u32 = dead_link;
  // Read after the window size is set, so the limit follows the window the control block really
  // holds. For a window of 128 it is 1 + 149224 = 149225 bytes, which is 127 fragments of 1175
  // bytes, one fewer than the window.
  max_message_size = 1 + rudp_reliable_max_message_size(rudp_instance->rcv_wnd_u32);
  time_out = timeOut;
  state = rudp_state_connected;
  // Elapsed time restarts at 0, which matches the initial receive and ping times of a new
  // connection, so its time-out counts from here.
  ref_timer.fn_start();
}

void rudp_connection::ReportError(int code, const std::string& text) {
  if (on_error_callback) on_error_callback(code, text);
}

// Turns an exception thrown inside a tick into an ordinary end of the link, so it does not travel
// on into the caller's loop.
void rudp_connection::Fail(const char* what) {
  LogDebug("RUDP exception: {}", what);
  ReportError(rudp_error_congestion, std::string("RUDP disconnected due to exception ") + what);
  fn_disconnect();
}

void rudp_connection::fn_tick_incoming() {
  try {
    const std::uint32_t now = ref_timer.fn_get_elapsed_milliseconds();
    if (state == rudp_state_connected) {
      TickConnected(now);
    } else if (state == rudp_state_authenticated) {
      TickAuthenticated(now);
    }
  } catch (const std::exception& failure) {
    Fail(failure.what());
  }
}

void rudp_connection::CommonChecks(std::uint32_t now) {
  // Acknowledgements alone do not refresh the receive time; a whole reliable message or an
  // accepted unreliable datagram does. An idle link therefore lives on the other end's pings, sent
  // every 1000 ms against a default time-out of 10000 ms.
  if (rudp_time_diff(now, last_receive_time_u32 + time_out) >= 0) {
    ReportError(rudp_error_timeout,
                Format("RUDP: Connection timed out after not receiving any message for {}ms. Disconnecting.",
                       time_out));
    fn_disconnect();
  }
  if (rudp_instance && rudp_instance->state_s32 == -1) {
    ReportError(rudp_error_timeout,
                Format("RUDP Connection dead_link detected: a message was retransmitted {} times "
                       "without ack. Disconnecting.",
                       rudp_instance->dead_link_u32));
    fn_disconnect();
  }
  if (rudp_time_diff(now, last_ping_time_u32 + rudp_ping_interval) >= 0) {
    fn_send_ping();
    last_ping_time_u32 = now;
  }
  if (rudp_instance) {
    const std::size_t held = rudp_instance->rcv_queue.size() + rudp_instance->snd_queue.size() +
                             rudp_instance->rcv_buf.size() + rudp_instance->snd_buf.size();
    if (held >= queue_disconnect_threshold) {
      ReportError(
          rudp_error_congestion,
          "Try to Enable NoDelay, decrease INTERVAL, disable Congestion Window (= enable NOCWND!), increase "
          "SEND/RECV WINDOW or compress data.");
      // Dropping the messages that still wait for a sequence number lets the disconnect message
      // queue up directly behind the segments already in flight. The moves leave null pointers
      // behind, hence the clear.
      for (auto& segment : rudp_instance->snd_queue) rudp_segment_return_to_pool(std::move(segment));
      rudp_instance->snd_queue.clear();
      fn_disconnect();
    }
  }
}

// Zero stands both for nothing to read and for a failure that has already ended the link, so
// callers simply stop on it.
std::size_t rudp_connection::ReadMessage() {
  if (!rudp_instance) return 0;
  const int size = rudp_instance->fn_peek_size();
  if (size <= 0) return 0;
  // Tested before the buffer grows, so the size announced by the other end cannot push the
  // allocation past the limit.
  if (static_cast<std::size_t>(size) > max_message_size) {
    ReportError(
        rudp_error_invalid_receive,
        Format("RUDP: possible allocation attack for msgSize {} > buffer {}. Disconnecting the connection.",
               size, max_message_size));
    fn_disconnect();
    return 0;
  }
  if (rudp_message_buffer.Size() < static_cast<std::size_t>(size)) rudp_message_buffer.Resize(size);
  const int received = rudp_instance->fn_receive({rudp_message_buffer.Data(), rudp_message_buffer.Size()});
  if (received < 0) {
    ReportError(rudp_error_invalid_receive,
                Format("Receive failed with error={}. closing connection.", received));
    fn_disconnect();
    return 0;
  }
  last_receive_time_u32 = ref_timer.fn_get_elapsed_milliseconds();
  return static_cast<std::size_t>(received);
}

void rudp_connection::TickConnected(std::uint32_t now) {
  CommonChecks(now);
  // The checks may have ended the link, and a message must not be handled after that.
  if (state != rudp_state_connected) return;
  // One message is read per tick in this state. Data that arrived right behind the handshake stays
  // queued until the next tick, which goes to TickAuthenticated.
  const std::size_t size = ReadMessage();
  if (size == 0) return;
  const std::uint8_t header = rudp_message_buffer.Data()[0];
  switch (header) {
    case rudp_header_handshake:
      LogDebug("RUDP: received handshake");
      state = rudp_state_authenticated;
      if (on_authenticated_callback) on_authenticated_callback();
      break;
    case rudp_header_data:
    case rudp_header_disconnect:
      ReportError(
          rudp_error_invalid_receive,
          Format("RUDP: received invalid header {} while Connected. Disconnecting the connection.", header));
      fn_disconnect();
      break;
    // A ping needs no answer here: reading it has already refreshed the receive time.
    default: break;
  }
}

void rudp_connection::TickAuthenticated(std::uint32_t now) {
  CommonChecks(now);
  // A callback may end the link; the loop stops with it.
  while (state == rudp_state_authenticated) {
    const std::size_t size = ReadMessage();
    if (size == 0) return;
    const std::uint8_t header = rudp_message_buffer.Data()[0];
    switch (header) {
      case rudp_header_handshake: fn_disconnect(); break;
      case rudp_header_data:
        // Byte 0 is the header, so a 5-byte message delivers 4 bytes of body, and a message of
        // size 1 has no body and counts as a fault.
        if (size > 1) {
          if (on_data_callback)
            on_data_callback(rudp_buffer_slice(rudp_message_buffer, 1, size - 1), rudp_channel_reliable);
        } else {
          ReportError(rudp_error_invalid_receive,
                      "RUDP: received empty Data message while Authenticated. Disconnecting the connection.");
          fn_disconnect();
        }
        break;
      case rudp_header_disconnect:
        LogDebug("RUDP: received disconnect message");
        fn_disconnect();
        break;
      default: break;
    }
  }
}

void rudp_connection::fn_tick_outgoing() {
  if (state != rudp_state_connected && state != rudp_state_authenticated) return;
  try {
    rudp_instance->fn_update(ref_timer.fn_get_elapsed_milliseconds());
  } catch (const std::exception& failure) {
    Fail(failure.what());
  }
}

void rudp_connection::fn_raw_input(NetBuffer& datagram, std::size_t length) {
  length = std::min(length, datagram.Size());
  // Guards the read of the channel byte and keeps length - 1 below from wrapping.
  if (length == 0) return;
  switch (datagram.Data()[0]) {
    case rudp_channel_reliable:
      // The result is not used, so a payload the control block rejects does not by itself end the
      // link.
      if (rudp_instance) rudp_instance->fn_input({datagram.Data() + 1, length - 1});
      break;
    case rudp_channel_unreliable:
      // Delivered straight from here, so unreliable data can overtake reliable messages that
      // arrived earlier in the same tick.
      if (state == rudp_state_authenticated) {
        last_receive_time_u32 = ref_timer.fn_get_elapsed_milliseconds();
        if (on_data_callback)
          on_data_callback(rudp_buffer_slice(datagram, 1, length - 1), rudp_channel_unreliable);
      } else {
        ReportError(
            rudp_error_invalid_receive,
            Format("RUDP: received unreliable message in state {}. Disconnecting the connection.", state));
        fn_disconnect();
      }
      break;
    default: fn_disconnect(); break;
  }
}

void rudp_connection::fn_send_data(const rudp_buffer_slice& slice, int channel) {
  // The receiving end treats a data message without a body as a fault and disconnects, so an empty
  // one is stopped here.
  if (slice.count == 0) {
    ReportError(rudp_error_invalid_send,
                "RudpConnection: tried sending empty message. This should never happen. Disconnecting.");
    fn_disconnect();
    return;
  }
  if (channel == rudp_channel_reliable) {
    SendReliable(rudp_header_data, slice.Bytes());
  } else if (channel == rudp_channel_unreliable) {
    SendUnreliable(slice.Bytes());
  }
}

void rudp_connection::fn_send_handshake() {
  LogDebug("RudpConnection: sending Handshake to other end!");
  SendReliable(rudp_header_handshake, {});
}

void rudp_connection::fn_send_ping() { SendReliable(rudp_header_ping, {}); }

void rudp_connection::fn_send_disconnect() { SendReliable(rudp_header_disconnect, {}); }

void rudp_connection::SendReliable(std::uint8_t header, std::span<const std::uint8_t> body) {
  // A message over the limit is dropped without an error; the header byte counts towards the
  // limit.
  if (!rudp_instance || 1 + body.size() > max_message_size) return;
  if (rudp_send_buffer.size() < 1 + body.size()) rudp_send_buffer.resize(1 + body.size());
  rudp_send_buffer[0] = header;
  if (!body.empty()) std::memcpy(rudp_send_buffer.data() + 1, body.data(), body.size());
  // The length is given explicitly because the buffer keeps the size of the largest message so far
  // and may hold old bytes beyond this one.
  rudp_instance->fn_send({rudp_send_buffer.data(), 1 + body.size()});
  // Flushing here sends without waiting for the next scheduled flush. Before the first update it
  // sends nothing, so the handshake waits for the first outgoing tick.
  rudp_instance->fn_flush();
}

void rudp_connection::SendUnreliable(std::span<const std::uint8_t> body) {
  // The limit is 1199 bytes, which with the channel byte fills raw_send_buffer exactly. Unreliable
  // messages are not split, so larger ones are dropped.
  if (body.size() > rudp_unreliable_max_message_size) return;
  raw_send_buffer[0] = rudp_channel_unreliable;
  std::memcpy(raw_send_buffer.data() + 1, body.data(), body.size());
  fn_raw_send({raw_send_buffer.data(), body.size() + 1});
}

void rudp_connection::RawSendReliable(std::span<const std::uint8_t> payload) {
  if (payload.size() + 1 > raw_send_buffer.size()) return;
  raw_send_buffer[0] = rudp_channel_reliable;
  std::memcpy(raw_send_buffer.data() + 1, payload.data(), payload.size());
  // The span points into raw_send_buffer, which both channels share and the next datagram
  // overwrites, so an fn_raw_send override has to finish with the bytes before it returns.
  fn_raw_send({raw_send_buffer.data(), payload.size() + 1});
}

void rudp_connection::fn_disconnect() {
  if (state == rudp_state_disconnected) return;
  // This message depends on the flush inside SendReliable, because fn_tick_outgoing does nothing
  // once the state is disconnected. If it is lost, nothing resends it and the other end has to
  // rely on its time-out.
  fn_send_disconnect();
  LogDebug("RUDP Connection: Disconnected.");
  // Changed before the callback, so a handler that calls fn_disconnect again returns at once
  // instead of recursing.
  state = rudp_state_disconnected;
  if (on_disconnected_callback) on_disconnected_callback();
}

// Frees the link without sending a disconnect message or running the disconnected callback; a
// caller that wants either calls fn_disconnect first.
void rudp_connection::fn_dispose() {
  if (rudp_instance) rudp_instance->fn_dispose();
  rudp_instance.reset();
  rudp_send_buffer = {};
  rudp_message_buffer = NetBuffer(0);
  on_authenticated_callback = nullptr;
  on_data_callback = nullptr;
  on_disconnected_callback = nullptr;
  on_error_callback = nullptr;
}

/*
 * Connects the reliable-UDP client to the callback slots and channel numbers of the transport
 * base. Calls go down to the client with the settings fields, and events come back through lambdas
 * that look up their slot when the event happens, so callbacks may be set or replaced after
 * construction.
 */
#include "net/transport/rudp_transport.h"

rudp_transport::rudp_transport(rudp_clock clock)
    : client(
          [this] {
            // Calling an empty std::function throws, hence the test before each slot is raised.
            if (on_client_connected_callback) on_client_connected_callback();
          },
          [this](const rudp_buffer_slice& slice, int channel) {
            if (on_client_data_received_callback)
              on_client_data_received_callback(slice, rudp_from_rudp_channel(channel));
          },
          [this] {
            if (on_client_disconnected_callback) on_client_disconnected_callback();
          },
          [this](int code, const std::string& text) {
            // Zero stays zero and other codes move up by one: 3 arrives as 4.
            if (on_client_error_callback) on_client_error_callback(rudp_to_transport_error_code(code), text);
          },
          std::move(clock)) {}

void rudp_transport::fn_client_connect(const std::string& address) {
  // The settings fields are read here, so set them before connecting.
  client.fn_connect(address, port, nodelay, interval, fast_resend, congestion_window, send_window_size,
                    receive_window_size, time_out, max_retransmit);
}

void rudp_transport::fn_client_send(const rudp_buffer_slice& slice, int channel) {
  client.fn_send(slice, rudp_to_rudp_channel(channel));
  // Raised whatever became of the send, with the caller's channel number, not the client's.
  if (on_client_data_sent_callback) on_client_data_sent_callback(slice, channel);
}

void rudp_transport::fn_client_disconnect() { client.fn_disconnect(); }

void rudp_transport::fn_client_early_update() {
  if (client.connection) client.fn_tick_incoming();
}

void rudp_transport::fn_client_late_update() { client.fn_tick_outgoing(); }

std::size_t rudp_transport::fn_get_max_packet_size(int channel) const {
  // Any channel but 0 counts as unreliable.
  return channel == 0 ? rudp_reliable_max_message_size(static_cast<std::uint32_t>(receive_window_size))
                      : rudp_unreliable_max_message_size;
}

void rudp_sync_events(rudp_transport& transport, std::function<void()> connected,
                      std::function<void(const rudp_buffer_slice&, int)> data_received,
                      std::function<void()> disconnected,
                      std::function<void(int, const std::string&)> error) {
  // Replaces earlier callbacks; the data-sent slot stays untouched.
  transport.on_client_connected_callback = std::move(connected);
  transport.on_client_data_received_callback = std::move(data_received);
  transport.on_client_disconnected_callback = std::move(disconnected);
  transport.on_client_error_callback = std::move(error);
}

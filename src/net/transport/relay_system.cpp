/*
 * Drives the relay client from the frame events. At the start of a step, room-list replies and
 * then waiting datagrams are delivered before the link's early update; the late update runs at the
 * end of the step. The client itself lives in relay_global, so each handler looks it up again and
 * does nothing once it has been reset. on_create has to run before the other events have anything
 * to drive.
 */
#include "net/transport/relay_system.h"

#include <exception>

#include "engine/base/log.h"
#include "engine/net/udp_socket.h"

relay_system::relay_system(settings settingValues, data_hook hook, HttpClient* http, rudp_clock clock)
    : values(std::move(settingValues)), dispatcher(std::move(hook)), clock_(std::move(clock)), http_(http) {
  if (!http_) {
    ownHttp_ = std::make_unique<HttpClient>();
    http_ = ownHttp_.get();
  }
}

void relay_system::on_create() {
  relay_globals& globals = relay_global();
  // A client that already exists is kept along with its timer state; the dispatcher is registered
  // again in either case.
  if (!globals.relay_active_transport) {
    globals.relay_active_transport = std::make_unique<relay_transport>(
        values.ServerAuthKey, values.ServerIP, values.ServerPortUDP, values.ServerPortHTTP, clock_);
    globals.relay_active_transport->http = http_;
    if (values.ConnectWhenCreate) globals.relay_active_transport->fn_connect_to_relay();
    globals.relay_active_transport->last_hb_time = clock_();
    // The alarm counts steps, not time: an interval of 3 sets it to 30.
    alarm0 = globals.relay_active_transport->heart_beat_interval * 10;
  }
  relay_register_data_recv_events(dispatcher);
}

void relay_system::on_begin_step() {
  PollHttp();
  PollSocket();
  if (relay_transport* relay = relay_global().relay_active_transport.get()) relay->fn_client_early_update();
}

void relay_system::on_alarms() {
  // A value of 0 or below means the alarm is off, so HeartBeat has to set it again itself.
  if (alarm0 <= 0) return;
  if (--alarm0 == 0) HeartBeat();
}

void relay_system::HeartBeat() {
  if (relay_transport* relay = relay_global().relay_active_transport.get()) {
    const std::uint64_t now = clock_();
    // The alarm may run out early when frames are fast, so the clock decides, with the interval
    // scaled by 1000000 to the clock's units. If too little time has passed nothing is sent, but
    // the alarm is still set again.
    if (now - relay->last_hb_time >= static_cast<std::uint64_t>(relay->heart_beat_interval) * 1000000) {
      relay->fn_send_heart_beat();
      relay->last_hb_time = now;
    }
    alarm0 = relay->heart_beat_interval * 10;
  }
}

void relay_system::on_end_step() {
  if (relay_transport* relay = relay_global().relay_active_transport.get()) relay->fn_client_late_update();
}

void relay_system::PollSocket() {
  relay_transport* relay = relay_global().relay_active_transport.get();
  if (!relay) return;
  rudp_client_connection* connection = relay->client_to_server_transport.client.connection.get();
  if (!connection || !connection->socket) return;
  // Bounded, so that a flood cannot hold the frame; what is left waits in the system's buffer.
  for (int count = 0; count < 4096; ++count) {
    // Keeps at least 2048 bytes for the next datagram and never shrinks a larger buffer. Its size
    // says nothing about the datagram's length, which is passed on separately.
    datagram_.Resize(datagram_.Size() < 2048 ? 2048 : datagram_.Size());
    const auto datagram = connection->socket->Receive({datagram_.Data(), datagram_.Size()});
    if (!datagram) break;
    relay_receive_data_from_socket(&*connection->socket, datagram->from.HostText(), datagram->from.port,
                                   datagram_, datagram->size);
  }
}

void relay_system::relay_receive_data_from_socket(const UdpSocket* socket, const std::string& address,
                                                  int port, NetBuffer& datagram, std::size_t size) {
  // A true answer also proves that the transport and its connection exist, which the two
  // dereferences below rely on.
  if (!rudp_is_message_from_relay_server(socket, address, port)) return;
  relay_transport& relay = *relay_global().relay_active_transport;
  relay.client_to_server_transport.client.connection->fn_push_socket_data(
      rudp_buffer_slice(datagram, 0, size));
}

void relay_system::PollHttp() {
  // With a shared client the game's HTTP step delivers the events instead.
  if (!ownHttp_) return;
  for (const HttpEvent& event : ownHttp_->Poll()) relay_receive_data_from_http(event);
}

void relay_system::relay_receive_data_from_http(const HttpEvent& event) {
  relay_globals& globals = relay_global();
  const auto pending = globals.relay_current_http_callbacks.find(event.id);
  // An event with status 1 leaves the entry in place, so that a later event for the same id still
  // finds its reader.
  if (pending == globals.relay_current_http_callbacks.end() || event.status == 1) return;
  // Taken out and erased before it is called, so a reader that starts another request can change
  // the map freely, and one reply cannot be read twice.
  auto reader = std::move(pending->second);
  globals.relay_current_http_callbacks.erase(pending);
  // An answer other than success is a failed request: the room list stays as it was.
  if (!globals.relay_active_transport || event.status < 0 || event.code < 200 || event.code >= 300) return;
  try {
    reader(event.body);
  } catch (const std::exception& failure) {
    LogDebug("relay: room list reply not read: {}", failure.what());
  }
}

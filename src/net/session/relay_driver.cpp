#include "net/session/relay_driver.h"

#include <charconv>
#include <memory>

#include "engine/runtime/world.h"
#include "net/session/objNetManager.h"
#include "net/transport/relay_globals.h"
#include "net/transport/relay_transport.h"

namespace {

relay_system::settings& Settings() {
  static relay_system::settings settings;
  return settings;
}

// The relay's sender on the host is the member's number; the session speaks of relay ids.
std::int32_t RelayIdOf(int sender) {
  const relay_transport* relay = relay_global().relay_active_transport.get();
  if (!relay || !relay->is_server) return 0;
  const auto found = relay->connected_relay_clients_reverse.find(sender);
  return found == relay->connected_relay_clients_reverse.end() ? -1 : found->second;
}

void Dispatch(int sender, const rudp_buffer_slice& payload, int) {
  objNetManager* manager = NetManager();
  if (!manager) return;
  const std::int32_t id = RelayIdOf(sender);
  if (id < 0) return;
  manager->recvEventsHandle(id, payload.Bytes());
}

}  // namespace

// The game's object for the relay driver: it lives for the rest of the run and forwards its events.
class RelaySystemObject : public Instance {
 public:
  std::unique_ptr<relay_system> driver;

  void OnCreate() override {
    driver = std::make_unique<relay_system>(RelaySettings(), Dispatch);
    driver->on_create();
  }
  void OnBeginStep() override { driver->on_begin_step(); }
  void OnStep() override { driver->on_alarms(); }
  void OnEndStep() override { driver->on_end_step(); }
};

static const KindRegistration<RelaySystemObject> kRelaySystemKind{
    "relay_system", KindSpec{.persistent = true, .beginStepFirst = true}};

void SetRelaySettings(relay_system::settings settings) {
  // "address:port" names the relay's UDP port as well.
  if (const std::size_t colon = settings.ServerIP.rfind(':'); colon != std::string::npos) {
    const std::string port = settings.ServerIP.substr(colon + 1);
    int value = 0;
    const auto [end, error] = std::from_chars(port.data(), port.data() + port.size(), value);
    if (error == std::errc() && end == port.data() + port.size() && value >= 1 && value <= 65535) {
      settings.ServerPortUDP = value;
      settings.ServerIP.resize(colon);
    }
  }
  Settings() = std::move(settings);
}

const relay_system::settings& RelaySettings() { return Settings(); }

void EnsureRelayDriver() {
  if (!TheWorld().Any(KindOf<RelaySystemObject>())) Create<RelaySystemObject>(0, 0);
}

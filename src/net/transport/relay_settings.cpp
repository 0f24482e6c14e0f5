/*
 * Builds the relay settings in layers: the struct's defaults, then the shipped text, then the
 * local text, then an address given directly. Each layer overwrites just the fields it holds in a
 * usable form, so a missing key or a broken text leaves the earlier value.
 */
#include <nlohmann/json.hpp>

#include "net/transport/relay_system.h"

namespace {

void Apply(relay_system::settings& values, std::string_view text) {
  if (text.empty()) return;
  const nlohmann::json edition = nlohmann::json::parse(text, nullptr, false);
  if (!edition.is_object()) return;
  const auto textOf = [&edition](const char* key, std::string& into) {
    const auto found = edition.find(key);
    if (found != edition.end() && found->is_string()) into = found->get<std::string>();
  };
  const auto portOf = [&edition](const char* key, int& into) {
    const auto found = edition.find(key);
    if (found == edition.end() || !found->is_number_integer()) return;
    const auto port = found->get<std::int64_t>();
    // A port of 0 or 70000 is passed over. The test runs on 64 bits, before the value is narrowed
    // to int.
    if (port >= 1 && port <= 65535) into = static_cast<int>(port);
  };
  textOf("relayAddress", values.ServerIP);
  textOf("relayKey", values.ServerAuthKey);
  portOf("relayPortUdp", values.ServerPortUDP);
  portOf("relayPortHttp", values.ServerPortHTTP);
}

}  // namespace

relay_system::settings relay_settings_from_edition(std::string_view shipped, std::string_view local,
                                                   std::string_view address) {
  relay_system::settings values;
  Apply(values, shipped);
  Apply(values, local);
  if (!address.empty()) values.ServerIP = std::string(address);
  return values;
}

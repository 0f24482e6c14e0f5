#include "net/session/record_tails.h"

#include <map>
#include <string>

#include "engine/runtime/instance.h"
#include "inventory/stores/objTrader.h"
#include "resources/objTreasureChest.h"

namespace {

std::map<std::string, RecordTail, std::less<>>& Tails() {
  static std::map<std::string, RecordTail, std::less<>> tails;
  return tails;
}

int ItemNumber(const std::string& text) {
  try {
    std::size_t used = 0;
    const int value = std::stoi(text, &used);
    return used == text.size() && value >= -4 && value < 100000 ? value : -4;
  } catch (...) {
    return -4;
  }
}

// The tails of the game's own kinds.
const bool kGameTails = [] {
  RegisterRecordTail("objTreasureChest", {[](MessageWriter& w, const Instance& i) {
                                            const auto& chest = static_cast<const objTreasureChest&>(i);
                                            w(chest.spawnAnimation), w(std::to_string(chest.setReward));
                                          },
                                          [](MessageReader& r, Instance& i) {
                                            auto& chest = static_cast<objTreasureChest&>(i);
                                            r(chest.spawnAnimation);
                                            chest.setReward = ItemNumber(r.Text(16));
                                            return true;
                                          }});
  RegisterRecordTail("objTreasureChestSmall", {[](MessageWriter& w, const Instance& i) {
                                                 w(static_cast<const objTreasureChestSmall&>(i).bossChest);
                                               },
                                               [](MessageReader& r, Instance& i) {
                                                 r(static_cast<objTreasureChestSmall&>(i).bossChest);
                                                 return true;
                                               }});
  RegisterRecordTail("objFrozenChest", {[](MessageWriter& w, const Instance& i) {
                                          w(static_cast<float>(static_cast<const objFrozenChest&>(i).meltTo));
                                        },
                                        [](MessageReader& r, Instance& i) {
                                          static_cast<objFrozenChest&>(i).meltTo = r.Number<float>();
                                          return true;
                                        }});
  RegisterRecordTail("objTrader", {[](MessageWriter& w, const Instance& i) {
                                     const auto& trader = static_cast<const objTrader&>(i);
                                     const auto offers = trader.Used();
                                     w(static_cast<std::uint16_t>(offers.size()));
                                     for (const StorageSlot& offer : offers)
                                       w(static_cast<std::int32_t>(offer.item));
                                     w(static_cast<std::uint16_t>(offers.size()));
                                     for (const StorageSlot& offer : offers)
                                       w(WireInt<std::uint32_t>(offer.lock));
                                   },
                                   [](MessageReader& r, Instance& i) {
                                     auto& trader = static_cast<objTrader&>(i);
                                     const std::uint16_t n = r.Number<std::uint16_t>();
                                     if (n > kStorageSlots) return false;
                                     for (std::uint16_t k = 0; k < n; ++k)
                                       trader.slot[k].item = r.Number<std::int32_t>();
                                     const std::uint16_t m = r.Number<std::uint16_t>();
                                     if (m != n) return false;
                                     for (std::uint16_t k = 0; k < m; ++k)
                                       trader.slot[k].lock = static_cast<int>(r.Number<std::uint32_t>());
                                     trader.maxSlots = n;
                                     return true;
                                   }});
  return true;
}();

}  // namespace

void RegisterRecordTail(std::string_view kind, RecordTail tail) {
  Tails()[std::string(kind)] = std::move(tail);
}

void WriteRecordTail(MessageWriter& writer, const Instance& instance) {
  const auto found = Tails().find(instance.KindName());
  if (found != Tails().end() && found->second.write) found->second.write(writer, instance);
}

bool ReadRecordTail(MessageReader& reader, Instance& instance) {
  const auto found = Tails().find(instance.KindName());
  if (found == Tails().end() || !found->second.read) return true;
  return found->second.read(reader, instance) && !reader.Failed();
}

/*
 * Sends and restores the extra fields that certain kinds need in an instance record, through a
 * table from kind name to a pair of functions. Static initialization fills in the entries below,
 * and RegisterRecordTail can add more. WriteRecordTail and ReadRecordTail look up the instance's
 * own kind name, so a derived kind needs its own entry. A tail has no length or field tags: both
 * functions of a pair must handle the same fields, with the same types, in the same order.
 */
#include "net/session/record_tails.h"

#include <map>
#include <string>

#include "crafting/machines/objFishTrap.h"
#include "crafting/machines/objQuarry.h"
#include "enemies/objHexer.h"
#include "enemies/objSkeleton.h"
#include "enemies/objSpikes.h"
#include "engine/runtime/instance.h"
#include "inventory/stores/objTrader.h"
#include "quests/puzzles/pillars.h"
#include "resources/objTreasureChest.h"

namespace {

// Made at the first call, because registration runs during static initialization, where the order
// between source files is not fixed. A plain global table could be used before it was constructed.
std::map<std::string, RecordTail, std::less<>>& Tails() {
  static std::map<std::string, RecordTail, std::less<>> tails;
  return tails;
}

// Gives -4 for whatever is not wholly a number from -4 to 99999. For "12x", stoi stops after 2 of
// 3 characters, so the result is -4; empty or overflowing text throws and ends the same way.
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
  // In every entry the cast relies on the name: the key has to be a kind whose instances really
  // are of the class cast to, since static_cast checks nothing at run time.
  RegisterRecordTail("objTreasureChest", {[](MessageWriter& w, const Instance& i) {
                                            const auto& chest = static_cast<const objTreasureChest&>(i);
                                            w(chest.spawnAnimation), w(std::to_string(chest.setReward));
                                          },
                                          [](MessageReader& r, Instance& i) {
                                            auto& chest = static_cast<objTreasureChest&>(i);
                                            r(chest.spawnAnimation);
                                            // The reward travels as decimal text, 120 as "120",
                                            // and text that is no usable number leaves the chest
                                            // with -4 without refusing the record.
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
                                          // Narrowed to float, and the reader has to ask for a
                                          // float as well: a double would take 8 bytes instead of
                                          // 4 and run into what follows.
                                          w(static_cast<float>(static_cast<const objFrozenChest&>(i).meltTo));
                                        },
                                        [](MessageReader& r, Instance& i) {
                                          static_cast<objFrozenChest&>(i).meltTo = r.Number<float>();
                                          return true;
                                        }});
  RegisterRecordTail("objFishTrap", {[](MessageWriter& w, const Instance& i) {
                                       const auto& trap = static_cast<const objFishTrap&>(i);
                                       w(WireInt<std::uint16_t>(trap.fishing));
                                       // Only caught[0] travels; the reader leaves any other entry
                                       // as it was.
                                       w(std::to_string(static_cast<int>(trap.caught[0])));
                                     },
                                     [](MessageReader& r, Instance& i) {
                                       auto& trap = static_cast<objFishTrap&>(i);
                                       trap.fishing = r.Number<std::uint16_t>();
                                       trap.caught[0] = ItemNumber(r.Text(16));
                                       return true;
                                     }});
  RegisterRecordTail("objQuarry", {[](MessageWriter& w, const Instance& i) {
                                     w(WireInt<std::uint32_t>(static_cast<const objQuarry&>(i).spawnCount));
                                   },
                                   [](MessageReader& r, Instance& i) {
                                     static_cast<objQuarry&>(i).spawnCount = r.Number<std::uint32_t>();
                                     return true;
                                   }});
  RegisterRecordTail("objVolcanoPushDownPillar", {[](MessageWriter& w, const Instance& i) {
                                                    w(static_cast<const objVolcanoPushDownPillar&>(i).down);
                                                  },
                                                  [](MessageReader& r, Instance& i) {
                                                    r(static_cast<objVolcanoPushDownPillar&>(i).down);
                                                    return true;
                                                  }});
  RegisterRecordTail("objSkeleton",
                     {[](MessageWriter& w, const Instance& i) {
                        const auto& skeleton = static_cast<const objSkeleton&>(i);
                        // The comma operator runs these from left to right, so the flags go out in
                        // the order in which the reader takes them. Swapping two on one side would
                        // exchange their meaning without any error.
                        w(skeleton.survivesDay), w(skeleton.dropsChest), w(skeleton.bigSkeleton);
                      },
                      [](MessageReader& r, Instance& i) {
                        auto& skeleton = static_cast<objSkeleton&>(i);
                        r(skeleton.survivesDay), r(skeleton.dropsChest), r(skeleton.bigSkeleton);
                        return true;
                      }});
  RegisterRecordTail(
      "objHexer", {[](MessageWriter& w, const Instance& i) { w(static_cast<const objHexer&>(i).dropsChest); },
                   [](MessageReader& r, Instance& i) {
                     r(static_cast<objHexer&>(i).dropsChest);
                     return true;
                   }});
  // Spikes a player laid take on what laying them gives.
  RegisterRecordTail("objSpikes", {[](MessageWriter& w, const Instance& i) {
                                     w(WireInt<std::uint8_t>(static_cast<const objSpikes&>(i).spikeType));
                                   },
                                   [](MessageReader& r, Instance& i) {
                                     auto& spikes = static_cast<objSpikes&>(i);
                                     // Read into a local first, so that an unknown type refuses
                                     // the record before the spikes are changed.
                                     const int type = r.Number<std::uint8_t>();
                                     if (type != objSpikes::kNatural && type != objSpikes::kPlaced)
                                       return false;
                                     if (type == objSpikes::kPlaced) {
                                       // The event is run instead of setting spikeType, as the
                                       // number alone would leave out the rest of what the event
                                       // does.
                                       spikes.OnUserEvent(objSpikes::kBecomePlaced);
                                     } else {
                                       spikes.spikeType = type;
                                     }
                                     return true;
                                   }});
  RegisterRecordTail("objTrader", {[](MessageWriter& w, const Instance& i) {
                                     const auto& trader = static_cast<const objTrader&>(i);
                                     const auto offers = trader.Used();
                                     // The layout is a count, all items, the count again, then all
                                     // locks. Two offers go as 2, item, item, 2, lock, lock.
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
                                     // Checked before the loop, because n comes from the message
                                     // and decides how far slot is written.
                                     if (n > kStorageSlots) return false;
                                     for (std::uint16_t k = 0; k < n; ++k)
                                       trader.slot[k].item = r.Number<std::int32_t>();
                                     const std::uint16_t m = r.Number<std::uint16_t>();
                                     // Both lists describe the same offers, so their counts must
                                     // agree. By now the items are already stored, so a trader
                                     // refused here is partly filled.
                                     if (m != n) return false;
                                     for (std::uint16_t k = 0; k < m; ++k)
                                       trader.slot[k].lock = static_cast<int>(r.Number<std::uint32_t>());
                                     // The offers land in the first n slots whatever slots they
                                     // had at the sender: three offers fill slots 0 to 2 and make
                                     // maxSlots 3.
                                     trader.maxSlots = n;
                                     return true;
                                   }});
  // The value only gives the constant something to hold; the registrations are what the
  // initializer runs for.
  return true;
}();

}  // namespace

void RegisterRecordTail(std::string_view kind, RecordTail tail) {
  // Registering a name a second time replaces its earlier pair.
  Tails()[std::string(kind)] = std::move(tail);
}

void WriteRecordTail(MessageWriter& writer, const Instance& instance) {
  const auto found = Tails().find(instance.KindName());
  // A kind with no entry, or with an empty write function, adds no bytes.
  if (found != Tails().end() && found->second.write) found->second.write(writer, instance);
}

bool ReadRecordTail(MessageReader& reader, Instance& instance) {
  const auto found = Tails().find(instance.KindName());
  // A kind without a reader counts as success and consumes nothing, which matches a writer that
  // added nothing.
  if (found == Tails().end() || !found->second.read) return true;
  // Most readers above return true without looking at the reader's state, so a record that ended
  // too early is caught here. Fields may already have been assigned by then, so false means the
  // instance cannot be relied on.
  return found->second.read(reader, instance) && !reader.Failed();
}

#include "inventory/drop_item.h"

#include "engine/base/log.h"
#include "net/session/kill_credit.h"
#include "objects/parZOZavObject.h"

namespace {

DropMaker& Maker() {
  static DropMaker maker;
  return maker;
}

}  // namespace

void DropItem(Instance& caller, Item item, int count, const DropOptions& options) {
  if (count <= 0) return;
  if (!options.forced) {
    if (const auto* networked = dynamic_cast<const parZOZavObject*>(&caller);
        networked && !isCanDropItem(networked->zozav_uuid)) {
      return;
    }
  }
  if (!Maker()) {
    LogWarning("An item drop of {} was lost: nothing makes ground items yet", static_cast<int>(item));
    return;
  }
  Maker()(caller, item, count, options);
}

void SetDropMaker(DropMaker maker) { Maker() = std::move(maker); }

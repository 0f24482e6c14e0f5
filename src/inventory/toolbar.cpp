/*
 * Works out which worn and held items stand on the local player's toolbar and which of them is
 * selected. A whitelist of item ids, shared by the whole program, decides what may come from the
 * bag; worn gear goes by the categories listed in the holdings instead. Flagging and unflagging
 * touch the whitelist alone, so a caller must follow them with ToolbarRefresh, while ToolbarAdd
 * and ToolbarRemove call it themselves.
 */
#include "inventory/toolbar.h"

#include <algorithm>

#include "content/content_registry.h"
#include "content/item_ids.h"
#include "frontend/game_mode.h"
#include "inventory/game_room.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"

namespace {

bool Contains(const std::vector<int>& list, int item) { return std::ranges::find(list, item) != list.end(); }

// Scrolls, seeds and placeables only make sense on the island.
bool IslandOnly(int item) {
  const ItemRecord* record = GameItem(item);
  // An id without a record counts as not bound to the island, so the rebuild doesn't filter it out
  // elsewhere.
  if (!record) return false;
  switch (record->subType) {
    case ItemSubType::Scroll:
    case ItemSubType::Structure:
    case ItemSubType::Tile:
    case ItemSubType::Seed: return true;
    default: return false;
  }
}

}  // namespace

std::vector<int>& ToolbarWhitelist() {
  static std::vector<int> whitelist;
  return whitelist;
}

void ToolbarInit() {
  std::vector<int>& whitelist = ToolbarWhitelist();
  // Clearing first lets this run again without doubling ids; with no content loaded the whitelist
  // stays empty.
  whitelist.clear();
  const ContentRegistry* content = GameContent();
  if (!content) return;
  for (int item = 0; item < static_cast<int>(content->items.size()); ++item) {
    // The range from Bomb to Key takes in each id between the two, so renumbering items there
    // changes the defaults.
    const bool listed = item == ToId(Item::BottledWater) || item == ToId(Item::BottledFairy) ||
                        (item >= ToId(Item::Bomb) && item <= ToId(Item::Key)) || item == ToId(Item::Bottle) ||
                        item == ToId(Item::Landfill) || item == ToId(Item::NuclearMachinery) ||
                        item == ToId(Item::AtomicBomb);
    if (listed || ItemIsPlaceable(item)) whitelist.push_back(item);
  }
}

bool ToolbarItemIsFlagged(int item) { return Contains(ToolbarWhitelist(), item); }

void ToolbarItemFlag(int item) {
  auto holdings = LocalHoldings();
  if (!holdings || holdings->toolbarLocked) return;
  if (!ToolbarItemIsFlagged(item)) ToolbarWhitelist().push_back(item);
}

void ToolbarItemUnflag(int item) {
  // Without holdings there is no lock to respect and the erase goes ahead, whereas ToolbarItemFlag
  // does nothing in that case.
  if (auto holdings = LocalHoldings(); holdings && holdings->toolbarLocked) return;
  std::erase(ToolbarWhitelist(), item);
}

void ToolbarRefresh(bool forced) {
  ItemCarrier* carrier = LocalCarrier();
  if (!carrier) return;
  const Holdings holdings = carrier->Carried();
  if (holdings.toolbarLocked && !forced) return;
  const bool island = InGameRoom();

  std::vector<int>& toolbar = holdings.toolbar;
  toolbar.clear();
  for (int category : holdings.toolbarGearWhitelist) {
    const int worn = carrier->WornGear(category);
    if (worn == kNoItem) continue;
    // Gear is tested by category here, since IslandOnly is asked only about bag items.
    if (category == ToId(Gear::NecroRod) && !island) continue;
    toolbar.push_back(worn);
  }
  for (const InventorySlot& slot : holdings.Usable()) {
    const int item = slot.item;
    if (item == kNoItem || !ToolbarItemIsFlagged(item)) continue;
    // Gear went in first and uses up places: with 3 gear entries, 11 are left for the bag, and
    // later slots are not looked at.
    if (static_cast<int>(toolbar.size()) >= kToolbarMaxEntries) break;
    if (!island && IslandOnly(item)) continue;
    // A portal cannot be built in the void, so it leaves the toolbar there.
    if (item == ToId(Item::VoidPortal) && IsVoidZone()) continue;
    toolbar.push_back(item);
  }
  if (holdings.toolSelected >= static_cast<int>(toolbar.size())) {
    holdings.toolSelected = std::max(0, static_cast<int>(toolbar.size()) - 1);
  }
}

void ToolbarAdd(int item, int index) {
  auto holdings = LocalHoldings();
  if (!holdings || holdings->toolbarLocked || Contains(holdings->toolbar, item)) return;
  std::vector<int>& toolbar = holdings->toolbar;
  const int size = static_cast<int>(toolbar.size());
  // With 4 entries, index -1 and index 9 both give 4, the end, while 2 stays 2.
  const int at = index < 0 ? size : std::min(index, size);
  toolbar.insert(toolbar.begin() + at, item);
  ToolbarRefresh();
}

void ToolbarRemove(int item) {
  auto holdings = LocalHoldings();
  if (!holdings || holdings->toolbarLocked) return;
  if (auto found = std::ranges::find(holdings->toolbar, item); found != holdings->toolbar.end()) {
    holdings->toolbar.erase(found);
  }
  ToolbarRefresh();
}

int ToolSelected() {
  auto holdings = LocalHoldings();
  if (!holdings || holdings->toolbar.empty()) return kNoItem;
  // The empty list has already returned, so entry 0 exists here. Index 5 in a list of 3 becomes 0,
  // and that is stored, so this query can change the holdings.
  if (holdings->toolSelected < 0 || holdings->toolSelected >= static_cast<int>(holdings->toolbar.size())) {
    holdings->toolSelected = 0;
  }
  return holdings->toolbar[holdings->toolSelected];
}

void ToolbarSelect(int item) {
  ItemCarrier* carrier = LocalCarrier();
  if (!carrier) return;
  const Holdings holdings = carrier->Carried();
  const auto found = std::ranges::find(holdings.toolbar, item);
  // An item that isn't listed leaves before OnToolSwitch; one that is already selected still
  // triggers it.
  if (found == holdings.toolbar.end()) return;
  holdings.toolSelected = static_cast<int>(found - holdings.toolbar.begin());
  carrier->OnToolSwitch();
}

/*
 * Puts buying and selling behind the shared two-pane screen: the base class's step turns input
 * into MoveOne or MoveAll, which go to Buy for a store slot and to Sell for a bag slot. Buy
 * changes coins, stock and bag together once its checks have passed; Sell hands the goods to
 * SellItem and then clears an emptied bag slot. The trader runs the same two methods and differs
 * through overridden hooks. The game is saved when the screen is destroyed, not at each trade.
 */
#include "inventory/stores/market_screen.h"

#include <algorithm>
#include <cmath>

#include "assets/art/player.h"
#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/item.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "inventory/gain_item.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "inventory/item_use.h"
#include "mods/mod_events.h"
#include "save/load/game_save.h"
#include "ui/draw_message.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"

TILLWICK_KIND(objMarketInventory, {.parent = "parMenu"});
TILLWICK_KIND(objTraderInventory, {.parent = "parMenu"});

namespace {

constexpr Color kTitleYellow{255, 255, 0};

void PlayBuy() { SoundPlay(sndMarketBuy, {.pitch = CosmeticRange(0.85, 1.15)}); }

void DrawTitle(double x, double y, const std::string& text, double scale, double alpha) {
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  SetColor(kTitleYellow);
  SetAlpha(alpha);
  DrawTextTransformed(x, y, text, scale / 2, scale / 2, 0);
  DrawReset();
}

}  // namespace

void objMarketInventory::OnCreate() {
  StorageScreen::OnCreate();
  // The base step then only animates once before it reads input, so a button still down from
  // opening the screen does not buy in that step.
  skipFirstStep = true;
}

void objTraderInventory::OnCreate() {
  objMarketInventory::OnCreate();
  // The trader answers from the first step; the move cooldown alone holds the first 10 frames.
  skipFirstStep = false;
}

Vec2 objMarketInventory::StoreSlotCentre(int i, double cx, double cy) const {
  // Offer 4 falls in column 4 % 3 = 1 of the lower row, so its centre is cx + 410, cy - 5.
  const double columns[3] = {290, 410, 530};
  return {cx + columns[i % 3], cy + (i < 3 ? -125 : -5)};
}

bool objMarketInventory::MoveOne(bool fromStore, int slot) {
  return fromStore ? Buy(slot, false) : Sell(slot, false);
}

bool objMarketInventory::MoveAll(bool fromStore, int slot) {
  return fromStore ? Buy(slot, true) : Sell(slot, true);
}

bool objMarketInventory::Buy(int slot, bool all) {
  StorageOwner* store = Store();
  auto holdings = LocalHoldings();
  if (!store || !holdings || slot < 0 || slot >= ShownSlots()) return false;
  StorageSlot& offer = store->slot[static_cast<std::size_t>(slot)];
  if (offer.item == kNoItem || offer.count <= 0) return false;
  const bool room = HasEmptySlot(offer.item) || (DroidNeedsNoRoom() && offer.item == ToId(Item::Droid));
  if (!room) return false;
  // The offer's lock field holds its unit price here; a negative one counts as free.
  const double price = std::max(offer.lock, 0);
  int units = 1;
  if (all) {
    // With 100 coins and a price of 30 this gives 3 units, then limited by the stock. A free offer
    // skips the division and yields the whole stock.
    const double affordable = price > 0 ? std::floor(holdings->coins / price) : offer.count;
    units = static_cast<int>(std::min<double>(offer.count, std::max(affordable, 0.0)));
  }
  // For a single unit this is the only test of the coins; for a bulk purchase units is already 0
  // when not even one can be paid for.
  if (units <= 0 || holdings->coins < price * units) return false;
  const int item = offer.item;
  holdings->coins -= price * units;
  // A sold-out offer keeps its item for the moment: the stall's or trader's own step clears it,
  // and the count test above refuses it until then.
  offer.count -= units;
  GainItem(item, units);
  PlayBuy();
  if (all) PlayBuy();
  ReportPurchase(item, units, price * units);
  return true;
}

void objMarketInventory::ReportPurchase(int item, int quantity, double value) {
  ModEventFire(
      "OnItemBuy",
      {{"item", static_cast<double>(item)}, {"quantity", static_cast<double>(quantity)}, {"value", value}});
}

bool objMarketInventory::Sell(int slot, bool all) {
  auto holdings = LocalHoldings();
  if (!holdings || slot < 0 || slot >= BagSize()) return false;
  InventorySlot& bag = holdings->inventory[static_cast<std::size_t>(slot)];
  if (bag.item == kNoItem || bag.count <= 0) return false;
  if (bag.item == ToId(kSharedRepositoryItem)) {
    DrawMessage(Localize("shared_repository_can_not_sell"));
    return false;
  }
  const int item = bag.item;
  const int units = all ? bag.count : 1;
  SellItem(item, units);
  bag.count -= units;
  // Does nothing while units remain in the slot, so it can follow a partial sale too.
  EmptyBagSlot(slot, item);
  AfterSale();
  return true;
}

void objTraderInventory::AfterSale() { SoundPlay(sndUiScroll, {.pitch = CosmeticRange(0.9, 1.1)}); }

void objMarketInventory::DrawIcon(double cx, double cy) {
  const double y = cy + 175 * scale / 2;
  DrawSpriteExt(sprMarket, 0, cx + 410, y, scale, scale, 0, colors::kWhite, imageAlpha);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Top);
  SetColor(colors::kWhite);
  SetAlpha(imageAlpha);
  DrawText(cx + 410, y + 34 * scale,
           Localize("uiMarketRestock") + ":\n" + DrawTime(TheGame().marketRestock / 60));
  DrawReset();
}

void objTraderInventory::DrawIcon(double cx, double cy) {
  DrawSpriteExt(sprTrader, 0, cx + 410, cy + 175 * scale / 2, 2 * scale, 2 * scale, 0, colors::kWhite,
                imageAlpha);
}

void objMarketInventory::DrawStoreSide(double cx, double cy) {
  DrawTitle(cx - 175, cy - 250, Localize("uiMarketSell"), scale, imageAlpha);
  DrawTitle(cx + 425, cy - 225, Localize("uiMarketBuy"), scale, imageAlpha);
  DrawIcon(cx, cy);
  // Store slots are numbered from BagSize() + 1: with a bag of 16, selection 17 is offer 0. A bag
  // selection gives a negative number and draws no tooltip.
  const int i = grid.slotSelected - BagSize() - 1;
  if (i < 0 || i >= ShownSlots()) return;
  // Store() needs no check here because OnGui returns before drawing this side when there is no
  // store.
  const StorageSlot& offer = Store()->slot[static_cast<std::size_t>(i)];
  selectedItemForEnergyHoveringThing = offer.item;
  Vec2 c = StoreSlotCentre(i, cx, cy);
  // The same vertical squeeze that OnGui applies to the slots, so the tooltip stays with its slot
  // while the screen opens.
  c.y = cy + (c.y - cy) * scale / 2;
  DrawSlotTooltip(c, offer.item, offer.lock, TooltipAbove());
}

void objMarketInventory::OnDestroy() { SaveGame(); }

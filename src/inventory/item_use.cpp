#include "inventory/item_use.h"

#include <cmath>

#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/runtime/random.h"
#include "inventory/drop_item.h"
#include "inventory/gain_item.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "mods/mod_events.h"
#include "mods/script_call.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"
#include "objects/rewards.h"
#include "player/feats.h"
#include "player/skills.h"
#include "world/world_control.h"

namespace {

bool RunUseScript(const ItemRecord& record, int item) {
  if (record.onUse.Empty()) return false;
  // A mod's function answers true when one item was used up; a call that fails answers false.
  return ScriptCall(record.onUse, item);
}

}  // namespace

bool UseItem(int item) {
  const ItemRecord* record = GameItem(item);
  // Worn gear is never in the grid, yet it is used all the time.
  const bool gear = record && record->gearCategory.has_value();
  if (ItemCount(item) <= 0 && !gear) return false;
  ModEventFire("OnItemUse", {{"item", static_cast<double>(item)}});
  if (!record || !RunUseScript(*record, item)) return false;
  RemoveItem(item, 1);
  // The camera's little kick of a use that worked.
  if (WorldControl* control = TheWorldControl()) control->hitZoom = -0.1;
  FeatsOnUse(item);
  if (item == ToId(Item::BottledMilk)) GainItem(ToId(Item::Bottle), 1);
  return true;
}

void SellItem(int item, int quantity) {
  const ItemRecord* record = GameItem(item);
  double value = record ? record->value : 0;
  ItemCarrier* carrier = LocalCarrier();
  parEntity* player = PlayerFind(0);
  if (carrier && carrier->HasBuff(buffs::kMerchant)) value *= 1.8;
  if (carrier && HasSkill(Skill::Jewelry) && item >= ToId(Item::Ruby) && item <= ToId(Item::Amethyst)) {
    value += value * 20 / 100;
  }
  if (carrier && HasSkill(Skill::Artistry) && GameContent() &&
      ItemCraftingTime(*GameContent(), item).value_or(0) > 0) {
    value += value * 25 / 100;
  }
  ModEventFire(
      "OnItemSell",
      {{"item", static_cast<double>(item)}, {"quantity", static_cast<double>(quantity)}, {"value", value}});
  if (!player) return;
  if (carrier && HasSkill(Skill::Capitalism)) GainXp(*player, std::ceil(value / 6) * quantity, true);
  // A sale is no kill: on both machines of a two-player game the seller's coins must fall.
  DropItem(*player, Item::Coin, static_cast<int>(std::ceil(value * quantity)), {.forced = true});
  SoundPlay(sndMarketSell, {.pitch = CosmeticRange(0.85, 1.15)});
}

#include "inventory/gain_item.h"

#include <algorithm>
#include <vector>

#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item_ids.h"
#include "core/game_options.h"
#include "core/sound_throttle.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/droids.h"
#include "inventory/drop_item.h"
#include "inventory/inventory.h"
#include "inventory/new_items.h"
#include "inventory/reward_queue.h"
#include "inventory/storage.h"
#include "inventory/toolbar.h"
#include "mods/mod_events.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"

namespace {

GainListener gainListener = nullptr;

void TellListener() {
  if (gainListener) gainListener();
}

bool IsGear(int item) {
  const ItemRecord* record = GameItem(item);
  return record && record->type == ItemType::Gear;
}

bool IsGem(int item) { return item >= ToId(Item::Ruby) && item <= ToId(Item::Amethyst); }

bool IsRelic(int item) { return item >= ToId(Item::Fossil) && item <= ToId(Item::GoldenEgg); }

bool IsRareFish(int item) { return item >= ToId(Item::DinoEgg) && item <= ToId(Item::LavaEel); }

void PlayAtRandomPitch(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

// The start shared by both doors: mods hear of it, the toolbar makes room, and "new only" toasts learn
// whether the player had none of it.
void BeginGain(int item, int quantity) {
  ModEventFire("OnItemGet",
               {{"item", static_cast<double>(item)}, {"quantity", static_cast<double>(quantity)}});
  if (ToolbarItemIsFlagged(item)) ToolbarAdd(item);
  if (GameOptions().toastNotifications == ToastMode::NewOnly && ItemCount(item) == 0)
    NewItems().push_back(item);
}

void PlayPickUp(int item, bool ownerPath) {
  const bool rare = item == ToId(Item::Key) || IsGem(item) || IsGear(item) ||
                    (ownerPath && (IsRelic(item) || IsRareFish(item)));
  if (rare) {
    PlayAtRandomPitch(sndRarePickup);
  } else if (item == ToId(Item::StarFragment)) {
    PlayAtRandomPitch(sndStarFragmentPickup);
  } else if (!ownerPath) {
    PlaySoundBalanced(sndItemPickup);
  }
}

}  // namespace

void GainItem(int item, int quantity) {
  BeginGain(item, quantity);
  ItemCarrier* carrier = LocalCarrier();
  parEntity* player = PlayerFind(0);
  if (!carrier || !player) return;
  const Holdings holdings = carrier->Carried();

  if (item == ToId(Item::Coin)) {
    PlaySoundBalanced(sndCoin);
    holdings.coins += quantity * holdings.coinGain;
    return;
  }
  if (item == ToId(Item::Droid)) {
    PlayAtRandomPitch(sndDroidActivate);
    GainDroids(quantity);
    return;
  }
  // Taking out of the shared chest is no pick-up: its screen plays its own sound.
  static const KindId chestScreen = FindKind("objSharedRepositoryInventory");
  if (!chestScreen || !TheWorld().Any(chestScreen)) PlayPickUp(item, false);
  if (IsGear(item) || item == ToId(Item::StaminaVessel) || item == ToId(Item::Heart)) {
    AddToQueue(RewardKind::ItemPopUp, item);
    return;
  }
  if (!HasEmptySlot(item)) {
    // Overflow is no kill of the player's, so it must pass the two-player gate.
    DropItem(*player, static_cast<Item>(item), quantity, {.forced = true});
    return;
  }
  const std::span<InventorySlot> slots = holdings.Usable();
  auto found = std::ranges::find(slots, item, &InventorySlot::item);
  if (found == slots.end()) found = std::ranges::find(slots, kNoItem, &InventorySlot::item);
  found->item = item;
  found->count = std::max(found->count, 0) + quantity;
  ToolbarRefresh();
  TellListener();
}

void GainItem(int item, int quantity, StorageOwner& owner) {
  BeginGain(item, quantity);
  PlayPickUp(item, true);
  const std::span<StorageSlot> slots = owner.Used();
  auto found = std::ranges::find_if(
      slots, [&](const StorageSlot& slot) { return slot.item == item || slot.lock == item; });
  if (found == slots.end()) {
    const bool locks = owner.KeepsLocks();
    found = std::ranges::find_if(slots, [&](const StorageSlot& slot) {
      return slot.item == kNoItem && (!locks || slot.lock == kNoItem || slot.lock == item);
    });
  }
  if (found == slots.end()) return;
  found->item = item;
  found->count = std::max(found->count, 0) + quantity;
  TellListener();
}

void SetGainListener(GainListener listener) { gainListener = listener; }

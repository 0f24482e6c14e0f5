#include "inventory/gain_item.h"

#include <algorithm>
#include <vector>

#include "assets/art/effects.h"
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
#include "inventory/stores/storage_screen.h"
#include "inventory/toolbar.h"
#include "mods/mod_events.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"
#include "player/feats.h"
#include "ui/effects/objDust.h"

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

// The glitter of a rare find: a dozen sparks flying out from where it lands.
void Sparkle(const Instance& at) {
  if (TheWorld().Count(KindOf<objDust>()) > objDust::kCap) return;
  Ref<objDust> burst = Create<objDust>(at.x, at.y, at.depth);
  if (!burst) return;
  burst->SetSprite(sprParticle);
  RandomSource& rng = CosmeticRng();
  for (int i = 0; i < 12; ++i) {
    DustRecord record;
    record.x = at.x;
    record.y = at.y;
    record.direction = rng.Range(0, 360);
    record.speed = rng.Range(0.66, 0.9);
    record.targetScale = rng.Range(0.35, 0.65);
    record.spin = rng.Range(10, 30) * (rng.Next() < 0.5 ? -1 : 1);
    record.fade = 0.033;
    burst->ar.push_back(record);
  }
}

// The start shared by both doors: mods hear of it, the toolbar makes room, the feats of a find move on,
// and "new only" toasts learn whether the player had none of it.
constexpr int kMostRewardsPerGain = 100;

void BeginGain(int item, int quantity) {
  ModEventFire("OnItemGet",
               {{"item", static_cast<double>(item)}, {"quantity", static_cast<double>(quantity)}});
  if (ToolbarItemIsFlagged(item)) ToolbarAdd(item);
  FeatsOnGain(item);
  if (GameOptions().toastNotifications == ToastMode::NewOnly && ItemCount(item) == 0)
    NewItems().push_back(item);
}

// Moving items on the vault's or the shared chest's screen is no find: those screens sound themselves.
bool StoreScreenOpen() {
  static const KindId vaultScreen = FindKind("objStorageInventory");
  static const KindId chestScreen = FindKind("objSharedRepositoryInventory");
  return (vaultScreen && TheWorld().Any(vaultScreen)) || (chestScreen && TheWorld().Any(chestScreen));
}

// The sound of a find, with the sparkle of a rare one at `at`. Relics and rare fish sound rare only on
// their way into a store.
void PlayPickUp(int item, bool ownerPath, const Instance* at) {
  if (StoreScreenOpen()) return;
  const bool rare = item == ToId(Item::Key) || IsGem(item) || IsGear(item) ||
                    (ownerPath && (IsRelic(item) || IsRareFish(item)));
  if (rare) {
    PlayAtRandomPitch(sndRarePickup);
  } else if (item == ToId(Item::StarFragment)) {
    PlayAtRandomPitch(sndStarFragmentPickup);
  } else {
    if (!ownerPath) PlaySoundBalanced(sndItemPickup);
    return;
  }
  if (at) Sparkle(*at);
}

// The vault's and the shared chest's screens make the slot that received items spring again: a bag
// slot on every such screen, a store slot on the screens of that store.
void PopReceivingSlot(const StorageOwner* owner, std::size_t slot) {
  static const KindId screens[] = {FindKind("objStorageInventory"), FindKind("objSharedRepositoryInventory")};
  for (const KindId kind : screens) {
    if (!kind) continue;
    TheWorld().ForEach(kind, [&](Instance& instance) {
      auto* screen = dynamic_cast<StorageScreen*>(&instance);
      if (!screen) return;
      if (!owner && slot < screen->grid.itemSlot.size()) screen->grid.itemSlot[slot].pop = 0;
      if (owner && screen->Store() == owner && slot < screen->storageSlot.size())
        screen->storageSlot[slot].pop = 0;
    });
  }
}

}  // namespace

void GainItem(int item, int quantity) {
  // Gaining nothing, or less than nothing, would take from the bag or lay down an empty slot.
  if (quantity <= 0) return;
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
  PlayPickUp(item, false, player);
  if (IsGear(item) || item == ToId(Item::StaminaVessel) || item == ToId(Item::Heart)) {
    // Each one is shown, as a stack of them picked up one by one would be; a count from outside the
    // game cannot flood the queue.
    for (int i = 0; i < std::min(quantity, kMostRewardsPerGain); ++i) AddToQueue(RewardKind::ItemPopUp, item);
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
  PopReceivingSlot(nullptr, static_cast<std::size_t>(found - slots.begin()));
  ToolbarRefresh();
  TellListener();
}

void GainItem(int item, int quantity, StorageOwner& owner) {
  if (quantity <= 0) return;
  BeginGain(item, quantity);
  PlayPickUp(item, true, dynamic_cast<const Instance*>(&owner));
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
  PopReceivingSlot(&owner, static_cast<std::size_t>(found - slots.begin()));
  TellListener();
}

void SetGainListener(GainListener listener) { gainListener = listener; }

/*
 * Gives the session's shared contents a place in the world and a screen to edit them in. A new
 * chest copies the contents from TheSession() into its slots, using it opens a screen that has
 * them copied again, and the end of that screen writes the slots back and calls the net manager to
 * sync them. SharedRepositoryLocked ties these together: set when a screen opens, it bars another
 * and keeps the chest's timer full until the screen's end clears it. Scroll and touch button share
 * one summoning path, which acts directly on the host and sends a request from a client.
 */
#include "net/session/shared_chest.h"

#include <algorithm>
#include <cmath>

#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "content/item_ids.h"
#include "content/use_script.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "frontend/menu_state.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "menus/info_panel.h"
#include "menus/objPlayerMenu.h"
#include "net/session/objNetManager.h"
#include "net/session/record_tails.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/draw_message.h"
#include "ui/draw_state.h"
#include "world/instance_registry.h"
#include "world/world_control.h"

TILLWICK_KIND(objTrader2, {.parent = "parNPC", .sprite = sprVault2});
TILLWICK_KIND(objSharedRepositoryInventory, {.parent = "parMenu"});

namespace {

constexpr int kRefreshEvent = 0;
// Where the touch HUD's chest button stands, in GUI pixels.
constexpr double kButtonX = 784;
constexpr double kButtonY = 110;

void PlayPitched(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

std::vector<objTrader2*> Chests() {
  std::vector<objTrader2*> chests;
  const KindId kind = KindOf<objTrader2>();
  const int count = TrueInstanceNumber(kind);
  for (int i = 0; i < count; ++i) {
    auto* chest = dynamic_cast<objTrader2*>(TrueInstanceFind(kind, i));
    // A chest already being destroyed can still be listed; leaving it out keeps it from counting
    // as standing.
    if (chest && chest->Exists()) chests.push_back(chest);
  }
  return chests;
}

objTrader2* PlaceChest(double x, double y, std::int32_t owner) {
  Ref<objTrader2> made = Create<objTrader2>(x, y, 0);
  if (objTrader2* chest = made.Get()) {
    // Has to follow creation, since OnCreate sets the owner to 0.
    chest->ownerNetId = owner;
    return chest;
  }
  return nullptr;
}

bool UseScroll(int) {
  UseSharedRepositoryScroll();
  // False whether or not a chest came of it, in keeping with a scroll that is not used up.
  return false;
}

// The record of a chest ends with its owner; its slots travel only when a screen closes.
const bool kChestTail = [] {
  // The lambda runs during static initialisation for its effect; the constant only gives it a
  // place. Writer and reader must handle the same fields in the same order, so a field added to
  // one belongs in the other too.
  RegisterRecordTail("objTrader2", {[](MessageWriter& w, const Instance& i) {
                                      w(static_cast<const objTrader2&>(i).ownerNetId);
                                    },
                                    [](MessageReader& r, Instance& i) {
                                      r(static_cast<objTrader2&>(i).ownerNetId);
                                      return true;
                                    }});
  return true;
}();

}  // namespace

// --- The chest ------------------------------------------------------------------------------------------

void objTrader2::OnCreate() {
  parNPC::OnCreate();
  npc = ToId(NPC::Trader2);
  usable = true;
  timer = kLife;
  ownerNetId = 0;
  maxSlots = kStorageSlots;
  selectionSize = 2;
  TakeSharedContents();
  PlayPitched(sndSharedChestAppear);
}

// Overwrites the slots without looking at them, so moves not yet written back to the session would
// be lost. It belongs before a screen's first move, never in the middle of its use.
void objTrader2::TakeSharedContents() {
  const SessionGlobals& session = TheSession();
  for (std::size_t i = 0; i < slot.size(); ++i) {
    const SharedChestSlot& shared = session.SharedRepository_Slot[i];
    slot[i] = {shared.item, shared.count, shared.lockedItem};
  }
}

void objTrader2::OnBeginStep() {
  parNPC::OnBeginStep();
  // Set again after the parent's step, here and in OnStep, so that the chest stays usable whatever
  // parNPC has made of the flag.
  usable = true;
}

void objTrader2::OnStep() {
  parNPC::OnStep();
  // The parent's step may already have ended this chest.
  if (!Exists()) return;
  usable = true;
  // A chest is a thing of the session: once this machine has left it, the chest goes.
  if (isNotConnect()) {
    DestroyInstance(*this);
    return;
  }
  // The partner's copy goes when the host says so.
  if (isClient()) return;
  // The life is refilled, not paused: a chest opened with 5 frames left has the full 1800 again
  // when its screen closes.
  if (TheSession().SharedRepositoryLocked) {
    timer = kLife;
  } else {
    --timer;
  }
  // Untouched, a chest goes on its 1800th step. The test is for 0 or less because a dismissal sets
  // the timer to 0, which the line above has by now made -1.
  if (timer <= 0) DestroyInstance(*this);
}

void objTrader2::OnEndStep() {
  parNPC::OnEndStep();
  // Behind whoever stands on its row: it comes at the summoner's feet, and the summoner stays in view.
  depth = -y + 1;
}

void objTrader2::OnDraw() {
  // A soft pulse of light under the lid tells it from a plain chest.
  const double pulse = 0.5 + 0.5 * std::sin(static_cast<double>(Clock().Frames()) / 20);
  SetBlendMode(BlendMode::Add);
  DrawSpriteExt(sprSharedChestGlow, 0, x, y - 6, 1, 1, 0, colors::kWhite, 0.35 + 0.25 * pulse);
  // Back to normal before the parent draws, or the chest itself would be added onto the background
  // like the glow.
  SetBlendMode(BlendMode::Normal);
  parNPC::OnDraw();
}

void objTrader2::OnUse() {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  PlayPitched(sndUseStructure);
  SessionGlobals& session = TheSession();
  // The lock belongs to the session, not to one chest: with two chests standing, a screen open on
  // either bars both.
  if (session.SharedRepositoryLocked) {
    DrawMessage(Localize("shared_repository_used"));
    return;
  }
  const WorldControl* control = TheWorldControl();
  Ref<objSharedRepositoryInventory> screen =
      Create<objSharedRepositoryInventory>(x, y, control ? control->depth - 1 : depth);
  objSharedRepositoryInventory* made = screen.Get();
  if (!made) return;
  // The owner must be in place before the refresh, which reaches the chest through it to reload
  // the slots.
  made->owner = Ref<Instance>(*this);
  made->OnUserEvent(kRefreshEvent);
  // Locked only once the screen exists. It is the screen's OnDestroy that unlocks, so locking
  // before a failed creation would leave nobody to free the chest.
  session.SharedRepositoryLocked = true;
  if (objNetManager* manager = NetManager()) manager->syncSharedRepositoryLocked();
}

// --- Summoning and the button -------------------------------------------------------------------------

void UseSharedRepositoryScroll() {
  const objNetManager* manager = NetManager();
  // While no id has been given, own is empty and no chest counts as this player's; the host then
  // places one with owner 0.
  const std::optional<std::int32_t> own = manager ? manager->zoZavConnectId : std::nullopt;
  const std::vector<objTrader2*> chests = Chests();
  // The limit is one chest for each owner, so a chest of the partner's does not stop this player
  // from summoning another.
  const bool owns =
      own && std::ranges::any_of(chests, [&](const objTrader2* c) { return c->ownerNetId == *own; });
  ClosePlayerMenu();
  if (owns) {
    DrawMessage(Localize("shared_repository_created"));
    return;
  }
  if (isHost()) {
    const objPlayer* player = LocalPlayer();
    if (player) PlaceChest(player->x, player->y, own.value_or(0));
  } else if (isClient()) {
    if (objNetManager* net = NetManager()) net->syncCreateSharedRepository();
  }
}

bool SharedChestButtonShown() { return !isNotConnect() && TheSession().ClientCanUseRepository; }

void SharedChestButtonTap() {
  const std::vector<objTrader2*> chests = Chests();
  if (chests.empty()) {
    UseSharedRepositoryScroll();
    return;
  }
  if (isHost()) {
    // Takes in every chest, whoever summoned it. Each goes in its own next step, unless the
    // contents are locked, in which case that step refills the timer.
    for (objTrader2* chest : chests) chest->timer = 0;
  } else if (isClient()) {
    if (objNetManager* manager = NetManager()) manager->syncDestroySharedRepository();
  }
}

namespace {

// Whether this frame's GUI drew the button, and whether the last one did.
bool buttonDrawnNow = false;
bool buttonDrawnBefore = false;

// The button's rectangle and whether a fresh press of either first finger landed in it.
bool ButtonTapped(const Input& devices) {
  // The hit area reaches right and down from the button's position by the size of its art, edges
  // included: art 40 wide would take x from 784 to 824.
  const SpriteInfo& art = GetSprite(sprSharedRepositoryBtn);
  for (int finger = 0; finger < 2; ++finger) {
    if (!devices.TouchPressed(finger)) continue;
    const Vec2 at = devices.TouchGui(finger);
    if (at.x >= kButtonX && at.x <= kButtonX + art.width && at.y >= kButtonY && at.y <= kButtonY + art.height)
      return true;
  }
  return false;
}

}  // namespace

bool SharedChestButtonStep() {
  const Input* devices = WorldDevices();
  const WorldControl* control = TheWorldControl();
  // False leaves the press unclaimed for the caller. The pointers are tested ahead of their use,
  // and the button must have been drawn last frame and still be allowed now, as a menu or cutscene
  // may have begun since.
  if (!devices || !buttonDrawnBefore || !SharedChestButtonShown() || !InfoPanelExists() ||
      InfoPanelTyping() || IsMenuOpen() || !control || control->cutscene || !LocalPlayer())
    return false;
  if (!ButtonTapped(*devices)) return false;
  PlayPitched(sndUiSelectFinal);
  SharedChestButtonTap();
  return true;
}

void DrawSharedChestButton() {
  if (!SharedChestButtonShown() || IsMenuOpen()) return;
  const bool standing = !Chests().empty();
  // The lid stands open while a chest is out: the next tap puts it away.
  DrawSpriteExt(sprSharedRepositoryBtn, standing ? 1 : 0, kButtonX, kButtonY, 1, 1, 0, colors::kWhite, 1);
  // Reached only when the button was really drawn; the early return above leaves the flag down,
  // and with it the next frame's taps.
  buttonDrawnNow = true;
}

void SharedChestButtonNewFrame() {
  // The order matters: clearing first would lose the last frame's answer. Drawn in frame 10, the
  // button takes taps in frame 11; not drawn in 11, it takes none in 12.
  buttonDrawnBefore = buttonDrawnNow;
  buttonDrawnNow = false;
}

bool SharedChestScreenOpen() { return TheWorld().Any(KindOf<objSharedRepositoryInventory>()); }

void RegisterSharedChestUses() { SetUseScriptFunction(UseScript::SharedRepositoryScroll, UseScroll); }

// --- The screen -----------------------------------------------------------------------------------------

void objSharedRepositoryInventory::OnCreate() {
  StorageScreen::OnCreate();
  // Only the looks can be taken here. The items come through the chest, and OnUse sets the owner
  // after creation, then asks for the refresh.
  TakeSlotLooks();
}

void objSharedRepositoryInventory::TakeSlotLooks() {
  const SessionGlobals& session = TheSession();
  for (std::size_t i = 0; i < storageSlot.size(); ++i) {
    const SharedChestLook& look = session.SharedRepository_StorageSlot[i];
    storageSlot[i].pop = look.animation;
    storageSlot[i].baseScale = look.scaleA;
    storageSlot[i].hover = look.scaleB;
    // The tint is stored as a signed number; the mask keeps its low 24 bits, so -1 becomes
    // 0xFFFFFF.
    storageSlot[i].color = Color::FromNumber(static_cast<std::uint32_t>(look.tint) & 0xFFFFFF);
  }
}

void objSharedRepositoryInventory::OnUserEvent(int number) {
  if (number != kRefreshEvent) {
    StorageScreen::OnUserEvent(number);
    return;
  }
  // Without a chest behind the owner the cast gives null, and only the looks are refreshed.
  if (auto* chest = dynamic_cast<objTrader2*>(owner.Get())) chest->TakeSharedContents();
  TakeSlotLooks();
}

void objSharedRepositoryInventory::OnStep() {
  StorageScreen::OnStep();
  // Copied after the parent's step, so that moves made in it are included. Once the store is gone
  // the copy is left alone and keeps its last good contents.
  if (const StorageOwner* store = Store()) {
    kept_ = store->slot;
    keptAny_ = true;
  }
}

// The contents go back to every peer as the screen ends. A chest that vanished while its screen was
// open (its life ran out before the partner heard it was opened, or this player left) still gives
// back what was moved in it, from the screen's own copy, and frees the chest for both.
void objSharedRepositoryInventory::OnDestroy() {
  SessionGlobals& session = TheSession();
  const StorageOwner* store = Store();
  const std::array<StorageSlot, kStorageSlots>& slots = store ? store->slot : kept_;
  // Before the first step with a store, kept_ is still blank, and writing it back would wipe the
  // shared contents.
  if (!store && !keptAny_) return;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    session.SharedRepository_Slot[i] = {slots[i].item, slots[i].count, slots[i].lock};
    const SlotLook& look = storageSlot[i];
    // The looks travel with the items so that the next screen starts as this one ended. The pop is
    // cut to a whole number on the way.
    session.SharedRepository_StorageSlot[i] = {static_cast<int>(look.pop), look.baseScale, look.hover,
                                               static_cast<int>(look.color.Number())};
  }
  session.SharedRepositoryLocked = false;
  // Called last, when the session already holds the final contents and the open lock.
  if (objNetManager* manager = NetManager()) manager->syncSharedRepository();
}

bool objSharedRepositoryInventory::CanLock() const { return HasSkill(Skill::Management); }

bool objSharedRepositoryInventory::MoveOne(bool fromStore, int slot) { return Move(fromStore, slot, false); }

bool objSharedRepositoryInventory::MoveAll(bool fromStore, int slot) { return Move(fromStore, slot, true); }

// The receiving slot springs.
bool objSharedRepositoryInventory::Move(bool fromStore, int slot, bool all) {
  const int item = MoveBetweenBagAndStore(fromStore, slot, all);
  // Nothing moved, so no slot springs and the caller is told so.
  if (item == kNoItem) return false;
  if (fromStore) {
    auto holdings = LocalHoldings();
    // The item may land in another slot than the one it was taken from, so the receiver is
    // searched for by item. The first match springs: found at position 4, it resets the pop of
    // itemSlot[4]. Finding none costs only the animation; the move still counts.
    const auto bag = std::ranges::find(holdings->Usable(), item, &InventorySlot::item);
    if (bag != holdings->Usable().end())
      grid.itemSlot[static_cast<std::size_t>(bag - holdings->Usable().begin())].pop = 0;
  } else {
    const StorageOwner* chest = Store();
    const auto into = std::ranges::find(chest->Used(), item, &StorageSlot::item);
    if (into != chest->Used().end())
      storageSlot[static_cast<std::size_t>(into - chest->Used().begin())].pop = 0;
  }
  return true;
}

void objSharedRepositoryInventory::DrawStoreSide(double cx, double cy) {
  DrawStoreIconSide(sprVault2, cx, cy);
}

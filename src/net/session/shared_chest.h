#pragma once

#include <cstdint>

#include "inventory/storage.h"
#include "inventory/stores/storage_screen.h"
#include "objects/creatures/parNPC.h"

// The shared chest of a two-player session. Either player summons one at their feet; both open it, one
// at a time, and hand items to each other through its nine slots. The items belong to no chest and to
// no save: every peer keeps them as the session's shared contents (TheSession()), a chest is only where
// they are opened, and the closing screen sends the whole contents to the partner. The host runs each
// chest's life of 1800 frames, held while the chest is in use; the client's copy only mirrors the host's.
class objTrader2 : public parNPC, public StorageOwner {
 public:
  static constexpr int kLife = 1800;

  // The relay id of the player it was summoned for; 0 until set.
  std::int32_t ownerNetId = 0;
  // Frames left; counted on the host only.
  int timer = kLife;

  bool KeepsLocks() const override { return true; }
  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  // Opens the chest's screen, unless the partner holds it open.
  void OnUse() override;
  bool UsableNow() const override { return true; }
  bool Saved() const override { return false; }

  // The working copy of the shared contents, taken again each time a screen opens on the chest.
  void TakeSharedContents();

  TILLWICK_FIELDS(objTrader2, parNPC, ownerNetId, timer, maxSlots)
};

// The screen of the shared chest: the bag on the left, the chest's nine slots in rows of three on the
// right. Closing it writes the chest back into the shared contents, frees the chest and sends the
// contents to the partner. The shared chest's scroll never goes in.
class objSharedRepositoryInventory : public StorageScreen {
 public:
  void OnCreate() override;
  // 0: refresh from the shared contents.
  void OnUserEvent(int number) override;
  void OnStep() override;
  void OnDestroy() override;
  // A unit, or the whole stack, between the bag's slot and the chest's.
  bool MoveOne(bool fromStore, int slot) override;
  bool MoveAll(bool fromStore, int slot) override;

 protected:
  bool CanLock() const override;
  // A held move goes on while the screen fades out.
  bool MovesWhileClosing() const override { return true; }
  void DrawStoreSide(double cx, double cy) override;
  const char* MoveOneText() const override { return "uiMoveItemSingle"; }
  const char* MoveAllText() const override { return "uiMoveItemAll"; }

 private:
  bool Move(bool fromStore, int slot, bool all);
  // The slots' looks from the shared contents, as the last screen on either peer left them.
  void TakeSlotLooks();
  // The chest's slots as the last step left them, kept for the end should the chest vanish first.
  std::array<StorageSlot, kStorageSlots> kept_{};
  bool keptAny_ = false;
};

// The use of the scroll and of the touch HUD's chest button: summons a chest for the local player. The
// host makes it at its player; a client asks the host, who makes it there. Outside a session it only
// closes the player menu. The scroll is never used up.
void UseSharedRepositoryScroll();
// The touch HUD's chest button: whether it shows, and its tap, which dismisses this peer's chests when
// there are any and summons one otherwise.
bool SharedChestButtonShown();
void SharedChestButtonTap();
// Once a step, from the touch controller: a tap or click on the button; true when it took one. The
// button takes one only when the last frame drew it, so nobody presses a button they cannot see.
bool SharedChestButtonStep();
// In the HUD's draw: by the touch controls in touch mode, beside the status panel in every other.
void DrawSharedChestButton();
// At the start of every frame, before the steps: what the last frame drew becomes what taps may hit.
void SharedChestButtonNewFrame();
// A chest screen is open on this machine.
bool SharedChestScreenOpen();
// Registers the scroll's use; once at start.
void RegisterSharedChestUses();

#pragma once

#include <array>

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "inventory/player_slot_grid.h"
#include "inventory/storage.h"
#include "ui/par_menu.h"

// The two-pane screens of the things that hold items for the player: the bag on the left and the
// store's slots on the right. The vault's storage screen, the market and the trader share it; each says
// what a move between the panes means. The screen draws and reads the pointer in its GUI draw and acts
// on what was asked in its next step, a move at most every 10 frames. It counts as an open menu, so the
// player stands still and the world takes no input while it is up.
class StorageScreen : public parMenu {
 public:
  // The store shown; the screen closes when it is gone.
  Ref<Instance> owner;
  // The bag's half: looks, selection and the pointer's requests. Indexes 0 to inventorySize - 1 are bag
  // slots; inventorySize + 1 + i is the store's slot i.
  PlayerSlotGrid grid;
  // Looks of the store's slots.
  std::array<SlotLook, kStorageSlots> storageSlot{};
  bool canKill = false;
  double moveInputCd = 10;
  // Touch: the "all" button or the lock button was tapped this frame.
  bool moveAllTouch = false;
  bool lockTouch = false;
  double imageAlpha = 0;
  double anim = 0;
  double scale = 0;
  // The item of the chosen store slot, for the HUD's energy preview.
  int selectedItemForEnergyHoveringThing = kNoItem;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnEndStep() override;
  void OnGui() override;
  void OnGuiEnd() override;

  // A touch or hover on a control of the screen: the press that chose it never closes the screen.
  void TouchInit();
  // The store being shown, none once it is gone.
  StorageOwner* Store() const;
  int BagSize() const;

  TILLWICK_FIELDS(StorageScreen, parMenu, owner, canKill, moveInputCd, moveAllTouch, lockTouch, imageAlpha,
                  anim, scale, selectedItemForEnergyHoveringThing)

 protected:
  // Frames of the first step that act on nothing: the market ignores its first.
  bool skipFirstStep = false;
  // What one move or a whole-stack move does. `fromStore` tells the side of the selection; `slot` is
  // the store's slot or the bag's. True when something moved.
  virtual bool MoveOne(bool fromStore, int slot) = 0;
  virtual bool MoveAll(bool fromStore, int slot) = 0;
  // Locking is the vault's alone.
  virtual bool CanLock() const { return false; }
  // Whether moves and steps still work while the screen fades out; else it only fades.
  virtual bool MovesWhileClosing() const { return false; }
  // The slots the store shows: the vault's in rows of three, the market's too; the trader's one row.
  virtual int ShownSlots() const;
  // The store's side: titles, its icon and the tooltip of its chosen slot.
  virtual void DrawStoreSide(double cx, double cy) = 0;
  // The texts of the hint row and of the touch button for moving everything.
  virtual const char* MoveOneText() const = 0;
  virtual const char* MoveAllText() const = 0;
  // The centre of store slot i on the screen at rest, before the opening bounce.
  virtual Vec2 StoreSlotCentre(int i, double cx, double cy) const;
  // The bag slot lost its last item: it empties and the toolbar forgets a held tool that went.
  void EmptyBagSlot(int slot, int item);
  // Draws store slot i: slot sprite, item, count, and the lock.
  void DrawStoreSlot(int i, Vec2 c, bool showLock);
  void DrawSlotTooltip(Vec2 c, int item, double value, bool above);
  // The store's side of the vault and of the shared chest: the store's icon and the tooltip of its
  // chosen slot.
  void DrawStoreIconSide(SpriteId icon, double cx, double cy);
  // One unit, or the whole stack, of a slot out of the store into the bag or the other way, with the
  // scroll's sound (three times for a stack). GainItem only adds: the source is lowered here. The
  // shared chest's scroll never leaves the bag. The item moved; kNoItem when nothing moved.
  int MoveBetweenBagAndStore(bool fromStore, int slot, bool all);

 private:
  bool firstStep_ = true;
  void Animate();
  void Navigate();
  void ReadStoreInput(double cx, double cy);
  void DrawHints(double cx);
  void DrawTouchButtons();
  bool TouchButton(double x1, double y1, const std::string& text);
};

// The vault's screen: items move one at a time or a whole stack at a time either way, and with the
// management skill a vault slot can be locked to the item it holds.
class objStorageInventory : public StorageScreen {
 public:
  void OnDestroy() override;

 protected:
  bool MoveOne(bool fromStore, int slot) override;
  bool MoveAll(bool fromStore, int slot) override;
  bool CanLock() const override;
  void DrawStoreSide(double cx, double cy) override;
  const char* MoveOneText() const override { return "uiMoveItemSingle"; }
  const char* MoveAllText() const override { return "uiMoveItemAll"; }
};

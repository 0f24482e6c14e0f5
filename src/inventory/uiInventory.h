#pragma once

#include <string>

#include "engine/runtime/reflection.h"
#include "ui/ui_manager.h"

// The inventory menu: the player's bag as a grid of slots, eight to a row, and beside it, for the slot
// the player picks, a panel with the item's name, picture, healing and energy and description and four
// actions: Use, Sell (Discard without the trading skill), Add to or Remove from the toolbar, and Send
// to vault. Sort orders the bag; holding a slot and letting go over another swaps them. It is the Items
// tab of the player menu, and the phone bar's inventory button opens it on its own.
class uiInventory : public uiManager {
 public:
  // "itemMenuOpen" while the panel shows an item, else "itemMenuClose".
  std::string state = "itemMenuClose";
  int itemSelected = -4;
  // False for 20 frames after any control was pressed: a close by a press outside waits for it.
  bool isCanClose = true;
  bool isTouchOutOfItemGrid = false;
  bool isTouchOutOfItemMenu = false;

  uiNode* canvas = nullptr;
  uiNode* itemGrid = nullptr;
  uiNode* itemMenu = nullptr;
  uiNode* itemName = nullptr;
  uiNode* itemSprite = nullptr;
  uiNode* itemEnergyIcon = nullptr;
  uiNode* itemEnergyText = nullptr;
  uiNode* itemHealingIcon = nullptr;
  uiNode* itemHealingText = nullptr;
  uiNode* itemDescription = nullptr;
  uiNode* itemUseButton = nullptr;
  uiNode* itemSellButton = nullptr;
  uiNode* itemToolbarButton = nullptr;
  uiNode* itemVaultButton = nullptr;
  uiNode* sortButton = nullptr;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnGui() override;
  void OnAlarm(int index) override;
  void OnMenuEvent() override;
  void OnNodeClick() override;
  void OnNodeDragRelease() override;

  // Whether the item panel shows (its alpha above 0); the Menu input then closes the panel, not the menu.
  bool ItemMenuVisible() const;
  // The bag slot of a grid cell.
  int SlotOfCell(UiCell cell) const;

  TILLWICK_FIELDS(uiInventory, uiManager, state, itemSelected, isCanClose, isTouchOutOfItemGrid,
                  isTouchOutOfItemMenu)

 private:
  void SetCanCloseOff();
  void OpenItemMenu();
  void CloseItemMenu();
  // Where a pad's focus goes when the panel closes: on the chosen item's stack, or on the slot it was
  // chosen from once the stack is gone.
  UiCell FocusAfterPanel() const;
  // The grid cell of the first bag slot that holds `item`; none when no slot does.
  UiCell CellOfItem(int item) const;
  void EnableButtons(int item);
  void Use();
  void SellOrDiscard();
  void ToggleToolbar();
  void SendToVault();
  // Moves the toolbar selection one entry back, as when the held item leaves the toolbar.
  void StepSelectionBack();
  void CloseWholeMenu();
};

/*
 * Builds the bag menu as a tree of UI nodes and keeps it in step with the local player's holdings,
 * which OnStep copies into the grid. A click reaches OnNodeClick: on the grid it fires
 * "itemMenuOpen", which OnMenuEvent hands to OpenItemMenu, and on a button it acts on
 * itemSelected. The fields state and itemSelected tie the panel to its item, so they change
 * together in OpenItemMenu and CloseItemMenu. A press outside closes the menu through an alarm
 * that the guard flag can veto, while the exit button and the Menu input close it directly.
 */
#include "inventory/uiInventory.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "assets/art/items.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "core/text_helpers.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "input/logical_input.h"
#include "inventory/gain_item.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "inventory/item_use.h"
#include "inventory/storage.h"
#include "inventory/toolbar.h"
#include "menus/objPlayerMenu.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "ui/number_text.h"
#include "ui/screen_buttons.h"
#include "ui/ui_input.h"
#include "world/hud.h"
#include "world/world_control.h"

TILLWICK_KIND(uiInventory, {.parent = "uiManager"});

namespace {

using J = UiJustify;

// Slot i lies at column i % 8, row i / 8, and SlotOfCell turns that round: slot 19 is cell (3, 2),
// and 2 * 8 + 3 gives 19 again.
constexpr int kColumns = 8;
// The slot picture's side, the grid's unit.
constexpr double kSlotSize = 24;
// Set for 10 frames by a press outside. The delay leaves time for a control that lies outside both
// grid and panel, as the Sort button does, to raise the guard in OnNodeClick.
constexpr int kCloseAlarm = 0;
constexpr int kGuardAlarm = 1;

const ItemRecord* Record(int item) { return GameItem(item); }

// Looks the kind up by name, so its class need not be known here. A name that is not registered
// counts as nothing present.
bool AnyOf(std::string_view kindName) {
  const KindId kind = FindKind(kindName);
  return kind && TheWorld().Any(kind);
}

bool InGameRoom() { return CurrentRoomName() == "rmGame"; }

// A range test, so it depends on the order of the item ids: an id placed between these two counts
// as a potion, which hands back a bottle and ends the menu when used.
bool IsPotion(int item) { return item >= ToId(Item::Thunderbolt) && item <= ToId(Item::GreedyMixture); }

// After these the player goes back to the island to see what they did.
bool EndsMenu(int item) {
  return IsPotion(item) || item == ToId(Item::BottledFairy) || item == ToId(Item::SpiritOrb) ||
         (item >= ToId(Item::SageScroll) && item <= ToId(Item::DemonScroll)) ||
         item == ToId(Item::StarScroll);
}

void Enable(uiNode* button, bool on) {
  if (button) button->interactable = on;
}

}  // namespace

// Answers -1 for no cell but sets no upper limit. In a bag of 20 slots the grid has three rows,
// and cell (7, 2) gives 23, past the bag's end, so a caller must compare the result with the bag's
// size.
int uiInventory::SlotOfCell(UiCell cell) const { return cell.None() ? -1 : cell.y * kColumns + cell.x; }

// The alpha is eased, so the panel still counts as visible while it fades out, although state
// already says "itemMenuClose".
bool uiInventory::ItemMenuVisible() const { return itemMenu && itemMenu->alpha > 0; }

// Holds off a close by a press outside. A close alarm that fires while the guard is up is dropped,
// not postponed: with a control pressed at frame 0, a press outside at frame 5 comes due at 15 and
// does nothing, while one at frame 12 comes due at 22 and closes the menu.
void uiInventory::SetCanCloseOff() {
  isCanClose = false;
  SetAlarm(kGuardAlarm, 20);
}

// Parents are made before their children: the canvas first, then the grid and the panel on it,
// then the panel's texts, icons and buttons. The panel is built once and stays; opening and
// closing it only changes its alpha, its contents and which buttons react.
void uiInventory::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::Fade;
  auto holdings = LocalHoldings();
  const int size = holdings ? std::clamp(holdings->inventorySize, 0, kInventorySlots) : kInventoryStartSize;
  // Rounds up to whole rows: 20 slots give (20 + 7) / 8 = 3. An empty bag would give 0, so one row
  // is the least.
  const int rows = std::max((size + kColumns - 1) / kColumns, 1);

  // OnGui divides by this same 0.6 to get the toolbar's opacity, so the two numbers must change
  // together.
  canvas = UIAddRectNode(*this,
                         {.name = "canvas", .horzJustify = J::Center, .vertJustify = J::Center, .alpha = 0.6},
                         GuiWidth(), GuiHeight(), colors::kBlack, true);
  itemGrid = UIAddItemGridNode(*this,
                               {.parent = canvas,
                                .name = "uiInventoryItemGrid",
                                .depthOffset = -2,
                                .horzJustify = J::Center,
                                .vertJustify = J::Center,
                                .xscale = 4,
                                .yscale = 4},
                               kColumns, rows, size, std::nullopt, kSlotSize);
  itemGrid->heldItemCount = [](Item item) { return static_cast<double>(ItemCount(ToId(item), false)); };
  // Starts unseen at alpha 0, to the right of the centre. OpenItemMenu slides the grid 250 to the
  // left to make room for it.
  itemMenu = UIAddBoxNode(*this,
                          {.parent = canvas,
                           .name = "uiInventoryItemMenu",
                           .depthOffset = -1,
                           .horzJustify = J::Center,
                           .vertJustify = J::Center,
                           .horzOffset = 380,
                           .vertOffset = 50,
                           .alpha = 0},
                          0, 440, 560);
  // The "-" stands in until OpenItemMenu writes the chosen item's own text.
  const auto text = [&](const char* name, double depthOffset, J h, J v, double x, double y, double scaleValue,
                        double lineHeight) {
    return UIAddTextNode(*this,
                         {.parent = itemMenu,
                          .name = name,
                          .depthOffset = depthOffset,
                          .horzJustify = h,
                          .vertJustify = v,
                          .horzOffset = x,
                          .vertOffset = y,
                          .xscale = scaleValue,
                          .yscale = scaleValue},
                         "-", std::nullopt, lineHeight);
  };
  itemName = text("itemName", -3, J::Center, J::Center, 0, -235, 2, 20);
  itemSprite = UIAddSpriteNode(*this,
                               {.parent = itemMenu,
                                .name = "itemSprite",
                                .depthOffset = -2,
                                .horzJustify = J::Center,
                                .vertOffset = 90,
                                .xscale = 6,
                                .yscale = 6},
                               sprItemBerry, 0, false);
  itemEnergyIcon = UIAddSpriteNode(*this,
                                   {.parent = itemMenu,
                                    .name = "itemEnergyIcon",
                                    .depthOffset = -2,
                                    .horzOffset = 115,
                                    .vertOffset = 200,
                                    .xscale = 3,
                                    .yscale = 3},
                                   sprItemStaminaVessel, 0, false);
  // A child of the icon, not of the panel: OpenItemMenu eases the alpha of the two icons alone and
  // leaves their numbers to follow as child nodes.
  itemEnergyText = UIAddTextNode(*this,
                                 {.parent = itemEnergyIcon,
                                  .name = "itemEnergyText",
                                  .depthOffset = -2,
                                  .vertJustify = J::Center,
                                  .horzOffset = 50,
                                  .xscale = 1.5,
                                  .yscale = 1.5},
                                 "0", std::nullopt, 24);
  itemEnergyText->color = Color::FromNumber(65280);
  itemHealingIcon = UIAddSpriteNode(*this,
                                    {.parent = itemMenu,
                                     .name = "itemHealingIcon",
                                     .depthOffset = -2,
                                     .horzJustify = J::End,
                                     .horzOffset = -150,
                                     .vertOffset = 200,
                                     .xscale = 3,
                                     .yscale = 3},
                                    sprItemHeart, 0, false);
  itemHealingText = UIAddTextNode(*this,
                                  {.parent = itemHealingIcon,
                                   .name = "itemHealingText",
                                   .depthOffset = -2,
                                   .vertJustify = J::Center,
                                   .horzOffset = 60,
                                   .xscale = 1.5,
                                   .yscale = 1.5},
                                  "0", std::nullopt, 24);
  itemHealingText->color = Color::FromNumber(255);
  itemDescription = text("itemDescription", -3, J::Center, J::Center, 0, 5, 1, 20);
  const auto button = [&](const char* name, double x, double y, const std::string& label) {
    return UIAddButtonNode(*this,
                           {.parent = itemMenu,
                            .name = name,
                            .depthOffset = -4,
                            .horzJustify = J::Center,
                            .vertJustify = J::Center,
                            .horzOffset = x,
                            .vertOffset = y},
                           160, 80, label, 1.2, 1.2, 2);
  };
  itemUseButton = button("itemUseButton", -90, 130, Localize("uiUse"));
  itemSellButton = button("itemSellButton", 90, 130, Localize("uiSell"));
  itemToolbarButton = button("itemToolbarButton", -90, 220, Localize("uiToolbarAdd"));
  itemVaultButton = button("itemVaultButton", 90, 220, Localize("uiSendToVault"));
  // The grid is drawn at scale 4 and centred, so rows * 24 * 2 is half its height. Three rows
  // reach 144 below the centre, and the button's centre lies at 208, 64 further down.
  sortButton = UIAddButtonNode(*this,
                               {.parent = canvas,
                                .name = "sortButton",
                                .depthOffset = -1,
                                .horzJustify = J::Center,
                                .vertJustify = J::Center,
                                .horzOffset = 25,
                                // Just under the grid, clear of the toolbar for the first bags.
                                .vertOffset = rows * kSlotSize * 2 + 64},
                               220, 80, Localize("uiSort"), 1.2, 1.2, 3);
  // Nothing is chosen yet, so the four actions must not react. EnableButtons switches them on by
  // item, and CloseItemMenu switches them off again.
  for (uiNode* action : {itemUseButton, itemSellButton, itemToolbarButton, itemVaultButton})
    Enable(action, false);

  UINodePresetZoomIn(*canvas);
  // Listed row by row in the same order as they lie on screen: Use and Sell above, toolbar and
  // vault below. A button that moves in the layout has to move in this list too. Sort is left out;
  // it has its own input in OnStep.
  UIButtonGridCreate(*this, 2, 2, {itemUseButton, itemSellButton, itemToolbarButton, itemVaultButton});
}

// Both marks last for one step, so a press counts as outside grid and panel only when the two
// events arrive in the same step.
void uiInventory::OnBeginStep() {
  uiManager::OnBeginStep();
  isTouchOutOfItemGrid = false;
  isTouchOutOfItemMenu = false;
}

void uiInventory::OnStep() {
  uiManager::OnStep();
  // The base step may have ended the menu or set it fading; neither the bag nor the nodes are
  // touched after that.
  if (!Exists() || kill) return;
  const bool pointer = GameOptions().inputMethod == InputMethod::KeyboardMouse;
  if (InputCheckPressed(pointer ? LogicalInput::Y : LogicalInput::X)) InventorySort();

  // The grid shows the bag as it is now.
  auto holdings = LocalHoldings();
  if (!holdings || !itemGrid) return;
  // The grid's size is fixed in OnCreate. Should the bag grow while the menu is open, the extra
  // slots are left out, as the grid has no cells for them.
  const int size = std::min(holdings->inventorySize, itemGrid->gridWidth * itemGrid->gridHeight);
  for (int i = 0; i < size; ++i) {
    UiItemSlot& cell = itemGrid->Slot(i % kColumns, i / kColumns);
    const int item = holdings->inventory[i].item;
    cell.item = item == kNoItem ? std::nullopt : std::optional<Item>(static_cast<Item>(item));
    // An empty slot is written as well, with no item and a count of 0, so a stack that has moved
    // or run out does not linger in its old cell.
    cell.count = item == kNoItem ? 0 : ItemCount(item, false);
  }

  // On touch inside the player menu the panel always shows the first thing in the bag.
  if (GameOptions().inputMethod == InputMethod::Touch && state == "itemMenuClose" && ThePlayerMenu()) {
    // Runs after the copy above because OpenItemMenu reads the grid's cells, not the bag. If slot
    // 0 is empty and slot 1 is not, cell (1, 0) is chosen. With an empty bag the loop ends without
    // an event and the panel stays closed.
    for (int i = 0; i < size; ++i) {
      if (holdings->inventory[i].item == kNoItem) continue;
      itemGrid->slotHovered = itemGrid->slotSelected = {i % kColumns, i / kColumns};
      UIFireManagerEvent(this, "onHover");
      UIFireManagerEvent(this, "itemMenuOpen");
      break;
    }
  }

  // The exit button closes the bag at once, as a press outside it does once the guard is over.
  if (ExitButtonPressed()) {
    TheWorld().ForEach<objExitButton>([](objExitButton& exit) {
      exit.pressed = false;
      exit.kill = true;
    });
    CloseWholeMenu();
    // Leaves before the Menu input is looked at, which could otherwise close the menu, and save, a
    // second time in the same step.
    return;
  }

  if (InputCheckPressed(LogicalInput::Menu)) {
    // The Menu input works from the inside out: an open panel closes first and the bag stays, and
    // a second press closes the bag. Inside the player menu that second press is not handled here.
    if (state == "itemMenuOpen") {
      UIFireManagerEvent(this, "itemMenuClose");
      if (itemGrid) itemGrid->slotSelected = {};
    } else if (!ThePlayerMenu() && !kill) {
      // Opened from the phone bar there is no player menu to close around the bag: the key closes it.
      CloseWholeMenu();
    }
  }
}

void uiInventory::OnGui() {
  uiManager::OnGui();
  if (!Exists()) return;
  // Inside the player menu the toolbar stays in sight over the bag, the way it is held.
  const objPlayerMenu* menu = ThePlayerMenu();
  const auto* player = dynamic_cast<const objPlayer*>(LocalCarrier());
  const bool cutscene = TheWorldControl() && TheWorldControl()->cutscene;
  if (menu && !menu->kill && menu->tabSelected == objPlayerMenu::kItems && player && !cutscene) {
    // Lets the toolbar fade with the canvas: a trueAlpha of 0.3 gives 0.5, and the full 0.6 gives
    // 1. Without a canvas it is drawn opaque.
    DrawHudToolbar(*player, canvas ? std::clamp(canvas->trueAlpha / 0.6, 0.0, 1.0) : 1);
  }
}

void uiInventory::OnAlarm(int index) {
  if (index == kGuardAlarm) isCanClose = true;
  // A menu already fading out closes nothing more.
  if (index == kCloseAlarm && isCanClose && !kill) CloseWholeMenu();
}

// The way out for the exit button, the Menu input and a press outside. The game is saved only in
// the game room, the configuration in any room. Use calls ClosePlayerMenu by itself, so ending the
// menu by using an item does not pass through these saves.
void uiInventory::CloseWholeMenu() {
  ClosePlayerMenu();
  // Standing on a spot that forbids saving, only the configuration is kept.
  if (InGameRoom() && !AnyOf("objDontSaveHere")) SaveGame();
  SaveGameConfig();
}

void uiInventory::OnMenuEvent() {
  if (eventCurrent == "itemMenuOpen") {
    OpenItemMenu();
  } else if (eventCurrent == "itemMenuClose") {
    CloseItemMenu();
  } else if (eventCurrent == "onOutOfItemGrid" || eventCurrent == "onOutOfItemMenu") {
    // A press on the player menu's tab bar or close button, or on the toolbar, belongs to them.
    if (const objPlayerMenu* menu = ThePlayerMenu(); menu && menu->PointerOverControls()) return;
    if (PointerOverHudToolbar()) return;
    if (eventCurrent == "onOutOfItemGrid") {
      // With the panel hidden, a press outside the grid is enough to close. With it showing, the
      // press must miss both, and the two events may come in either order: the first leaves its
      // mark, the second finds that mark and sets the alarm. A press on the panel misses the grid
      // alone, so it sets one mark and closes nothing.
      if (!ItemMenuVisible() || isTouchOutOfItemMenu) {
        SetAlarm(kCloseAlarm, 10);
      } else {
        isTouchOutOfItemGrid = true;
      }
    } else if (isTouchOutOfItemGrid) {
      SetAlarm(kCloseAlarm, 10);
    } else {
      isTouchOutOfItemMenu = true;
    }
  }
}

// Fills the panel for the item in the selected cell. No selection, an empty cell or an item
// without a record leaves the panel as it was.
void uiInventory::OpenItemMenu() {
  if (!itemGrid || itemGrid->slotSelected.None()) return;
  const UiItemSlot& cell = itemGrid->Slot(itemGrid->slotSelected.x, itemGrid->slotSelected.y);
  if (!cell.item) return;
  const int item = ToId(*cell.item);
  // Read before the panel's alpha is eased, since it tells a panel that is just appearing from one
  // that changes its item; the icons take 1 frame in the first case and 12 in the second.
  const bool visible = ItemMenuVisible();
  // The same item again changes nothing, which keeps a repeated click from starting the eases
  // over.
  if (state == "itemMenuOpen" && itemSelected == item) return;
  const ItemRecord* record = Record(item);
  if (!record) return;
  state = "itemMenuOpen";
  UINodeEaseSet(*itemGrid, Ease::QuadInOut, UiVar::HorzOffset, itemGrid->horzOffset, -250, 12);
  UINodeEaseSet(*itemMenu, Ease::QuadInOut, UiVar::Alpha, itemMenu->alpha, 1, 12);
  itemSelected = item;

  UINodeTextSetString(*itemName, Strip(record->name, " "));
  UINodeSpriteSetSprite(*itemSprite, record->sprite);
  itemSprite->imageIndex = 0;
  itemSprite->imageInc = record->structure ? 0 : -1;
  UINodeTextSetString(*itemHealingText, NumDisplay(record->healing));
  UINodeTextSetString(*itemEnergyText, NumDisplay(record->energy));
  UINodeTextSetString(*itemDescription, record->description);
  // The number under Sell is the record's value as it stands, not multiplied by the count, while
  // SellOrDiscard gives up the bag's whole count of the item.
  const std::string sell = HasSkill(Skill::Capitalism) ? Localize("uiSell") + "\n" + NumDisplay(record->value)
                                                       : Localize("uiDiscard");
  itemSellButton->str = sell;
  itemSellButton->init = true;
  itemToolbarButton->str = Localize(ToolbarItemIsFlagged(item) ? "uiToolbarRemove" : "uiToolbarAdd");
  itemToolbarButton->init = true;
  EnableButtons(item);

  // The value icons follow the panel: at once the first time, eased once it shows.
  const bool values = record->type == ItemType::Consumable && (record->energy > 0 || record->healing > 0);
  const double length = visible ? 12 : 1;
  for (uiNode* icon : {itemEnergyIcon, itemHealingIcon}) {
    UINodeEaseSet(*icon, Ease::QuadInOut, UiVar::Alpha, icon->alpha, values ? 1 : 0, length);
  }
}

// Use and toolbar start refused, are granted to consumables, and are then taken back case by case.
// The order matters for the void portal: its test assigns use outright, so it has to come before
// the tests that can still refuse it.
void uiInventory::EnableButtons(int item) {
  const ItemRecord* record = Record(item);
  if (!record) return;
  const bool consumable = record->type == ItemType::Consumable;
  const bool island = InGameRoom();
  bool use = false;
  bool toolbar = false;
  if (consumable) {
    use = toolbar = true;
    if (ItemIsPlaceable(item)) {
      // Placing needs the placement ghost of the build menu.
      if (item == ToId(Item::VoidPortal)) use = island && !IsVoidZone();
      if (item == ToId(Item::Locomotive)) use = false;
      if (!record->structure || record->tilemap) use = false;
      if (!FindKind("objNewBuilding")) use = false;
    }
    if (item == ToId(Item::Landfill)) use = false;
    // Away from the island, scrolls, structures, tiles, seeds and the three sigils cannot be used,
    // but they may still be put on the toolbar.
    if (!island) {
      switch (record->subType) {
        case ItemSubType::Scroll:
        case ItemSubType::Structure:
        case ItemSubType::Tile:
        case ItemSubType::Seed: use = false; break;
        default: break;
      }
      if (item == ToId(Item::SigilSlime) || item == ToId(Item::SigilSkull) || item == ToId(Item::SigilBeet)) {
        use = false;
      }
    }
  }
  // These bottles may go on the toolbar whatever their type; whether they can be used stays as
  // worked out above.
  if (item == ToId(Item::Bottle) || item == ToId(Item::BottledWater) || item == ToId(Item::BottledRainbow) ||
      item == ToId(Item::BottledFairy)) {
    toolbar = true;
  }
  const bool vault = island && HasSkill(Skill::Management) && !Vaults().empty();
  bool sell = true;
  // Overrides all that was worked out above: this item can be used and nothing else. As use is
  // true here, a pad's focus goes to Use and not to the Sell button that is switched off.
  if (item == ToId(kSharedRepositoryItem)) {
    use = true;
    sell = toolbar = false;
  }
  Enable(itemUseButton, use);
  Enable(itemSellButton, sell);
  Enable(itemToolbarButton, toolbar && !(item == ToId(kSharedRepositoryItem)));
  Enable(itemVaultButton, vault && item != ToId(kSharedRepositoryItem));
  itemUseButton->imageIndex = 2;
  if (GameOptions().IsGamepad()) {
    // Takes the grid out of the pad's reach while the panel is open, so the focus moves among the
    // actions. CloseItemMenu gives it back.
    itemGrid->interactable = false;
    // The focus lands on a button that reacts: Use when it can be used, else Sell, which always can.
    selectedNode = use ? itemUseButton : itemSellButton;
  }
}

void uiInventory::CloseItemMenu() {
  // A pad's focus stays where the player was; a pointer's hover is wherever the pointer goes next.
  const UiCell focus = GameOptions().IsGamepad() ? FocusAfterPanel() : UiCell{};
  // The fields are cleared only after the focus has been worked out, because FocusAfterPanel reads
  // itemSelected and slotSelected.
  state = "itemMenuClose";
  itemSelected = -4;
  if (GameOptions().IsGamepad()) itemGrid->interactable = true;
  for (uiNode* action : {itemUseButton, itemSellButton, itemToolbarButton, itemVaultButton})
    Enable(action, false);
  itemGrid->slotSelected = {};
  itemGrid->slotHovered = focus;
  UINodeEaseSet(*itemGrid, Ease::QuadInOut, UiVar::HorzOffset, itemGrid->horzOffset, 0, 20);
  UINodeEaseSet(*itemMenu, Ease::QuadInOut, UiVar::Alpha, itemMenu->alpha, 0, 20);
}

// When the stack is gone, slotSelected holds the cell it lay in, as OnNodeClick writes it there
// before firing the close. The hovered cell is the last resort.
UiCell uiInventory::FocusAfterPanel() const {
  if (const UiCell stack = CellOfItem(itemSelected); !stack.None()) return stack;
  return itemGrid->slotSelected.None() ? itemGrid->slotHovered : itemGrid->slotSelected;
}

UiCell uiInventory::CellOfItem(int item) const {
  auto holdings = LocalHoldings();
  if (!holdings || item == kNoItem) return {};
  const int size = std::min(holdings->inventorySize, itemGrid->gridWidth * itemGrid->gridHeight);
  for (int i = 0; i < size; ++i) {
    if (holdings->inventory[i].item == item) return {i % kColumns, i / kColumns};
  }
  return {};
}

void uiInventory::OnNodeClick() {
  const std::string name = eventNodeName;
  // The grid keeps its last hovered cell when the mouse leaves it, and reports a release anywhere as
  // a click on that cell; only a release over the grid chooses.
  if (name == "uiInventoryItemGrid" && GameOptions().inputMethod == InputMethod::KeyboardMouse) {
    const UiRect& area = itemGrid->gridFullArea;
    const Vec2 p = TheUiInput().pointer;
    if (p.x < area.left || p.x > area.right || p.y < area.top || p.y > area.bottom) return;
  }
  // Comes after the return above on purpose: a release outside the grid must not raise the guard,
  // or it would veto the close that the same press asked for.
  SetCanCloseOff();
  if (name == "uiInventoryItemGrid") {
    UIFireManagerEvent(this, "itemMenuOpen");
    return;
  }
  const int item = itemSelected;
  // Where the chosen stack lies now (sorting may have moved it): a pad's focus stays there, also once
  // the stack is gone, so that the press that emptied it opens no other panel.
  const UiCell stack = CellOfItem(item);
  if (name == "itemUseButton" && item != kNoItem) {
    Use();
  } else if (name == "itemSellButton" && item != kNoItem) {
    SellOrDiscard();
  } else if (name == "itemToolbarButton" && item != kNoItem) {
    ToggleToolbar();
  } else if (name == "itemVaultButton" && item != kNoItem) {
    SendToVault();
  } else if (name == "sortButton") {
    InventorySort();
  }
  // The action may have ended the menu, as Use does after a potion. Otherwise a panel whose item
  // has just run out is closed, whichever button emptied the stack.
  if (!Exists() || kill) return;
  if (state == "itemMenuOpen" && ItemCount(itemSelected, false) <= 0) {
    if (!stack.None()) itemGrid->slotSelected = stack;
    UIFireManagerEvent(this, "itemMenuClose");
  }
}

// An item that is not placeable is used on the spot. A placeable one only brings up the placement
// ghost: nothing is taken from the bag here, and the menu closes so that the player can choose the
// place.
void uiInventory::Use() {
  const int item = itemSelected;
  if (!ItemIsPlaceable(item)) {
    const bool used = UseItem(item);
    if (ItemCount(item, false) <= 0) Enable(itemUseButton, false);
    // The bottle comes back only if UseItem reported a use, so a refused potion does not yield a
    // free one.
    if (used && IsPotion(item)) GainItem(ToId(Item::Bottle), 1);
    if (used && EndsMenu(item)) ClosePlayerMenu();
    return;
  }
  const KindId ghost = FindKind("objNewBuilding");
  const ItemRecord* record = Record(item);
  ItemCarrier* carrier = LocalCarrier();
  const auto* player = carrier ? dynamic_cast<Instance*>(carrier) : nullptr;
  // If the ghost kind, the record, its structure or the player is missing, the menu stays open and
  // nothing is created.
  if (!ghost || !record || !record->structure || !player) return;
  Instance* made =
      TheWorld().Create(ghost, std::floor(player->x / 16) * 16, std::floor(player->y / 16) * 16, depth - 1);
  // The ghost starts on the corner of the player's 16 by 16 cell: x 37.5 gives 32, and floor takes
  // -5 to -16 where a plain cast would give 0. Its kind is known here by name only, so its fields
  // are set by name too.
  if (made) {
    FindField(*made, "structure").SetNumber(*record->structure);
    FindField(*made, "item").SetNumber(item);
    FindField(*made, "from").SetNumber(1);
  }
  ClosePlayerMenu();
}

// Gives up the bag's whole count at once. RemoveItem empties the stack in both branches; SellItem
// comes on top of it with the skill. A count of 0 ends it before any sale or sound.
void uiInventory::SellOrDiscard() {
  const int item = itemSelected;
  const int count = ItemCount(item, false);
  if (count <= 0) return;
  if (HasSkill(Skill::Capitalism)) {
    SellItem(item, count);
    RemoveItem(item, count);
  } else {
    RemoveItem(item, count);
    SoundPlay(sndCancel, {.pitch = CosmeticRange(0.9, 1.1)});
  }
  // Only the bag's stack goes; the toolbar forgets the item when none is left anywhere.
  ToolbarRefresh();
}

void uiInventory::StepSelectionBack() {
  ItemCarrier* carrier = LocalCarrier();
  auto holdings = LocalHoldings();
  if (!carrier || !holdings) return;
  // Taken from the toolbar as it is after the removal. With entry 2 of three gone, the selection
  // becomes 1; from entry 0 it stays at 0, as it does on an empty toolbar. OnToolSwitch is called
  // even when the number stays the same, since another tool may now lie there.
  const int last = std::max(static_cast<int>(holdings->toolbar.size()) - 1, 0);
  holdings->toolSelected = std::clamp(holdings->toolSelected - 1, 0, last);
  carrier->OnToolSwitch();
}

void uiInventory::ToggleToolbar() {
  const int item = itemSelected;
  if (ToolbarItemIsFlagged(item)) {
    // Asked before the removal, because afterwards the selected entry may already name another
    // tool.
    const bool selected = ToolSelected() == item;
    ToolbarRemove(item);
    ToolbarItemUnflag(item);
    itemToolbarButton->str = Localize("uiToolbarAdd");
    if (selected) StepSelectionBack();
  } else {
    ToolbarItemFlag(item);
    ToolbarAdd(item);
    itemToolbarButton->str = Localize("uiToolbarRemove");
  }
  itemToolbarButton->init = true;
  ToolbarRefresh();
}

// Looks for a slot in three passes: one locked to the item, then one that holds it, then an empty
// one without a lock. A pass goes through all vaults before the next begins, so a locked slot in
// the last vault wins over an empty one in the first. With no match the stack stays in the bag.
void uiInventory::SendToVault() {
  const int item = itemSelected;
  StorageSlot* target = nullptr;
  const std::vector<StorageOwner*> vaults = Vaults();
  for (int pass = 0; pass < 3 && !target; ++pass) {
    for (StorageOwner* vault : vaults) {
      for (StorageSlot& slot : vault->Used()) {
        const bool match = pass == 0   ? slot.lock == item
                           : pass == 1 ? slot.item == item
                                       : slot.item == kNoItem && slot.lock == kNoItem;
        if (match) {
          target = &slot;
          break;
        }
      }
      if (target) break;
    }
  }
  if (!target) return;
  const int count = ItemCount(item, false);
  if (count <= 0) return;
  const bool selected = ToolSelected() == item;
  target->item = item;
  // Adds to what the slot holds: 30 sent to a slot of 12 make 42.
  target->count += count;
  RemoveItem(item, count);
  if (selected) StepSelectionBack();
}

void uiInventory::OnNodeDragRelease() {
  auto holdings = LocalHoldings();
  if (!holdings || !itemGrid) return;
  const int held = SlotOfCell(itemGrid->slotHeld);
  const int target = SlotOfCell(itemGrid->slotHovered);
  // The last row of the grid can reach past the bag's end, so both cells are checked against its
  // size before the swap. A drag that starts or ends on no cell gives -1 and is dropped here too.
  if (held < 0 || target < 0 || target >= holdings->inventorySize || held >= holdings->inventorySize) return;
  std::swap(holdings->inventory[held], holdings->inventory[target]);
  ToolbarRefresh();
  const bool follow = GameOptions().inputMethod == InputMethod::Touch || TheUiInput().onSwitch;
  if (follow && state == "itemMenuOpen") {
    // The swap has changed the bag but not yet the grid, which OnStep copies later. The held cell
    // therefore still names the dragged item, and the panel is opened from there; then the
    // selection moves to the cell where the stack now lies.
    itemGrid->slotSelected = itemGrid->slotHeld;
    UIFireManagerEvent(this, "itemMenuOpen");
    itemGrid->slotSelected = itemGrid->slotHovered;
  }
}

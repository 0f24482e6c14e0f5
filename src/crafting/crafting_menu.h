#pragma once

#include <string>
#include <vector>

#include "content/item.h"
#include "engine/runtime/ref.h"
#include "ui/ui_manager.h"

class parStructure;

// The screen through which the player gives a crafting station its job. It lists the station's
// recipes; a recipe opens a panel beside the list with its ingredients, the amount to make and the
// craft button. Crafting pays the ingredients and writes the job into the station, which runs it on the
// object ticks; the screen itself makes nothing. It also stops a running job with a refund, pins a
// recipe, and for a nuclear station moves fuel cells between the player and the station.
class uiCrafting : public uiManager {
 public:
  enum class State { Closed, Open };

  Ref<parStructure> craftingInstance;
  State state = State::Closed;
  int itemSelected = kNoItem;
  // Units to make, or -1 for an endless job.
  int quantitySelected = -4;
  // The recipe of the open item, one unit.
  std::vector<RecipeRow> blueprint;
  std::vector<uiNode*> itemButtonList;
  // The ingredient rows, rebuilt whenever the amount changes.
  std::vector<uiNode*> temporaryNodes;
  uiNode* gamepadButtonCache = nullptr;
  int ownedNumberCache = 0;
  // The list's vertical offset and its lowest allowed value.
  double scrollTarget = 80;
  double scrollMax = 0;
  bool scrollVisible = false;
  bool scrollClick = false;
  // -1 while no finger drags the list.
  int dragIndex = -1;
  // The focused fuel button's column, -1 while the pad's focus is elsewhere; its row.
  int fuelButtonIndex = -1;
  bool fuelButtonTop = true;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnGui() override;
  void OnMenuEvent() override;
  void OnNodeClick() override;

  // Builds the title and the recipe buttons for the station that opens the menu.
  void Open(parStructure& station);
  // The recipe button of an item, or null.
  uiNode* RecipeButton(int item) const;
  // The named node, or null.
  uiNode* Node(std::string_view name) const;
  double ListHeight() const;

  TILLWICK_FIELDS(uiCrafting, uiManager, itemSelected, quantitySelected, ownedNumberCache, scrollTarget,
                  scrollMax, scrollVisible, scrollClick, dragIndex, fuelButtonIndex, fuelButtonTop)

 private:
  void BuildNodes();
  void BuildFuelPanel();
  void EligibilityCheck();
  void OpenRecipe(uiNode& button);
  void RefreshRows();
  void CloseRecipe();
  void Close();
  void SetQuantity(int quantity);
  void Craft();
  void TogglePin();
  void MoveFuel(int count);
  void FollowStock();
  void ScrollStep();
  void PadStep();
  void ScrollTo(double target);
  bool FuelButtonUsable(int top, int column) const;

  // The item and the label of each recipe button, in list order.
  std::vector<int> itemIds_;
  std::vector<uiNode*> labels_;
  uiNode* canvas_ = nullptr;
  uiNode* backplate_ = nullptr;
  uiNode* panel_ = nullptr;
  uiNode* fuelPanel_ = nullptr;
  int frames_ = 0;
  double dragLastY_ = 0;
};

// Opens the crafting menu of a station, with the station's recipes; the station's use does this.
uiCrafting* CreateCraftingMenu(parStructure& station);

// The amount a quantity button chooses from `max`, the number of times the recipe can be paid now:
// "half" and "max" never go below one, the arrows stay within one and the maximum, and either arrow
// from an endless job gives one.
enum class QuantityControl { Half, Max, Infinite, Right, Left };
int ChooseQuantity(QuantityControl control, int quantity, double max);

// The list's offset held between its lowest value and its resting place, 80 pixels from the top; a list
// shorter than the screen has nowhere to go and rests.
double ClampScroll(double target, double scrollMax);

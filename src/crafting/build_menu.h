#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/ref.h"
#include "ui/ui_manager.h"

class objExitButton;

// The build menu: four category buttons down the right edge of the screen (industry, farming, economy,
// magic), each opening the list of its structures beneath it. Pointing at a structure shows its price
// and description beside the list, with a pin for the pinned recipe; choosing one that the player can
// pay hides the menu and opens the placement ghost, and the menu comes back when the ghost closes.
// Locked structures show as "???????" and cannot be chosen.
//
// Everything it does runs through named events, so the toolkit, the ghost and the player menu drive it
// the same way: "listOpen", "itemFadeIn", "itemFadeOut", "listClose", "descFadeIn", "structureBuy",
// "hideMenu", "returnMenu", "onClose" and "destroy".
class uiBuild : public uiManager {
 public:
  // "listClosed", "listOpen" or "building" (a ghost is open).
  std::string state = "listClosed";
  uiNode* canvas = nullptr;
  uiNode* structureButtonOpen = nullptr;
  uiNode* buttonToOpen = nullptr;
  uiNode* itemButtonHovered = nullptr;
  bool isCanClose = true;
  int currentListIndex = 0;
  double verticalOffset = 0;
  double totalHeight = 0;
  int dragIndex = -1;
  uiNode* gamepadSelectionCache = nullptr;
  std::vector<uiNode*> categoryButtons;
  std::vector<uiNode*> itemButtonList;
  uiNode* descBackplate = nullptr;
  uiNode* descPinButton = nullptr;
  std::vector<uiNode*> temporaryDescriptionNodes;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGesture(const Gesture& gesture) override;
  void OnMenuEvent() override;
  void OnNodeHover() override;
  void OnNodeClick() override;

  // The structure a list button stands for; -4 for any other node.
  int StructureOf(const uiNode* node) const;
  // The category a category button opens; -1 for any other node.
  int CategoryOf(const uiNode* node) const;

  TILLWICK_FIELDS(uiBuild, uiManager, state, isCanClose, currentListIndex, verticalOffset, totalHeight,
                  dragIndex)

 private:
  void ClickCategory(uiNode& button);
  void ListOpen();
  void ItemFadeIn();
  void ItemFadeOut();
  void ListClose();
  void DescFadeIn();
  void StructureBuy();
  void HideMenu();
  void ReturnMenu();
  void TogglePin();
  void ForbidClosingFor(int frames);
  // How far the buttons below the open one move down for its list.
  double ListHeight() const;
  double BaseHeight() const;
  std::vector<int> ShownStructures(int category) const;

  std::unordered_map<int, int> categoryOfButton_;
  std::unordered_map<int, int> structureOfButton_;
  Ref<objExitButton> exitButton_;
};

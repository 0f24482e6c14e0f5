#pragma once

#include <array>
#include <string>

#include "engine/runtime/ref.h"
#include "objects/placed/parStructure.h"
#include "ui/ui_manager.h"

class objExitButton;

// The power plant: a cooling tower beside its turbine hall. Every plant lifts the production of the
// structures its radius reaches; upgraded to nuclear it also stores fuel cells for the nuclear
// structures around it, and only then offers a use, which opens the fuel panel.
class objPowerPlant : public parStructure {
 public:
  double aoe = 144;
  double aoeAlpha = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;

  // Whether the plant's radius reaches `structure`: from the structure's box to the plant's position.
  bool Reaches(const Instance& structure) const;

  TILLWICK_FIELDS(objPowerPlant, parStructure, aoe, aoeAlpha)
};

// How many plants other than `structure` itself reach it, at most four.
int PowerPlantsReaching(const Instance& structure);
// The first plant in registry order that reaches `structure` and holds a cell.
objPowerPlant* PowerPlantWithCell(const Instance& structure);

// The fuel panel: the cells stored in a nuclear power plant, mining rod or ballista, and two rows of
// buttons that move 1, 10 or 100 cells between the player and the structure.
class uiFuelInsert : public uiManager {
 public:
  Ref<parStructure> craftingInstance;
  // The column of the chosen fuel button, -1 before one is chosen, and its row.
  int fuelButtonIndex = -1;
  std::string fuelButtonRow = "top";
  double moveInputCD = 0;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnNodeClick() override;
  void OnCleanUp() override;

  // The first enabled button of the row becomes the selected node and the row the current one; its
  // column, or -1 with nothing changed when none of the row is enabled.
  int TrySetTop();
  int TrySetBottom();

  TILLWICK_FIELDS(uiFuelInsert, uiManager, fuelButtonIndex, fuelButtonRow, moveInputCD)

 private:
  int TrySetRow(bool top);
  uiNode* Button(bool top, int column) const;
  void PadStep();

  uiNode* canvas_ = nullptr;
  uiNode* title_ = nullptr;
  Ref<objExitButton> exit_;
};

// The face of a fuel panel, on its parchment `panel`: a wooden plate across the top edge with the title
// (named "fuelTitle"), and the fuel cell on a sunken tray below it. Returns the title.
uiNode* BuildFuelPanelFace(uiManager& menu, uiNode& panel);

// Stops the player, sounds the use and opens the fuel panel on `opener`.
uiFuelInsert* OpenFuelPanel(parStructure& opener);

// The panel's buttons move these many cells; their names are those of the crafting menu's fuel row.
inline constexpr std::array<int, 3> kFuelSteps{1, 10, 100};
inline constexpr std::array<const char*, 3> kFuelAddNames{"fuelAddOne", "fuelAddTen", "fuelAddHundred"};
inline constexpr std::array<const char*, 3> kFuelRemoveNames{"fuelRemoveOne", "fuelRemoveTen",
                                                             "fuelRemoveHundred"};
// Whether the button of a row can move its cells now: the player's cells for the top row, the
// structure's for the bottom one.
bool FuelButtonUsable(const parStructure& structure, bool top, int column);
// Positive counts go from the player into the structure, negative ones back; nothing when short.
void MoveFuel(parStructure& structure, int count);

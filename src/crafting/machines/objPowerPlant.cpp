/*
 * Runs the power plant and the panel that moves fuel cells in and out of a structure. A plant
 * pushes nothing to its neighbours: callers ask PowerPlantsReaching or PowerPlantWithCell, which
 * walk the plants in the world and test each one's radius. Using a nuclear plant opens
 * uiFuelInsert, which holds only a Ref to the structure and resolves it again on each step and
 * click. The counts live in the structure's `fuelCells` and the player's inventory, and the panel
 * keeps none of its own. Each step it refreshes which buttons can act before it picks or moves the
 * selection, because the choice reads those flags.
 */
#include "crafting/machines/objPowerPlant.h"

#include "assets/art/items.h"
#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "crafting/machines/objMiningRod.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/number_text.h"
#include "ui/screen_buttons.h"
#include "ui/ui_input.h"
#include "world/instance_registry.h"

TILLWICK_KIND(objPowerPlant, {.parent = "parStructure", .sprite = sprPowerPlant});
TILLWICK_KIND(uiFuelInsert, {.parent = "uiManager", .depth = -9000});

namespace {

constexpr int kFuelCell = static_cast<int>(Item::NuclearFuelCell);
constexpr int kMostPlantsCounted = 4;
constexpr double kRowSwitchFrames = 30;

}  // namespace

// --- The plant ----------------------------------------------------------------------------------------

void objPowerPlant::OnCreate() {
  parStructure::OnCreate();
  hitSounds = {sndHitRock1, sndHitRock2};
  structure = ToId(Structure::PowerPlant);
  selectionSize = 3;
  hp = hpMax = BuildingHitPoints();
  crafted = true;
  // The skill is read once, when the plant is made, and nothing in this class changes the radius
  // afterwards.
  aoe = HasSkill(Skill::Logistics) ? 288 : 144;
  aoeAlpha = 0;
  imageSpeed = 0;
}

void objPowerPlant::OnStep() {
  parStructure::OnStep();
  // Set again on each step, so an upgrade made after creation takes effect without a call from
  // whoever sets `isNuclear`. The neutral sprite marks a nuclear plant with no cell in it.
  usable = isNuclear;
  if (isNuclear) SetSprite(fuelCells >= 1 ? sprNuclearPowerPlant : sprNuclearPowerPlantNeutral);
}

void objPowerPlant::OnHit() { HitAndKnock(); }

void objPowerPlant::OnUse() {
  if (isNuclear) OpenFuelPanel(*this);
}

bool objPowerPlant::Reaches(const Instance& other) const { return DistanceToPoint(other, x, y) <= aoe; }

// The loop ends once the limit is met, so a fifth plant adds nothing and is not even tested.
// `structure` is compared by address, so a plant asking about itself does not raise its own count.
int PowerPlantsReaching(const Instance& structure) {
  const KindId kind = KindOf<objPowerPlant>();
  int count = 0;
  for (int i = 0; i < TrueInstanceNumber(kind) && count < kMostPlantsCounted; ++i) {
    const auto* plant = dynamic_cast<const objPowerPlant*>(TrueInstanceFind(kind, i));
    if (plant && plant != &structure && plant->Reaches(structure)) ++count;
  }
  return count;
}

// Unlike the count above, this does not rule out `structure` itself, so a plant that holds a cell
// may be handed back to itself. It only finds the plant and takes no cell. Null means that no
// plant in reach has one.
objPowerPlant* PowerPlantWithCell(const Instance& structure) {
  const KindId kind = KindOf<objPowerPlant>();
  for (int i = 0; i < TrueInstanceNumber(kind); ++i) {
    auto* plant = dynamic_cast<objPowerPlant*>(TrueInstanceFind(kind, i));
    if (plant && plant->fuelCells >= 1 && plant->Reaches(structure)) return plant;
  }
  return nullptr;
}

// --- Moving cells ---------------------------------------------------------------------------------------

bool FuelButtonUsable(const parStructure& structure, bool top, int column) {
  // The range check must come before the cast: a column of -1, which the panel uses for no choice,
  // would turn into a huge index.
  if (column < 0 || column >= static_cast<int>(kFuelSteps.size())) return false;
  const int step = kFuelSteps[static_cast<std::size_t>(column)];
  return top ? ItemCount(kFuelCell) >= step : structure.fuelCells >= step;
}

// Moves the whole count or nothing. With 7 cells stored, a count of -10 fails the test 7 >= 10 and
// changes nothing, while -1 gives the player one cell and leaves 6. A count of 0 matches neither
// branch.
void MoveFuel(parStructure& structure, int count) {
  if (count > 0 && ItemCount(kFuelCell) >= count) {
    RemoveItem(kFuelCell, count);
    structure.fuelCells += count;
  } else if (count < 0 && structure.fuelCells >= -count) {
    GainItem(kFuelCell, -count);
    structure.fuelCells += count;
  }
}

// --- The fuel panel -----------------------------------------------------------------------------------

uiNode* BuildFuelPanelFace(uiManager& menu, uiNode& panel) {
  // The plate is shifted up by half its height, 30, so that it straddles the panel's top edge. The
  // tray sits at 30 + 8 = 38, which leaves a gap of 8 below the plate.
  constexpr double kPlateWidth = 260;
  constexpr double kPlateHeight = 60;
  constexpr double kTray = 80;
  uiNode* plate = UIAddBoxNode(menu,
                               {.parent = &panel,
                                .name = "fuelTitlePlate",
                                .depthOffset = -1,
                                .horzJustify = UiJustify::Center,
                                .vertOffset = -kPlateHeight / 2},
                               3, kPlateWidth, kPlateHeight);
  uiNode* title = UIAddTextNode(menu,
                                {.parent = plate,
                                 .name = "fuelTitle",
                                 .depthOffset = -1,
                                 .horzJustify = UiJustify::Center,
                                 .vertJustify = UiJustify::Center},
                                Localize("uiFuelStored"), std::nullopt, 24, true);
  uiNode* tray = UIAddBoxNode(menu,
                              {.parent = &panel,
                               .name = "fuelTray",
                               .depthOffset = -1,
                               .horzJustify = UiJustify::Center,
                               .vertOffset = kPlateHeight / 2 + 8},
                              6, kTray, kTray);
  uiNode* image = UIAddSpriteNode(menu,
                                  {.parent = tray,
                                   .name = "fuelImage",
                                   .depthOffset = -1,
                                   .horzJustify = UiJustify::Center,
                                   .vertJustify = UiJustify::Center},
                                  sprFuelCell, 0, false);
  image->xscale = image->yscale = 4;
  return title;
}

uiFuelInsert* OpenFuelPanel(parStructure& opener) {
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  SoundPlay(sndUseStructure, {.pitch = CosmeticRange(0.9, 1.1)});
  uiFuelInsert* panel = Create<uiFuelInsert>(0, 0).Get();
  // The link is set only after Create has returned, so uiFuelInsert::OnCreate must not count on
  // it.
  if (panel) panel->craftingInstance = Ref<parStructure>(opener);
  return panel;
}

void uiFuelInsert::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::FadeAndShrink;
  fuelButtonIndex = -1;
  fuelButtonRow = "top";
  moveInputCD = 0;
  canvas_ = UIAddRectNode(*this, {.name = "canvas"}, GuiWidth(), GuiHeight(), colors::kBlack);
  canvas_->alpha = canvas_->baseAlpha = 0.2;
  canvas_->isRootElement = true;
  uiNode* box = UIAddBoxNode(*this,
                             {.parent = canvas_,
                              .name = "fuelBackplate",
                              .horzJustify = UiJustify::Center,
                              .vertJustify = UiJustify::Center},
                             0, 300, 270);
  title_ = BuildFuelPanelFace(*this, *box);
  std::vector<uiNode*> top;
  std::vector<uiNode*> bottom;
  const auto button = [&](const char* name, double vertOffset, double x, const std::string& label,
                          double frame) {
    uiNode* node = UIAddButtonNode(*this,
                                   {.parent = box,
                                    .name = name,
                                    .vertJustify = UiJustify::End,
                                    .horzOffset = x,
                                    .vertOffset = vertOffset},
                                   60, 50, label, 1.3, 1.3, frame);
    // Only a starting value: OnBeginStep sets this flag again from the real cell counts.
    node->interactable = true;
    node->clickSound = sndMenuClick;
    return node;
  };
  for (std::size_t column = 0; column < kFuelSteps.size(); ++column) {
    // Offsets 40, 120 and 200 with buttons 60 wide leave gaps of 20, and the last one ends at 260
    // in a box of 300.
    const double x = 40 + 80.0 * static_cast<double>(column);
    top.push_back(button(kFuelAddNames[column], -76, x, "+" + std::to_string(kFuelSteps[column]), 2));
    bottom.push_back(button(kFuelRemoveNames[column], -18, x, "-" + std::to_string(kFuelSteps[column]), 5));
  }
  UIButtonListCreate(*this, 1, top);
  UIButtonListCreate(*this, 1, bottom);
  // Left empty along with a fuelButtonIndex of -1, so that OnBeginStep makes the first choice once
  // the flags are known.
  selectedNode = nullptr;
  UINodePresetZoomIn(*canvas_);
  exit_ = CreateExitButton(*this, GuiWidth() / 2.0 + 150 + 40, GuiHeight() / 2.0 - 135);
}

void uiFuelInsert::OnCleanUp() {
  // The exit button can outlive the panel, so its link back is cleared before the panel goes.
  if (objExitButton* exit = exit_.Get()) exit->owner = {};
  uiManager::OnCleanUp();
}

// Looks the node up by name among the live nodes on each call, so no pointer to a button is kept.
// `column` is not checked here and must be a valid index of kFuelSteps.
uiNode* uiFuelInsert::Button(bool top, int column) const {
  const char* name = (top ? kFuelAddNames : kFuelRemoveNames)[static_cast<std::size_t>(column)];
  for (uiNode* node : LiveNodes())
    if (node->name == name) return node;
  return nullptr;
}

// Tries the smallest step first. It sets the node and the row but not `fuelButtonIndex`, which the
// caller has to store from the result.
int uiFuelInsert::TrySetRow(bool top) {
  for (int column = 0; column < static_cast<int>(kFuelSteps.size()); ++column) {
    uiNode* node = Button(top, column);
    if (!node || !node->interactable) continue;
    selectedNode = node;
    fuelButtonRow = top ? "top" : "bottom";
    return column;
  }
  return -1;
}

int uiFuelInsert::TrySetTop() { return TrySetRow(true); }
int uiFuelInsert::TrySetBottom() { return TrySetRow(false); }

void uiFuelInsert::OnBeginStep() {
  uiManager::OnBeginStep();
  // The base step may have ended the panel, and then nothing below may touch it.
  if (!Exists()) return;
  if (kill) {
    return;
  }
  parStructure* structure = craftingInstance.Get();
  objExitButton* exit = exit_.Get();
  // A structure gone under the open panel takes the panel with it.
  const bool gone = !structure || !structure->Exists();
  if (gone || InputCheckPressed(LogicalInput::Menu) || TheUiInput().escapePressed ||
      (exit && exit->pressed)) {
    if (exit) {
      // The press is consumed and the button told to go, since the panel itself closes only
      // through the event fired on its canvas.
      exit->pressed = false;
      exit->kill = true;
    }
    UIFireManagerEvent(this, "destroy", canvas_);
    return;
  }
  if (title_) {
    const std::string text = Localize("uiFuelStored") + ": " + NumDisplay(structure->fuelCells);
    if (title_->str != text) UINodeTextSetString(*title_, text);
  }
  // Must run before the choice below, which skips disabled buttons. A move of cells can disable a
  // button in one row and enable one in the other.
  for (int column = 0; column < static_cast<int>(kFuelSteps.size()); ++column) {
    for (bool top : {true, false}) {
      if (uiNode* node = Button(top, column)) node->interactable = FuelButtonUsable(*structure, top, column);
    }
  }
  // When both rows are disabled the index stays -1, and the search is repeated on the next step.
  if (fuelButtonIndex == -1) {
    fuelButtonIndex = TrySetTop();
    if (fuelButtonIndex == -1) fuelButtonIndex = TrySetBottom();
  }
  if (GameOptions().IsGamepad()) PadStep();
}

// First brings the index in line with the selected node, which may have changed by other means. If
// that button is now disabled the index becomes -1, and the next OnBeginStep chooses anew.
void uiFuelInsert::PadStep() {
  const bool top = fuelButtonRow == "top";
  if (selectedNode) {
    for (int column = 0; column < static_cast<int>(kFuelSteps.size()); ++column) {
      if (Button(top, column) != selectedNode) continue;
      fuelButtonIndex = selectedNode->interactable ? column : -1;
    }
  }
  // Counts down on each pad step whether or not a direction is held, so holding one switches rows
  // once every 30 steps. With two rows, up and down do the same.
  moveInputCD -= 1;
  const bool upOrDown = InputCheckDown(LogicalInput::Up) || InputCheckDown(LogicalInput::Down);
  if (!upOrDown || fuelButtonIndex == -1 || moveInputCD > 0) return;
  moveInputCD = kRowSwitchFrames;
  // Stays in the same column if it can. From +10 with 3 cells stored, -10 is disabled, so the
  // fallback below takes -1 in column 0. If the other row is wholly disabled, the selection stays
  // where it is.
  if (uiNode* across = Button(!top, fuelButtonIndex); across && across->interactable) {
    selectedNode = across;
    fuelButtonRow = top ? "bottom" : "top";
    return;
  }
  const int column = top ? TrySetBottom() : TrySetTop();
  if (column != -1) fuelButtonIndex = column;
}

void uiFuelInsert::OnNodeClick() {
  if (kill || !eventNodeID || !eventNodeID->interactable) return;
  parStructure* structure = craftingInstance.Get();
  if (!structure) return;
  // The six names differ, so one click moves cells at most once. MoveFuel checks the amounts again
  // by itself.
  for (std::size_t column = 0; column < kFuelSteps.size(); ++column) {
    const int step = kFuelSteps[column];
    if (eventNodeName == kFuelAddNames[column]) MoveFuel(*structure, step);
    if (eventNodeName == kFuelRemoveNames[column]) MoveFuel(*structure, -step);
  }
}

/*
 * Keeps a small panel showing one pinned recipe, with what the player owns against what it needs.
 * The pin itself, an id and a type, lives in the game state, and the panel holds only a view built
 * from it. CreatePinnedRecipe fills that view, OnStep refreshes the owned numbers, and
 * UpdatePinnedRecipe reloads the recipe and the number that can be made, also whenever an item is
 * gained. The type must be stored before the view is built, because it decides whether the id is
 * read as an item or a structure.
 */
#include "crafting/pinned_recipe.h"

#include <algorithm>

#include "content/content_registry.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/text_helpers.h"
#include "crafting/crafting_job.h"
#include "crafting/player_cost.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/world.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "menus/info_panel.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"

TILLWICK_KIND(uiPinnedRecipe, {.parent = "uiManager", .depth = -8000});

namespace {

constexpr Color kGrey = Color::FromNumber(11250603);
constexpr double kPanelWidth = 230;
constexpr double kRowHeight = 22;
constexpr double kTop = 90;
constexpr double kMargin = 10;

// Searches the world on each call and holds no pointer, so a destroyed panel cannot be used by
// mistake. The first living one wins.
uiPinnedRecipe* Panel() {
  uiPinnedRecipe* panel = nullptr;
  TheWorld().ForEach<uiPinnedRecipe>([&](uiPinnedRecipe& found) {
    if (!panel && found.Exists()) panel = &found;
  });
  return panel;
}

// Empties the view; on the side panel, whose formula tab shows it, the scroll goes back to the top too.
void ClearRecipeView(uiPinnedRecipe& panel) {
  if (objNewInfoPanel* side = TheInfoPanel()) {
    side->initFormulaInfo();
  } else {
    panel.InitFormulaInfo();
  }
}

// Any type other than "structure" is treated as an item.
bool PinsStructure() { return TheGame().pinnedRecipeType == "structure"; }

// The recipe as the pin's type reads it, and how often it can be paid.
CraftAmount PinnedAmount(int id) {
  return PinsStructure() ? GetStructureMaxCraftAmount(id) : GetItemMaxCraftAmount(id);
}

// An unlimited count arrives as infinity and is shown as its symbol instead of going through
// NumDisplay.
std::string CanCraftText(double times) {
  return Localize("uiCanCraft") + (std::isinf(times) ? std::string("\u221E") : NumDisplay(times));
}

std::string RowText(int owned, int needed) { return NumDisplay(owned) + GetSeparator() + NumDisplay(needed); }

// Every item gained may make the pinned recipe payable once more.
[[maybe_unused]] const bool kListens = [] {
  SetGainListener([] { UpdatePinnedRecipe(); });
  return true;
}();

}  // namespace

void uiPinnedRecipe::OnCreate() {
  uiManager::OnCreate();
  // Set after the parent's OnCreate so that nothing done there can override it.
  isMenu = false;
  InitFormulaInfo();
}

void uiPinnedRecipe::InitFormulaInfo() {
  formulaName.clear();
  formulaSprite = {};
  formulaTextList.clear();
  // This value switches the panel off: OnStep, OnGui and UpdatePinnedRecipe all return early on
  // it. The pin in the game state is not touched.
  formulaSelected = kNoItem;
  formulaMaxText.clear();
  blueprint.clear();
}

// Owned numbers and colours are live; the number that can be made changes with UpdatePinnedRecipe.
void uiPinnedRecipe::OnStep() {
  uiManager::OnStep();
  if (formulaSelected == kNoItem) return;
  // Rows and blueprint are paired by index. UpdatePinnedRecipe replaces the blueprint but not the
  // rows, so their lengths may differ and the loop stops at the shorter.
  for (std::size_t i = 0; i < formulaTextList.size() && i < blueprint.size(); ++i) {
    Row& row = formulaTextList[i];
    const int owned = ItemCount(blueprint[i].item);
    row.needed = blueprint[i].count;
    row.text = RowText(owned, row.needed);
    // Owning exactly enough counts as enough: 5 of 5 is white, 4 of 5 is grey.
    row.colour = row.needed > owned ? kGrey : colors::kWhite;
  }
}

void uiPinnedRecipe::OnGui() {
  uiManager::OnGui();
  if (formulaSelected == kNoItem) return;
  // Where the side panel stands, its recipe tab is the view.
  if (const KindId panel = FindKind("objNewInfoPanel"); panel && TheWorld().Any(panel)) return;
  const double left = GuiWidth() - kPanelWidth - kMargin;
  // Header, rows and a last line for the number that can be made: three rows give 64 + 66 + 28 =
  // 158. The 64 must match the offset at which the rows start below.
  const double height = 64 + kRowHeight * static_cast<double>(formulaTextList.size()) + 28;
  // A dark plate like the toolbar's, so that white and grey both read over sea and grass.
  SetColor(colors::kBlack);
  SetAlpha(0.55);
  DrawRoundRectangle(left, kTop, left + kPanelWidth, kTop + height, 8);
  SetAlpha(1);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Middle);
  if (formulaSprite) DrawSpriteExt(formulaSprite, 0, left + 26, kTop + 28, 2, 2, 0, colors::kWhite, 1);
  SetColor(colors::kWhite);
  DrawTextTransformed(left + 50, kTop + 28, formulaName, 0.9, 0.9, 0);
  double y = kTop + 64;
  for (const Row& row : formulaTextList) {
    if (row.sprite) DrawSpriteExt(row.sprite, 0, left + 22, y, 1, 1, 0, colors::kWhite, 1);
    SetColor(row.colour);
    DrawTextTransformed(left + 38, y, row.name, 0.8, 0.8, 0);
    SetHAlign(HAlign::Right);
    DrawTextTransformed(left + kPanelWidth - 12, y, row.text, 0.8, 0.8, 0);
    // Back to the left for the next row's name and for the closing line after the loop.
    SetHAlign(HAlign::Left);
    y += kRowHeight;
  }
  SetColor(colors::kWhite);
  DrawTextTransformed(left + 14, y + 6, formulaMaxText, 0.85, 0.85, 0);
  DrawReset();
}

uiPinnedRecipe* ThePinnedRecipe() { return Panel(); }

// Reuses the living panel or makes one, then rebuilds the view from scratch. It does not store the
// id in the game state; PinRecipe does that.
void CreatePinnedRecipe(int id) {
  uiPinnedRecipe* panel = Panel();
  if (!panel) panel = Create<uiPinnedRecipe>(0, 0).Get();
  const ContentRegistry* content = GameContent();
  if (!panel || !content) return;
  // Must come first: the rows below are appended, and clearing also resets formulaSelected.
  ClearRecipeView(*panel);
  panel->formulaSelected = id;
  if (PinsStructure()) {
    if (const StructureRecord* record = StructureGet(*content, id)) {
      panel->formulaName = Strip(record->name, " ");
      panel->formulaSprite = FindSprite(record->sprite);
    }
  } else if (const ItemRecord* record = GameItem(id)) {
    panel->formulaName = Strip(record->name, " ");
    panel->formulaSprite = record->sprite;
  }
  const CraftAmount amount = PinnedAmount(id);
  // The blueprint and the rows come from the same recipe in the same order, which OnStep relies on
  // to pair them.
  panel->blueprint = amount.recipe;
  for (const RecipeRow& row : amount.recipe) {
    const ItemRecord* material = GameItem(row.item);
    const int owned = ItemCount(row.item);
    panel->formulaTextList.push_back({.name = material ? Strip(material->name, " ") : std::string(),
                                      .sprite = material ? material->sprite : SpriteId{},
                                      .item = row.item,
                                      .needed = row.count,
                                      .text = RowText(owned, row.count),
                                      .colour = row.count > owned ? kGrey : colors::kWhite});
  }
  panel->formulaMaxText = CanCraftText(amount.times);
}

// Leaves the rows' names and sprites alone; OnStep picks up the changed counts from the new
// blueprint.
bool UpdatePinnedRecipe() {
  uiPinnedRecipe* panel = Panel();
  if (!panel || panel->formulaSelected == kNoItem) return false;
  const CraftAmount amount = PinnedAmount(panel->formulaSelected);
  panel->blueprint = amount.recipe;
  panel->formulaMaxText = CanCraftText(amount.times);
  return true;
}

void PinRecipe(int id, std::string_view type) {
  TheGame().pinnedRecipe = id;
  // Stored before CreatePinnedRecipe, which reads the type back from the game state.
  TheGame().pinnedRecipeType = std::string(type);
  CreatePinnedRecipe(id);
}

void UnpinRecipe() {
  TheGame().pinnedRecipe = kNoItem;
  // The panel object stays in the world, empty, and is used again by the next pin.
  if (uiPinnedRecipe* panel = Panel()) ClearRecipeView(*panel);
}

// An item pin and a structure pin of the same number are different pins.
bool IsPinned(int id, std::string_view type) {
  const GameState& game = TheGame();
  // The first test keeps a query for kNoItem from matching a game in which nothing is pinned.
  return game.pinnedRecipe != kNoItem && game.pinnedRecipe == id && game.pinnedRecipeType == type;
}

void RestorePinnedRecipe() {
  if (TheGame().pinnedRecipe == kNoItem) return;
  CreatePinnedRecipe(TheGame().pinnedRecipe);
  UpdatePinnedRecipe();
}

#pragma once

#include <string>
#include <vector>

#include "content/item.h"
#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "ui/ui_manager.h"

// The player may pin one recipe, an item's from a crafting menu or a structure's price from the build
// menu, and see it on the screen while gathering: every material with what is owned and needed, and
// how many times the whole recipe can be paid. The pin is part of the game (saved with it); this panel
// is its view. The panel stands beside play and is no menu: the player walks and works while it shows.
class uiPinnedRecipe : public uiManager {
 public:
  struct Row {
    std::string name;
    SpriteId sprite;
    int item = kNoItem;
    int needed = 0;
    // owned + separator + needed, and white or grey by whether enough is owned.
    std::string text;
    Color colour = colors::kWhite;
  };

  // The id shown, kNoItem while the view is empty.
  int formulaSelected = kNoItem;
  std::string formulaName;
  SpriteId formulaSprite;
  std::vector<Row> formulaTextList;
  std::string formulaMaxText;
  // The recipe rows as last loaded, one unit.
  std::vector<RecipeRow> blueprint;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;

  // Empties the view.
  void InitFormulaInfo();

  TILLWICK_FIELDS(uiPinnedRecipe, uiManager, formulaSelected, formulaName, formulaMaxText)
};

// The view of the pin, nullptr before anything was pinned.
uiPinnedRecipe* ThePinnedRecipe();

// Pins an item's recipe ("item") or a structure's current price ("structure") and shows it.
void PinRecipe(int id, std::string_view type);
// Takes the pin away and empties the view; the pin's type stays as it was.
void UnpinRecipe();
// True when this item or structure is the one pinned.
bool IsPinned(int id, std::string_view type);

// Shows the recipe of `id` in the panel, read as an item or a structure by the pin's type. Makes the
// panel when there is none.
void CreatePinnedRecipe(int id);
// Refreshes how many times the shown recipe can be paid, reloading the recipe so that a changed price
// shows too. False when no panel shows a recipe.
bool UpdatePinnedRecipe();
// After a game is loaded: shows the restored pin, if any.
void RestorePinnedRecipe();

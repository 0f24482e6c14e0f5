/*
 * Runs the crafting station's menu: a scrolling recipe list, a panel for the opened recipe, and a
 * fuel panel for nuclear stations. CreateCraftingMenu makes the menu and Open ties it to a
 * station, builds every node once and marks what can be opened. Clicks arrive in OnNodeClick,
 * which acts directly or fires a named event that OnMenuEvent answers, so the pad and the pointer
 * share one path. OnBeginStep then keeps buttons, stock, scrolling and focus in line with the
 * station, while OnGui draws the fuel bar and the scroll bar. The state field decides which half
 * is live: scrolling by wheel or pad and the fuel panel work only while no recipe is open. Paying
 * for a job and refunding it are left to the crafting job functions.
 */
#include "crafting/crafting_menu.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/gear.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/text_helpers.h"
#include "crafting/crafting_job.h"
#include "crafting/machines/objPowerPlant.h"
#include "crafting/pinned_recipe.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/random.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "inventory/gain_item.h"
#include "inventory/inventory.h"
#include "objects/placed/parStructure.h"
#include "platform/display_area.h"
#include "player/objPlayer.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

TILLWICK_KIND(uiCrafting, {.parent = "uiManager", .depth = -9000});

namespace {

using J = UiJustify;

constexpr Color kGrey = Color::FromNumber(11250603);
// The fuel trough: the ink of the kit's outlines, dark wood, and the green glow of a fuel cell.
constexpr Color kFuelInk{36, 28, 51};
constexpr Color kFuelTrough{79, 47, 52};
constexpr Color kFuelGreen{127, 194, 46};
constexpr Color kFuelGlow{201, 242, 92};
// Also the resting position of the list: ClampScroll never lets the offset rise above it.
constexpr double kListTop = 80;
constexpr double kListWidth = 350;
constexpr double kRowPitch = 55;
constexpr double kFirstRow = 50;
constexpr double kPanelWidth = 350;
// The height with no ingredients; RefreshRows adds kIngredientPitch for each row of the recipe.
constexpr double kPanelHeight = 410;
constexpr double kIngredientTop = 210;
constexpr double kIngredientPitch = 45;
// Half of the 350 pixel width shared by the list and the panel. Moving one left and the other
// right by this much from the centre puts them edge to edge.
constexpr double kSlide = 175;
constexpr double kSlideFrames = 12;
constexpr double kScrollFrames = 5;
constexpr double kWheelStep = 40;
constexpr double kPadScrollStep = 75;
constexpr double kPadScrollMargin = 100;
constexpr int kEligibilityPhase = 13;
constexpr int kSystemPhases = 20;
constexpr int kPadRepeat = 10;
// Beyond this the amount text would not fit; an empty recipe could otherwise be made without end.
constexpr int kMostUnits = 9999;

std::string ItemName(const ItemRecord& record) { return Strip(record.name, " "); }

void PlayVaried(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

// An empty recipe reports infinity, which must not reach the cast to int, so the upper bound is
// tested first. Infinity gives 9999, 3 gives 3 and a negative value gives 0.
int WholeTimes(double times) {
  return times >= kMostUnits ? kMostUnits : static_cast<int>(std::max(times, 0.0));
}

// Accepts null because callers pass the result of Node straight in. Some calls come at every step,
// so an unchanged text is not set again.
void SetText(uiNode* node, const std::string& text) {
  if (node && node->str != text) UINodeTextSetString(*node, text);
}

void SetColour(uiNode* node, Color colour) {
  if (node && node->color != colour) UINodeSetColor(*node, colour);
}

void SetInteractable(uiNode* node, bool interactable) {
  if (node) node->interactable = interactable;
}

// The station's sprite scaled to stand between 64 and 84 pixels, by the height first.
double TitleScale(const SpriteInfo& sprite) {
  // Each test uses the scale left by the one before, so the upper limits have the last word. A
  // sprite 16 wide and 32 high goes from 1 to 2, then to 4 for its width, then down to 2.625, and
  // ends 42 by 84.
  double s = 1;
  if (sprite.height * s < 64) s = 64.0 / sprite.height;
  if (sprite.width * s < 64) s = 64.0 / sprite.width;
  if (sprite.height * s > 84) s = 84.0 / sprite.height;
  if (sprite.width * s > 84) s = 84.0 / sprite.width;
  return s;
}

uiNode* AddText(uiManager& menu, const UiPlace& place, std::string text, double scale = 1,
                std::optional<double> wrap = std::nullopt) {
  uiNode* node = UIAddTextNode(menu, place, std::move(text), wrap, 24);
  node->xscale = node->yscale = scale;
  return node;
}

// Buttons start out interactable and with the ordinary click sound; callers that need something
// else change the returned node.
uiNode* AddButton(uiManager& menu, const UiPlace& place, double width, double height, std::string label,
                  double frame = 3) {
  uiNode* node = UIAddButtonNode(menu, place, width, height, std::move(label), 1.3, 1.3, frame);
  node->interactable = true;
  node->clickSound = sndMenuClick;
  return node;
}

}  // namespace

// The result is at least 1, except for Infinite, whose -1 marks an endless job. With stock for 7
// units, Half gives 3 and Max gives 7; with stock for none, both give 1.
int ChooseQuantity(QuantityControl control, int quantity, double max) {
  const int most = WholeTimes(max);
  switch (control) {
    case QuantityControl::Half: return std::max(most / 2, 1);
    case QuantityControl::Max: return std::max(most, 1);
    case QuantityControl::Infinite: return -1;
    // Leaving the endless setting by either arrow lands on 1. A step right stops at what can be
    // paid, and also pulls an amount that has become too large back to it: from 8 with stock for 5
    // it gives 5.
    case QuantityControl::Right: return quantity < 1 ? 1 : std::max(std::min(quantity + 1, most), 1);
    case QuantityControl::Left: return quantity < 1 ? 1 : std::max(quantity - 1, 1);
  }
  return 1;
}

// The list moves up by taking smaller offsets, so scrollMax is the lower bound. When the list
// fits, scrollMax may exceed kListTop; the inner min then makes both bounds 80 and the list stays
// put.
double ClampScroll(double target, double scrollMax) {
  return Clamp(target, std::min(scrollMax, kListTop), kListTop);
}

uiCrafting* CreateCraftingMenu(parStructure& station) {
  uiCrafting* menu = Create<uiCrafting>(0, 0).Get();
  if (menu) menu->Open(station);
  return menu;
}

void uiCrafting::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::Fade;
  state = State::Closed;
  itemSelected = kNoItem;
  // Negative would read as endless, but OpenRecipe sets the amount to 1 before it opens the panel.
  quantitySelected = -4;
  scrollTarget = kListTop;
  fuelButtonIndex = -1;
  fuelButtonTop = true;
}

// Must agree with the height BuildNodes gives the backplate, since scrolling is measured with this
// one. Six recipes give 6 * 55 + 60 = 390.
double uiCrafting::ListHeight() const {
  return static_cast<double>(itemButtonList.size()) * kRowPitch + 10 + 50;
}

// Names are the link between building and behaviour: renaming a node in BuildNodes silently breaks
// its lookup here and its branch in OnNodeClick or PadStep. Locked recipes share one name, so
// recipe buttons are told apart by pointer or item instead.
uiNode* uiCrafting::Node(std::string_view name) const {
  for (uiNode* node : LiveNodes())
    if (!node->destroyed && node->name == name) return node;
  return nullptr;
}

// Relies on itemButtonList and itemIds_ having the same order and length.
uiNode* uiCrafting::RecipeButton(int item) const {
  for (std::size_t i = 0; i < itemButtonList.size(); ++i)
    if (itemIds_[i] == item) return itemButtonList[i];
  return nullptr;
}

// The station must be set first, because both calls read it and do nothing without it.
void uiCrafting::Open(parStructure& station) {
  craftingInstance = Ref<parStructure>(station);
  BuildNodes();
  EligibilityCheck();
}

void uiCrafting::BuildNodes() {
  const ContentRegistry* content = GameContent();
  parStructure* station = craftingInstance.Get();
  // Leaving here keeps canvas_, panel_ and the other node pointers unset, which is why later
  // methods test them.
  if (!content || !station) return;
  const StructureRecord* record = StructureGet(*content, station->structure);

  // OnGui divides the canvas's current alpha by this same 0.2 to find how far the menu has faded
  // in, so the two numbers must change together.
  canvas_ = UIAddRectNode(*this, {.name = "canvas"}, GuiWidth(), GuiHeight(), colors::kBlack);
  canvas_->alpha = 0.2;
  canvas_->baseAlpha = 0.2;
  canvas_->isRootElement = true;

  // The recipes the player may make here: a gear line offers only its next tier.
  std::vector<int> recipes;
  if (record) {
    const objPlayer* player = LocalPlayer();
    recipes = StructureItemsFilterForGear(
        *content, station->structure,
        [player](int category) -> std::optional<int> {
          // No local player gives no answer at all, whereas a category past the end of gearCurrent
          // counts as having no gear yet. A negative category becomes a huge index in the cast and
          // takes the second path too.
          if (!player) return std::nullopt;
          const auto at = static_cast<std::size_t>(category);
          return at < player->gearCurrent.size() ? player->gearCurrent[at] : kNoItem;
        },
        [](int item) { return ItemIsBeingCrafted(item); });
  }
  // The buttons do not exist yet, so the height comes from the recipe count rather than from
  // ListHeight.
  const double listHeight = static_cast<double>(recipes.size()) * kRowPitch + 10 + 50;
  backplate_ = UIAddBoxNode(*this,
                            {.parent = canvas_,
                             .name = "backplate",
                             .depthOffset = -1,
                             .horzJustify = J::Center,
                             .vertOffset = kListTop},
                            0, kListWidth, listHeight);

  uiNode* title = UIAddBoxNode(*this,
                               {.parent = backplate_,
                                .name = "titleplate",
                                .depthOffset = -1,
                                .horzJustify = J::Center,
                                .vertOffset = -40},
                               3, 280, 76);
  const SpriteId sprite = record ? FindSprite(record->sprite) : SpriteId{};
  if (sprite) {
    const double s = TitleScale(GetSprite(sprite));
    uiNode* picture = UIAddSpriteNode(*this,
                                      {.parent = title,
                                       .name = "titleSprite",
                                       .depthOffset = -1,
                                       .vertJustify = J::Center,
                                       .horzOffset = 8},
                                      sprite, 0, false);
    picture->xscale = picture->yscale = s * 0.8;
  }
  AddText(*this,
          {.parent = title,
           .name = "titleName",
           .depthOffset = -1,
           .horzJustify = J::Center,
           .vertJustify = J::Center,
           .horzOffset = 30},
          record ? record->name : std::string(), 1.2);

  for (std::size_t i = 0; i < recipes.size(); ++i) {
    const int item = recipes[i];
    const ItemRecord* itemRecord = GameItem(item);
    const bool unlocked = itemRecord && itemRecord->unlocked;
    const std::string name = unlocked ? ItemName(*itemRecord) : "???????";
    // OnNodeClick recognises a recipe by the "ItemButton" part of this name, whatever the item is
    // called.
    uiNode* button = AddButton(*this,
                               {.parent = backplate_,
                                .name = name + "ItemButton",
                                .depthOffset = -1,
                                .horzJustify = J::Center,
                                .vertOffset = kFirstRow + kRowPitch * static_cast<double>(i)},
                               kListWidth * 0.9, 50, "", 3);
    // AddButton switched it on. A locked recipe is switched off here and stays off, because
    // EligibilityCheck passes over locked records.
    button->interactable = unlocked;
    const SpriteId picture = unlocked ? itemRecord->sprite : sprUnknownItem;
    uiNode* icon = UIAddSpriteNode(
        *this, {.parent = button, .depthOffset = -1, .vertJustify = J::Center, .horzOffset = 10}, picture, 0,
        false);
    icon->xscale = icon->yscale = 2;
    uiNode* label =
        AddText(*this, {.parent = button, .depthOffset = -1, .vertJustify = J::Center, .horzOffset = 56},
                name, unlocked ? 1.2 : 1);
    label->color = unlocked ? colors::kWhite : kGrey;
    if (!unlocked) icon->color = kGrey;
    // The button, its item and its label are stored at the same index in three vectors;
    // EligibilityCheck and OpenRecipe depend on that, so they must be extended together.
    itemButtonList.push_back(button);
    itemIds_.push_back(item);
    labels_.push_back(label);
  }
  if (!itemButtonList.empty()) {
    UIButtonListCreate(*this, 0, itemButtonList);
    selectedNode = itemButtonList.front()->interactable ? itemButtonList.front() : nullptr;
  }

  // Parented to the backplate so that it travels with the list. At 160 wide and offset by -170 it
  // leaves a gap of 10 pixels to the list's edge.
  uiNode* cancel = AddButton(*this,
                             {.parent = backplate_,
                              .name = "cancelCrafting",
                              .depthOffset = -1,
                              .horzOffset = -170,
                              .vertOffset = kFirstRow},
                             160, 50, Localize("uiStopCrafting"), 5);
  cancel->clickSound = sndCancel;
  uiNode* glyph = UIAddSpriteNode(
      *this, {.parent = cancel, .name = "cancelGlyph", .depthOffset = -1, .horzOffset = -8, .vertOffset = -8},
      Glyph(), GameInput().platform == GamePlatform::Switch ? 9 : 10, false);
  // OnBeginStep shows the glyph only while a gamepad is in use.
  glyph->alpha = 0;

  // The recipe panel, hidden until a recipe is opened.
  panel_ = UIAddBoxNode(*this,
                        {.parent = canvas_,
                         .name = "craft",
                         .depthOffset = -1,
                         .horzJustify = J::Center,
                         .vertJustify = J::Center},
                        0, kPanelWidth, kPanelHeight);
  // The nodes are built once with empty texts and reused; OpenRecipe fills them in for the chosen
  // recipe.
  panel_->enabled = false;
  AddText(
      *this,
      {.parent = panel_, .name = "craftName", .depthOffset = -1, .horzJustify = J::Center, .vertOffset = 14},
      "", 1.5);
  uiNode* picture = UIAddSpriteNode(*this,
                                    {.parent = panel_,
                                     .name = "craftSprite",
                                     .depthOffset = -1,
                                     .horzJustify = J::Center,
                                     .vertOffset = 50},
                                    sprUnknownItem, 0, false);
  picture->xscale = picture->yscale = 4;
  AddText(*this,
          {.parent = panel_,
           .name = "craftOwned",
           .depthOffset = -1,
           .horzJustify = J::Center,
           .vertOffset = 120},
          "");
  AddText(*this,
          {.parent = panel_,
           .name = "craftDescription",
           .depthOffset = -1,
           .horzJustify = J::Center,
           .vertOffset = 148},
          "", 0.75, 400.0);

  uiNode* craft = AddButton(*this,
                            {.parent = panel_,
                             .name = "craftButton",
                             .depthOffset = -1,
                             .horzJustify = J::Center,
                             .vertJustify = J::End,
                             .vertOffset = -140},
                            250, 50, "", 2);
  // Craft plays its own sound once the job has really started, so a press that cannot be paid
  // stays silent.
  craft->clickSound = std::nullopt;
  uiNode* hammer =
      UIAddSpriteNode(*this, {.parent = craft, .depthOffset = -1, .vertJustify = J::Center, .horzOffset = 12},
                      sprCraftHammer, 0, false);
  hammer->xscale = hammer->yscale = 2;
  AddText(*this,
          {.parent = craft,
           .name = "craftButtonText",
           .depthOffset = -1,
           .horzJustify = J::Center,
           .vertJustify = J::Center,
           .horzOffset = -10},
          Localize("uiCraft"));
  AddText(*this,
          {.parent = craft,
           .name = "craftButtonAmount",
           .depthOffset = -1,
           .horzJustify = J::End,
           .vertJustify = J::Center,
           .horzOffset = -16},
          "1");
  // The arrows either side of the craft button; the left one is the right one mirrored.
  for (const auto& [name, side] :
       {std::pair{"craftButtonArrowLeft", -1.0}, std::pair{"craftButtonArrowRight", 1.0}}) {
    // The craft button reaches 125 pixels either side of its centre, so an offset of 150 places
    // the arrows outside it.
    uiNode* arrow = UIAddSpriteNode(*this,
                                    {.parent = craft,
                                     .name = name,
                                     .depthOffset = -1,
                                     .horzJustify = J::Center,
                                     .vertJustify = J::Center,
                                     .horzOffset = 150 * side},
                                    sprArrowSmall, 0, true);
    arrow->xscale = 2 * side;
    arrow->yscale = 2;
  }
  // Two rows of two under it: the amount chosen for the player, then an endless job and the pin.
  struct Choice {
    const char* name;
    const char* label;
    bool right;
    double rise;
  };
  // The rise is measured from the panel's bottom edge, so the rows move down with it when
  // ingredients make the panel taller. The rows are 56 apart and 44 high, which leaves 12 between
  // them.
  for (const Choice& choice : {Choice{"craftHalfButton", "uiSelectHalf", false, -80},
                               Choice{"craftMaxButton", "uiSelectMax", true, -80},
                               Choice{"craftInfiniteButton", "uiSelectInfinite", false, -24},
                               Choice{"craftPinButton", "uiPin", true, -24}}) {
    AddButton(*this,
              {.parent = panel_,
               .name = choice.name,
               .depthOffset = -1,
               .horzJustify = choice.right ? J::End : J::Start,
               .vertJustify = J::End,
               .horzOffset = choice.right ? -40.0 : 40.0,
               .vertOffset = choice.rise},
              125, 44, Localize(choice.label));
  }

  // Carries no click sound of its own: it closes either the recipe or the whole menu, and the
  // "destroy" event already plays one for the latter.
  AddButton(*this,
            {.parent = canvas_,
             .name = "craftExit",
             .depthOffset = -1,
             .horzJustify = J::End,
             // Clear of a cut-out at the right edge of the display.
             .horzOffset = -10 - SafeInsetRightGui(),
             .vertOffset = kListTop},
            44, 44, "x", 5)
      ->clickSound = std::nullopt;

  BuildFuelPanel();
  UINodePresetZoomIn(*canvas_);
}

// Built for every station, nuclear or not. OnBeginStep decides at each step whether it shows, so a
// station that changes under the open menu needs no rebuild.
void uiCrafting::BuildFuelPanel() {
  fuelPanel_ = UIAddBoxNode(*this,
                            {.parent = canvas_,
                             .name = "fuelBackplate",
                             .depthOffset = -1,
                             .vertJustify = J::Center,
                             .horzOffset = 20},
                            0, 300, 270);
  fuelPanel_->enabled = false;
  BuildFuelPanelFace(*this, *fuelPanel_);
  std::vector<uiNode*> top;
  std::vector<uiNode*> bottom;
  for (int column = 0; column < 3; ++column) {
    // The columns start at 40, 120 and 200; with buttons 60 wide in a 300 wide panel, 40 pixels
    // remain on either side.
    const double x = 40 + 80.0 * column;
    top.push_back(AddButton(*this,
                            {.parent = fuelPanel_,
                             .name = kFuelAddNames[column],
                             .depthOffset = -1,
                             .vertJustify = J::End,
                             .horzOffset = x,
                             .vertOffset = -76},
                            60, 50, "+" + std::to_string(kFuelSteps[column]), 2));
    bottom.push_back(AddButton(*this,
                               {.parent = fuelPanel_,
                                .name = kFuelRemoveNames[column],
                                .depthOffset = -1,
                                .vertJustify = J::End,
                                .horzOffset = x,
                                .vertOffset = -18},
                               60, 50, "-" + std::to_string(kFuelSteps[column]), 5));
  }
  UIButtonListCreate(*this, 1, top);
  UIButtonListCreate(*this, 1, bottom);
  // The lists took the focus; it belongs to the recipes.
  selectedNode =
      !itemButtonList.empty() && itemButtonList.front()->interactable ? itemButtonList.front() : nullptr;
}

// Which recipes can be opened now, and which of them the player can pay.
void uiCrafting::EligibilityCheck() {
  parStructure* station = craftingInstance.Get();
  if (!station) return;
  for (std::size_t i = 0; i < itemButtonList.size(); ++i) {
    const ItemRecord* record = GameItem(itemIds_[i]);
    if (!record || !record->unlocked) continue;
    // Without a running fuel cell nothing can be made, so even unlocked recipes cannot be opened.
    // They come back at the first check after a cell is loaded.
    if (station->isNuclear && station->fuelTimer <= 0) {
      itemButtonList[i]->interactable = false;
      continue;
    }
    itemButtonList[i]->interactable = true;
    // A recipe the player cannot pay turns grey but stays clickable, so its price can still be
    // read. An empty recipe counts as payable without limit.
    SetColour(labels_[i], GetItemMaxCraftAmount(itemIds_[i]).times > 0 ? colors::kWhite : kGrey);
  }
}

void uiCrafting::OpenRecipe(uiNode& button) {
  // Finds the recipe by the button's address, and its position then gives the item. A node that is
  // not in the list is ignored.
  const auto found = std::ranges::find(itemButtonList, &button);
  if (found == itemButtonList.end()) return;
  const int item = itemIds_[static_cast<std::size_t>(found - itemButtonList.begin())];
  const ItemRecord* record = GameItem(item);
  if (!record || !panel_) return;
  uiNode* craft = Node("craftButton");
  // Switched on before the price is known, so a pad can take focus on it below; FollowStock
  // corrects it from the real stock.
  SetInteractable(craft, true);
  gamepadButtonCache = &button;
  panel_->enabled = true;
  quantitySelected = 1;
  SetText(Node("craftButtonAmount"), "1");
  // Picking another recipe while the panel is open only swaps the contents. The slide starts from
  // the present offsets, so reopening during a closing slide carries on without a jump.
  if (state == State::Closed) {
    state = State::Open;
    UINodeEaseSet(*backplate_, Ease::QuadOut, UiVar::HorzOffset, backplate_->horzOffset, -kSlide,
                  kSlideFrames, "craftFadeIn");
    UINodeEaseSet(*panel_, Ease::QuadOut, UiVar::HorzOffset, panel_->horzOffset, kSlide, kSlideFrames,
                  "craftFadeIn");
  }
  itemSelected = item;
  SetText(Node("craftName"), ItemName(*record));
  SetText(Node("craftDescription"), record->description);
  if (uiNode* picture = Node("craftSprite")) UINodeSpriteSetSprite(*picture, record->sprite);
  // Holds the price of one unit, as rows that RefreshRows multiplies. The recipe can depend on the
  // number of droids, so StartCraftingJob asks for it afresh instead of taking this copy.
  blueprint = GetItemMaxCraftAmount(itemSelected).recipe;
  RefreshRows();
  ownedNumberCache = ItemCount(itemSelected);
  SetText(Node("craftOwned"), Localize("uiOwned") + " " + NumDisplay(ownedNumberCache));
  SetText(Node("craftPinButton"), Localize(IsPinned(itemSelected, "item") ? "uiUnpin" : "uiPin"));
  // Gear is made one at a time: with the amount controls off, the quantity stays at the 1 set
  // above.
  const bool counted = record->type != ItemType::Gear;
  for (const char* name : {"craftButtonArrowLeft", "craftButtonArrowRight", "craftHalfButton",
                           "craftMaxButton", "craftInfiniteButton"})
    SetInteractable(Node(name), counted);
  if (GameOptions().IsGamepad()) selectedNode = craft;
}

void uiCrafting::RefreshRows() {
  if (!panel_) return;
  panel_->height = kPanelHeight + kIngredientPitch * static_cast<double>(blueprint.size());
  // The rows of the last recipe or amount must go first, or the new ones would be drawn over them.
  for (uiNode* node : temporaryNodes) DestroyNode(*node);
  temporaryNodes.clear();
  // An endless job is stored as -1 and shows the price of a single unit, which is what it pays at
  // a time.
  const int units = std::max(quantitySelected, 1);
  for (std::size_t i = 0; i < blueprint.size(); ++i) {
    const RecipeRow& row = blueprint[i];
    const ItemRecord* record = GameItem(row.item);
    const double y = kIngredientTop + kIngredientPitch * static_cast<double>(i);
    // A row asking for 3 at an amount of 4 needs 12, so an owned count of 10 turns it grey. These
    // numbers are fixed until the next call; the "recipeRefresh" event asks for one when the stock
    // has changed.
    const int needed = row.count * units;
    const int owned = ItemCount(row.item);
    const Color colour = needed > owned ? kGrey : colors::kWhite;
    uiNode* icon =
        UIAddSpriteNode(*this, {.parent = panel_, .depthOffset = -1, .horzOffset = 24, .vertOffset = y},
                        record ? record->sprite : sprUnknownItem, 0, false);
    icon->xscale = icon->yscale = 3;
    uiNode* name =
        AddText(*this, {.parent = panel_, .depthOffset = -1, .horzOffset = 80, .vertOffset = y + 10},
                record ? ItemName(*record) : std::string(), 1, 200.0);
    uiNode* count = AddText(
        *this,
        {.parent = panel_, .depthOffset = -1, .horzJustify = J::End, .horzOffset = -24, .vertOffset = y + 10},
        NumDisplay(owned) + GetSeparator() + NumDisplay(needed));
    name->color = count->color = colour;
    temporaryNodes.insert(temporaryNodes.end(), {icon, name, count});
  }
  // The wide glyphs of the CJK font leave the label less room beside a long amount.
  if (uiNode* label = Node("craftButtonText"); label && !IsFontWestern()) {
    const uiNode* amount = Node("craftButtonAmount");
    // Amounts under four bytes keep the larger label, which includes the "INF" used for an endless
    // job with this font.
    label->xscale = label->yscale = amount && amount->str.size() < 4 ? 0.8 : 0.65;
  }
}

// Leaves itemSelected and the ingredient nodes as they are: the next RefreshRows replaces the
// nodes and OpenRecipe resets the amount. Setting the state to Closed brings scrolling and the
// fuel panel back.
void uiCrafting::CloseRecipe() {
  if (!panel_) return;
  panel_->enabled = false;
  state = State::Closed;
  panel_->height = kPanelHeight;
  UINodeEaseSet(*backplate_, Ease::QuadOut, UiVar::HorzOffset, backplate_->horzOffset, 0, kSlideFrames);
  UINodeEaseSet(*panel_, Ease::QuadOut, UiVar::HorzOffset, panel_->horzOffset, 0, kSlideFrames);
  // Returns a pad to the recipe it came from, unless that button has been destroyed in the
  // meantime.
  if (GameOptions().IsGamepad() && gamepadButtonCache && !gamepadButtonCache->destroyed)
    selectedNode = gamepadButtonCache;
}

// Several paths end here, some in the same step; once kill is set, further calls do nothing and
// the closing event is not fired again.
void uiCrafting::Close() {
  if (kill) return;
  UIFireManagerEvent(this, "destroy", canvas_);
}

// Takes any result of ChooseQuantity; a negative amount means an endless job.
void uiCrafting::SetQuantity(int quantity) {
  quantitySelected = quantity;
  const bool endless = quantity < 0;
  // Must come before RefreshRows, which sizes the craft label by the length of this text.
  SetText(Node("craftButtonAmount"), endless ? (IsFontWestern() ? "\u221E" : "INF") : NumDisplay(quantity));
  RefreshRows();
}

// Pays and starts the job. The price is asked again now: what the panel showed may no longer hold.
void uiCrafting::Craft() {
  parStructure* station = craftingInstance.Get();
  if (!station || itemSelected == kNoItem) return;
  const bool endless = quantitySelected < 0;
  // On refusal the menu stays open and nothing has changed. The payment is checked before the
  // station's old job is cancelled, so materials refunded from that job do not count towards the
  // new one.
  if (!StartCraftingJob(*station, itemSelected, endless ? 1 : quantitySelected, endless)) return;
  SoundPlay(sndCraftAccept);
  if (WorldControl* world = TheWorldControl()) {
    world->shake = RandomRange(0, 1) < 0.5 ? -0.5 : 0.5;
    world->hitZoom = -0.1;
  }
  // Only a pin on the item just started is cleared; a pin on something else survives.
  if (IsPinned(itemSelected, "item")) TheGame().pinnedRecipe = kNoItem;
  if (objPlayer* player = LocalPlayer()) player->atkCd = 15;
  Close();
}

void uiCrafting::TogglePin() {
  if (IsPinned(itemSelected, "item")) {
    UnpinRecipe();
    SetText(Node("craftPinButton"), Localize("uiPin"));
  } else {
    PinRecipe(itemSelected, "item");
    SetText(Node("craftPinButton"), Localize("uiUnpin"));
  }
}

// A positive count comes from the add buttons and a negative one from the remove buttons. The
// leading :: is needed because this method's own name hides the free function.
void uiCrafting::MoveFuel(int count) {
  if (parStructure* station = craftingInstance.Get()) ::MoveFuel(*station, count);
}

// Any value of top but 0 means the add row, and 0 the remove row. With the station gone, no fuel
// button can be used.
bool uiCrafting::FuelButtonUsable(int top, int column) const {
  const parStructure* station = craftingInstance.Get();
  return station && ::FuelButtonUsable(*station, top != 0, column);
}

void uiCrafting::OnNodeClick() {
  if (kill || !eventNodeID) return;
  const std::string& name = eventNodeName;
  // Tested before the fixed names, since the front of a recipe's name comes from content and can
  // be anything.
  if (name.find("ItemButton") != std::string::npos) {
    UIFireManagerEvent(this, "craftOpen", eventNodeID);
    return;
  }
  // Asked anew at each click, so Half, Max and the arrows work from the present stock rather than
  // from what it was when the panel opened.
  const double max = itemSelected != kNoItem ? GetItemMaxCraftAmount(itemSelected).times : 0;
  if (name == "craftPinButton") {
    TogglePin();
  } else if (name == "craftHalfButton") {
    SetQuantity(ChooseQuantity(QuantityControl::Half, quantitySelected, max));
  } else if (name == "craftMaxButton") {
    SetQuantity(ChooseQuantity(QuantityControl::Max, quantitySelected, max));
  } else if (name == "craftInfiniteButton") {
    SetQuantity(ChooseQuantity(QuantityControl::Infinite, quantitySelected, max));
  } else if (name == "craftButtonArrowRight" || name == "craftButtonArrowLeft") {
    const bool right = name == "craftButtonArrowRight";
    SetQuantity(
        ChooseQuantity(right ? QuantityControl::Right : QuantityControl::Left, quantitySelected, max));
    if (uiNode* craft = Node("craftButton")) UINodeBounceAnim(*craft);
  } else if (name == "craftButton") {
    Craft();
  } else if (name == "cancelCrafting") {
    UIFireManagerEvent(this, "craftCancel");
  } else if (name == "craftExit") {
    // The exit button goes back one level at a time: first out of the recipe, then out of the
    // menu.
    if (state == State::Open) {
      UIFireManagerEvent(this, "craftClose");
    } else {
      Close();
    }
  } else {
    // Usability is tested again at the click, because the button's interactable flag dates from
    // the last step and the fuel may have moved since.
    for (int column = 0; column < 3; ++column) {
      if (name == kFuelAddNames[column] && FuelButtonUsable(1, column)) MoveFuel(kFuelSteps[column]);
      if (name == kFuelRemoveNames[column] && FuelButtonUsable(0, column)) MoveFuel(-kFuelSteps[column]);
    }
  }
}

void uiCrafting::OnMenuEvent() {
  if (eventCurrent == "craftOpen") {
    if (eventNodeID) OpenRecipe(*eventNodeID);
  } else if (eventCurrent == "craftCancel") {
    // Harmless on an idle station: CancelCraftingJob returns at once when there is no job.
    // Otherwise the materials of the queued units drop at the station.
    if (parStructure* station = craftingInstance.Get()) CancelCraftingJob(*station);
  } else if (eventCurrent == "recipeRefresh") {
    RefreshRows();
  } else if (eventCurrent == "recipeEligibilityCheck") {
    EligibilityCheck();
  } else if (eventCurrent == "craftClose") {
    CloseRecipe();
  } else if (eventCurrent == "destroy") {
    SoundPlay(sndMenuClose);
  }
}

// The owned line and the craft button follow the player's stock while the panel is open.
void uiCrafting::FollowStock() {
  // The owned line is kept current even after the panel closes, as itemSelected survives; only the
  // craft button below needs an open panel.
  if (itemSelected == kNoItem) return;
  const int owned = ItemCount(itemSelected);
  if (owned != ownedNumberCache) {
    ownedNumberCache = owned;
    SetText(Node("craftOwned"), Localize("uiOwned") + " " + NumDisplay(owned));
  }
  if (state != State::Open) return;
  uiNode* craft = Node("craftButton");
  // The chosen amount is not lowered when stock runs down. With 5 chosen and enough left for 3,
  // the button turns off until the player picks a smaller amount; an endless job needs just one
  // unit.
  const int units = quantitySelected < 0 ? 1 : quantitySelected;
  const bool payable = units <= GetItemMaxCraftAmount(itemSelected).times;
  SetInteractable(craft, payable);
  // Moves a pad off a button that can no longer be pressed, to the pin button, which does not
  // depend on stock.
  if (!payable && (selectedNode == craft || selectedNode == nullptr) && GameOptions().IsGamepad())
    selectedNode = Node("craftPinButton");
  SetColour(Node("craftButtonText"), payable ? colors::kWhite : kGrey);
}

// scrollTarget is where the list is heading, not where it is drawn. Input adds to the target, so
// quick wheel steps add up instead of restarting from the middle of the slide.
void uiCrafting::ScrollTo(double target) {
  scrollTarget = ClampScroll(target, scrollMax);
  if (backplate_)
    UINodeEaseSet(*backplate_, Ease::SineOut, UiVar::VertOffset, backplate_->vertOffset, scrollTarget,
                  kScrollFrames);
}

void uiCrafting::ScrollStep() {
  if (!backplate_) return;
  const UiInput& input = TheUiInput();
  const double height = ListHeight();
  const double gui = GuiHeight();
  scrollVisible = kListTop + height > gui;
  // Worked out at each step, so a change of display size is followed. For a GUI height of 720 and
  // 14 recipes the list is 830 high and scrollMax is 720 - 830 - 20 = -130, so the offset runs
  // from 80 down to -130.
  scrollMax = gui - height - 20;
  const InputMethod method = GameOptions().inputMethod;
  if (state == State::Closed) {
    double target = scrollTarget;
    if (method == InputMethod::KeyboardMouse) {
      if (input.wheelUp) target += kWheelStep;
      if (input.wheelDown) target -= kWheelStep;
    } else if (GameOptions().IsGamepad() && selectedNode) {
      // A pad has no wheel, so the list follows the focus: a selected button within 100 pixels of
      // the top or bottom edge pushes the list until it is clear or the limit is reached.
      if (selectedNode->bbox.top < kPadScrollMargin) target += kPadScrollStep;
      if (selectedNode->bbox.bottom > gui - kPadScrollMargin) target -= kPadScrollStep;
    }
    // The second test stops input at the end of the list from restarting the same slide at every
    // step.
    if (target != scrollTarget && ClampScroll(target, scrollMax) != scrollTarget) ScrollTo(target);
  }
  // A finger drags the list in any state.
  if (method == InputMethod::Touch) {
    // dragIndex is 0 during a drag and negative otherwise, and the drag lasts until the finger
    // lifts.
    if (input.pointerPressed && dragIndex < 0) {
      dragIndex = 0;
      dragLastY_ = input.pointer.y;
    } else if (dragIndex == 0 && input.pointerHeld) {
      // Moves by the distance since the last step, so the list does not jump to the finger when a
      // drag begins.
      const double moved = input.pointer.y - dragLastY_;
      dragLastY_ = input.pointer.y;
      if (moved != 0) ScrollTo(scrollTarget + moved);
    } else if (dragIndex == 0 && !input.pointerHeld) {
      dragIndex = -1;
    }
  }
  // The grip follows the pointer while it is held on it.
  if (!scrollVisible || state != State::Closed) {
    // Opening a recipe lets go of the grip; it has to be pressed again after the recipe closes.
    scrollClick = false;
    return;
  }
  // OnGui draws the track from the same numbers, 125 from the top, 25 from the bottom and 10
  // beside the list; change both or the pointer will miss what is drawn.
  const double trackTop = 125;
  const double trackHeight = gui - 25 - trackTop;
  const double right = backplate_->trueX + backplate_->trueWidth + 10;
  // The press must begin on the track, but once it has, the pointer may wander off it until
  // released.
  if (input.pointerPressed && input.pointer.x >= right && input.pointer.x <= right + 25 &&
      input.pointer.y >= trackTop && input.pointer.y <= trackTop + trackHeight)
    scrollClick = true;
  if (!input.pointerHeld) scrollClick = false;
  if (scrollClick) {
    // With a GUI height of 720 the track is 570 long, so a pointer at 410 gives 0.5. With
    // scrollMax at -130 the list then goes to 80 - 210 * 0.5 = -25.
    const double p = Clamp((input.pointer.y - trackTop) / trackHeight, 0, 1);
    ScrollTo(kListTop + (scrollMax - kListTop) * p);
  }
}

// The pad's way round the open panel, and into and out of the fuel panel.
void uiCrafting::PadStep() {
  if (!GameOptions().IsGamepad() || inputCooldown > 0) return;
  const UiInput& input = TheUiInput();
  // Opposite directions held together cancel out and count as no input.
  const int horizontal = int(input.right) - int(input.left);
  const int vertical = int(input.down) - int(input.up);
  if (horizontal == 0 && vertical == 0) return;
  auto usable = [&](const char* name) -> uiNode* {
    uiNode* node = Node(name);
    return node && node->interactable && !UINodeCheckDisabled(*node) ? node : nullptr;
  };
  // Names are given in order of preference, so a disabled button is stepped over. For gear, down
  // from the craft button skips the half and infinite buttons and lands on the pin.
  auto first = [&](std::initializer_list<const char*> names) -> uiNode* {
    for (const char* name : names)
      if (uiNode* node = usable(name)) return node;
    return nullptr;
  };
  // The cooldown starts only when there is somewhere to go, and focus changes through the same
  // hover event that a pointer would cause.
  auto moveTo = [&](uiNode* target) {
    if (!target) return;
    inputCooldown = kPadRepeat;
    UIFireManagerEvent(this, "onHover", target);
  };
  if (state == State::Open && selectedNode) {
    const std::string& at = selectedNode->name;
    if (at == "craftButton") {
      if (vertical > 0) moveTo(first({"craftHalfButton", "craftInfiniteButton", "craftPinButton"}));
      if (vertical < 0) moveTo(first({"craftInfiniteButton", "craftPinButton"}));
      if (horizontal != 0) {
        // Left and right on the craft button change the amount instead of moving focus, by
        // clicking the arrow so that OnNodeClick does the work. The cooldown sets the repeat rate
        // while the direction is held.
        inputCooldown = kPadRepeat;
        if (uiNode* arrow = usable(horizontal > 0 ? "craftButtonArrowRight" : "craftButtonArrowLeft"))
          UIFireManagerEvent(this, "onClick", arrow);
      }
    } else if (at == "craftHalfButton") {
      if (vertical > 0) moveTo(first({"craftInfiniteButton"}));
      if (vertical < 0) moveTo(first({"craftButton"}));
      if (horizontal != 0) moveTo(first({"craftMaxButton"}));
    } else if (at == "craftMaxButton") {
      if (vertical > 0) moveTo(first({"craftPinButton"}));
      if (vertical < 0) moveTo(first({"craftButton"}));
      if (horizontal != 0) moveTo(first({"craftHalfButton"}));
    } else if (at == "craftInfiniteButton") {
      if (vertical > 0) moveTo(first({"craftButton"}));
      if (vertical < 0) moveTo(first({"craftHalfButton"}));
      if (horizontal != 0) moveTo(first({"craftPinButton"}));
    } else if (at == "craftPinButton") {
      if (vertical > 0) moveTo(first({"craftButton"}));
      if (vertical < 0) moveTo(first({"craftMaxButton", "craftButton"}));
      if (horizontal != 0) moveTo(first({"craftInfiniteButton"}));
    }
    return;
  }
  const parStructure* station = craftingInstance.Get();
  if (state != State::Closed || !station || !station->isNuclear) return;
  auto rowButton = [&](bool top, int column) -> uiNode* {
    return FuelButtonUsable(top, column) ? Node(top ? kFuelAddNames[column] : kFuelRemoveNames[column])
                                         : nullptr;
  };
  auto firstOfRow = [&](bool top) -> int {
    for (int column = 0; column < 3; ++column)
      if (rowButton(top, column)) return column;
    return -1;
  };
  // A negative index means the focus is still among the recipes. Only left leads into the fuel
  // panel, to the first usable add button, else to the first usable remove button.
  if (fuelButtonIndex < 0) {
    if (horizontal >= 0) return;
    for (bool top : {true, false}) {
      const int column = firstOfRow(top);
      if (column < 0) continue;
      fuelButtonIndex = column;
      fuelButtonTop = top;
      moveTo(rowButton(top, column));
      return;
    }
    return;
  }
  // Changes row in the same column when that button is usable, else takes the first usable one
  // there; if the other row has none, the focus stays. Sideways moves are not handled here:
  // OnBeginStep reads the column back from the selected button.
  if (vertical != 0) {
    uiNode* across = rowButton(!fuelButtonTop, fuelButtonIndex);
    const int column = across ? fuelButtonIndex : firstOfRow(!fuelButtonTop);
    if (column < 0) return;
    fuelButtonTop = !fuelButtonTop;
    fuelButtonIndex = column;
    moveTo(rowButton(fuelButtonTop, column));
  }
}

void uiCrafting::OnBeginStep() {
  uiManager::OnBeginStep();
  if (!Exists()) return;
  // A menu that is closing takes no more input and no longer touches its station.
  if (kill) {
    return;
  }
  parStructure* station = craftingInstance.Get();
  // A station destroyed under the open menu takes the menu with it.
  if (!station || !station->Exists()) {
    Close();
    return;
  }
  ++frames_;
  const bool pad = GameOptions().IsGamepad();
  uiNode* cancel = Node("cancelCrafting");
  SetInteractable(cancel, station->HasJob());
  if (uiNode* glyph = Node("cancelGlyph")) glyph->alpha = pad ? 1 : 0;
  // Limited to the closed state, as the recipe panel has its own use of the pad. The event
  // bypasses the button, so its sound is played here.
  if (pad && state == State::Closed && cancel && cancel->interactable && InputCheckPressed(LogicalInput::Y)) {
    UIFireManagerEvent(this, "craftCancel");
    PlayVaried(sndCancel);
  }

  if (fuelPanel_) {
    fuelPanel_->enabled = station->isNuclear && state == State::Closed;
    if (station->isNuclear) {
      SetText(Node("fuelTitle"), Localize("uiFuelStored") + ": " + NumDisplay(station->fuelCells));
      for (int column = 0; column < 3; ++column) {
        SetInteractable(Node(kFuelAddNames[column]), FuelButtonUsable(1, column));
        SetInteractable(Node(kFuelRemoveNames[column]), FuelButtonUsable(0, column));
      }
      uiNode* addOne = Node(kFuelAddNames[0]);
      // When the station has run dry and nothing holds the focus, the first add button takes it,
      // so a pad can refuel without first having to find the panel.
      if (!selectedNode && station->fuelTimer <= 0 && state == State::Closed && addOne &&
          addOne->interactable) {
        selectedNode = addOne;
        fuelButtonIndex = 0;
        fuelButtonTop = true;
      }
      // The selection can change without PadStep, so the column is taken from the selected
      // button's name, compared within the current row only.
      if (fuelButtonIndex >= 0 && selectedNode)
        for (int column = 0; column < 3; ++column)
          if (selectedNode->name == (fuelButtonTop ? kFuelAddNames : kFuelRemoveNames)[column])
            fuelButtonIndex = column;
    }
  }

  const WorldControl* world = TheWorldControl();
  // Checking asks for the price of every unlocked recipe, so it is done on one phase of the
  // world's check timer, or every 20 frames by the menu's own count when there is no world
  // control.
  const bool checkNow =
      world ? world->runSystemChecksTimer == kEligibilityPhase : frames_ % kSystemPhases == 0;
  if (checkNow) EligibilityCheck();
  FollowStock();
  ScrollStep();
  PadStep();

  // One press steps back one level: from the fuel panel to the recipes, from an open recipe to the
  // list, and from the list out of the menu.
  if (InputCheckPressed(LogicalInput::Menu) || TheUiInput().escapePressed) {
    if (fuelButtonIndex >= 0) {
      fuelButtonIndex = -1;
      if (!itemButtonList.empty()) selectedNode = itemButtonList.front();
    } else if (state == State::Open) {
      UIFireManagerEvent(this, "craftClose");
    } else {
      Close();
    }
  }
}

void uiCrafting::OnGui() {
  uiManager::OnGui();
  if (!Exists() || !canvas_ || canvas_->destroyed) return;
  // 0 to 1 as the canvas reaches its normal alpha of 0.2, so what is drawn by hand here fades
  // along with the nodes.
  const double fade = canvas_->trueAlpha / 0.2;
  const parStructure* station = craftingInstance.Get();
  // The fuel left on the loaded cell.
  if (station && station->isNuclear && state == State::Closed && fuelPanel_ && fuelPanel_->enabled) {
    if (const uiNode* tray = Node("fuelTray")) {
      // A sunken trough under the cell, filling in the cell's own green.
      const double middle = tray->trueX + tray->trueWidth / 2;
      const double top = tray->trueY + tray->trueHeight + 6;
      // A dry station holds -1 in its timer, which must show as an empty bar and not as a negative
      // width. With a quarter of the cell left, 40 of the 160 pixels are filled.
      const double part = std::clamp(std::max(station->fuelTimer, 0.0) / station->fuelTimerMax, 0.0, 1.0);
      SetAlpha(fade);
      SetColor(kFuelInk);
      DrawRectangle(middle - 82, top - 2, middle + 82, top + 11);
      SetColor(kFuelTrough);
      DrawRectangle(middle - 80, top, middle + 80, top + 9);
      if (part > 0) {
        SetColor(kFuelGreen);
        DrawRectangle(middle - 80, top, middle - 80 + 160 * part, top + 9);
        SetColor(kFuelGlow);
        DrawRectangle(middle - 80, top, middle - 80 + 160 * part, top + 2);
      }
      DrawReset();
    }
  }
  if (!scrollVisible || state != State::Closed || !backplate_) return;
  const double gui = GuiHeight();
  const double trackTop = 125;
  const double trackHeight = gui - 25 - trackTop;
  const double left = backplate_->trueX + backplate_->trueWidth + 10;
  const double height = ListHeight();
  const double span = std::abs(scrollMax - kListTop);
  // Follows the target rather than the sliding list, so the grip answers at once. The test on span
  // avoids dividing by zero when there is nothing to scroll.
  const double p = span > 0 ? std::abs(scrollTarget - kListTop) / span : 0;
  // The grip shrinks as the list grows. With a GUI height of 720, a list of 830 and scrollMax at
  // -130, it is 570 * 720 / 960 = 427.5 long, and halfway through the scroll its top is at 125 +
  // 142.5 * 0.5 = 196.25.
  const double grip = trackHeight * std::min(height, gui) / (height + std::abs(scrollMax));
  SetAlpha(std::min(1.0, 0.5 * fade));
  SetColor(colors::kBlack);
  DrawRoundRectangle(left, trackTop, left + 25, trackTop + trackHeight, 8);
  SetAlpha(std::min(1.0, fade));
  const double gripTop = trackTop + (trackHeight - grip) * p;
  DrawBox(sprTextBox, 4, left, gripTop, left + 25, gripTop + grip, std::min(1.0, fade));
  DrawReset();
}

/*
 * Runs the build menu: a column of four category buttons, one of which unfolds a list of
 * structures, with a price panel beside it and a placement ghost once a structure is bought. The
 * member state moves between listClosed, listOpen and building. Clicks, keys and finished eases
 * mostly fire named events, which OnMenuEvent hands to the matching step. Switching lists runs
 * itemFadeOut, listClose, listOpen and itemFadeIn, with buttonToOpen carrying the next category
 * across the closing. Several eases may fire the same event, so ListOpen, ItemFadeIn and ListClose
 * check state first.
 */
#include "crafting/build_menu.h"

#include <algorithm>
#include <array>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "content/structure.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "crafting/crafting_job.h"
#include "crafting/pinned_recipe.h"
#include "crafting/placement_ghost.h"
#include "crafting/player_cost.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/gestures.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "inventory/inventory.h"
#include "platform/display_area.h"
#include "ui/number_text.h"
#include "ui/screen_buttons.h"

TILLWICK_KIND(uiBuild, {.parent = "uiManager"});

namespace {

using J = UiJustify;

constexpr int kCloseAlarm = 0;
constexpr int kPinAlarm = 1;
constexpr int kCloseDelay = 10;
// Must stay above kCloseDelay: a press on the pin may also start the close alarm, and when that
// rings after 10 frames the lock of 15 still holds.
constexpr int kPinCloseLock = 15;
constexpr double kFade = 10;

constexpr double kRightMargin = 20;
constexpr double kCategoryWidth = 240;
constexpr double kCategoryHeight = 60;
constexpr double kCategoryTop = 90;
constexpr double kCategoryStep = 80;
constexpr double kItemWidth = 220;
constexpr double kItemHeight = 60;
constexpr double kItemStep = 80;
// The menu scrolls this far for each place down the list, so a pad's selection stays in view.
constexpr double kScrollPerItem = 60;
constexpr double kScreenMargin = 10;

constexpr double kPanelWidth = 340;
// Everything in the panel but the price rows and the description: 16 above the rows, 6 before the
// description, 56 for the pin button and 10 beneath it, with 2 to spare.
constexpr double kPanelBaseHeight = 90;
constexpr double kPanelRowHeight = 45;
constexpr double kPanelTop = 16;
constexpr double kPanelSide = 16;
constexpr double kIconMin = 42;
constexpr double kIconMax = 56;
constexpr double kIconStartScale = 1.2;
constexpr double kIconScaleStep = 0.05;
// The tab window of the player menu sits in the middle of the top edge; the exit button stands left of
// it.
constexpr double kMenuTabWindowWidth = 96;
constexpr double kExitButtonTop = 60;

// The tables here share one index, the category number, which also picks the icon frame and the
// list in structureCategory and is compared with a record's buildMenu. Reordering one table alone
// would give a button another category's name, title or colour.
constexpr std::array<const char*, 4> kCategoryNodes{"industryButton", "farmingButton", "economyButton",
                                                    "magicalButton"};
// The structures whose names title the categories.
constexpr std::array<Structure, 4> kCategoryTitles{Structure::Industrial, Structure::Farming,
                                                   Structure::Economic, Structure::Magical};
// Box styles of the toolkit, dark enough for white text: the wooden, green, red and dark buttons.
constexpr std::array<double, 4> kCategoryFrames{3, 2, 5, 6};

const Color kShortGrey{171, 171, 171};
const Color kRefusedGrey{128, 128, 128};

bool TouchPlay() { return GameOptions().inputMethod == InputMethod::Touch; }
bool PadPlay() { return GameOptions().IsGamepad(); }

void PlayPitched(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

std::string FirstBreakToBlank(std::string text) {
  if (const std::size_t at = text.find('\n'); at != std::string::npos) text[at] = ' ';
  return text;
}

// Scaled so that neither side is under 42 or over 56 pixels, checked in this order.
double IconScale(SpriteId sprite) {
  const SpriteInfo& info = GetSprite(sprite);
  // At least 1, since a side of zero would never reach kIconMin and the growing loops would not
  // end.
  const double w = std::max(1, info.width);
  const double h = std::max(1, info.height);
  // A 16 by 16 sprite grows from 1.2 to 2.65, which is 42.4 pixels a side. The shrinking loops run
  // last, so for a long sprite the upper limit decides: 10 by 40 ends near 1.4, about 14 by 56
  // pixels.
  double s = kIconStartScale;
  while (h * s < kIconMin) s += kIconScaleStep;
  while (w * s < kIconMin) s += kIconScaleStep;
  while (h * s > kIconMax) s -= kIconScaleStep;
  while (w * s > kIconMax) s -= kIconScaleStep;
  return s;
}

}  // namespace

void uiBuild::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::Fade;
  state = "listClosed";
  structureButtonOpen = buttonToOpen = itemButtonHovered = gamepadSelectionCache = nullptr;
  isCanClose = true;
  currentListIndex = 0;
  verticalOffset = 0;
  dragIndex = -1;
  categoryButtons.clear();
  itemButtonList.clear();
  temporaryDescriptionNodes.clear();

  canvas = UIAddRectNode(*this, {.name = "canvas"}, GuiWidth(), GuiHeight(), colors::kBlack);
  canvas->isPositional = true;
  for (int c = 0; c < 4; ++c) {
    // The category buttons hang from the canvas and the item buttons from their category, so
    // moving the canvas scrolls the whole column.
    uiNode* button = UIAddButtonNode(*this,
                                     {.parent = canvas,
                                      .name = kCategoryNodes[c],
                                      .depthOffset = -1,
                                      .horzJustify = J::End,
                                      .horzOffset = -kRightMargin,
                                      .vertOffset = kCategoryTop + c * kCategoryStep},
                                     kCategoryWidth, kCategoryHeight,
                                     Localize("structureName" + std::to_string(ToId(kCategoryTitles[c]))), 1,
                                     1, kCategoryFrames[c]);
    button->interactable = true;
    button->hoverSound = sndBuildHoverBig;
    button->clickSound = std::nullopt;
    UIAddSpriteNode(*this,
                    {.parent = button,
                     .depthOffset = -1,
                     .vertJustify = J::Center,
                     .horzOffset = 10,
                     .xscale = 2.5,
                     .yscale = 2.5},
                    sprBuildCategoryIcons, c, false);
    categoryOfButton_[button->Id()] = c;
    categoryButtons.push_back(button);
  }
  UIButtonListCreate(*this, 0, categoryButtons);
  if (!PadPlay()) selectedNode = nullptr;
  totalHeight = BaseHeight();

  // The price panel stands left of the column, on its own so that it can sit wherever the hovered
  // structure is.
  descBackplate = UIAddBoxNode(*this,
                               {.name = "descBackplate",
                                .depthOffset = -3,
                                .horzJustify = J::End,
                                .horzOffset = -(kRightMargin + kCategoryWidth + 20)},
                               0, kPanelWidth, kPanelBaseHeight);
  descBackplate->enabled = false;
  descPinButton = UIAddButtonNode(*this,
                                  {.parent = descBackplate,
                                   .name = "descPinButton",
                                   .depthOffset = -2,
                                   .horzJustify = J::Center,
                                   .vertJustify = J::End,
                                   .vertOffset = -10},
                                  150, 56, Localize("uiPin"), 1, 1, 3);
  descPinButton->interactable = true;
  // With a pad the pin answers to Y, and says so.
  if (PadPlay()) {
    if (const int frame = GlyphFind(LogicalInput::Y); frame >= 0) {
      UIAddSpriteNode(*this,
                      {.parent = descPinButton,
                       .depthOffset = -1,
                       .vertJustify = J::Center,
                       .horzOffset = 8,
                       .xscale = 2,
                       .yscale = 2},
                      Glyph(), frame, false);
    }
  }
}

// Gives the structure behind an item button, or -4 for null and for other nodes. Callers test for
// a negative result, which is how they tell item buttons from category buttons and the pin.
int uiBuild::StructureOf(const uiNode* node) const {
  if (!node) return -4;
  const auto found = structureOfButton_.find(node->Id());
  return found == structureOfButton_.end() ? -4 : found->second;
}

int uiBuild::CategoryOf(const uiNode* node) const {
  if (!node) return -1;
  const auto found = categoryOfButton_.find(node->Id());
  return found == categoryOfButton_.end() ? -1 : found->second;
}

// Empty without content or with a negative category. ItemFadeIn builds from this list and
// ListHeight measures by it, so the gap opened in the column matches the buttons put there.
std::vector<int> uiBuild::ShownStructures(int category) const {
  std::vector<int> shown;
  const ContentRegistry* content = GameContent();
  if (!content || category < 0) return shown;
  // A structure whose category was cleared after it was made stays out (single-island games have no
  // bridge).
  for (int structure : content->structureCategory[category]) {
    const StructureRecord* record = StructureGet(*content, structure);
    if (record && record->buildMenu && static_cast<int>(*record->buildMenu) == category) {
      shown.push_back(structure);
    }
  }
  return shown;
}

// Measures the list of structureButtonOpen, so that must be set before the call. Three structures
// take 3 * 80 + 20 = 260 pixels.
double uiBuild::ListHeight() const {
  return static_cast<double>(ShownStructures(CategoryOf(structureButtonOpen)).size()) * kItemStep + 20;
}

double uiBuild::BaseHeight() const { return kCategoryTop + 3 * kCategoryStep + kCategoryHeight + 20; }

// Runs the base step first and stops if that ended the menu. What the Menu key does then depends
// on state: it ends building, folds the open list, or closes a menu that has no player menu around
// it.
void uiBuild::OnStep() {
  uiManager::OnStep();
  if (!Exists() || kill) return;
  verticalOffset = canvas->vertOffset;
  // The menu stands clear of a cut-out at the right edge of the display.
  canvas->horzOffset = -SafeInsetRightGui();
  if (InputCheckPressed(LogicalInput::Menu)) {
    if (state == "building") {
      UIFireManagerEvent(this, "returnMenu");
    } else if (state == "listOpen") {
      PlayPitched(sndCancel);
      buttonToOpen = nullptr;
      UIFireManagerEvent(this, "itemFadeOut");
    } else if (const KindId playerMenu = FindKind("objPlayerMenu");
               !playerMenu || !TheWorld().Any(playerMenu)) {
      // Opened from the phone bar there is no player menu to close around it: the key closes the
      // menu as a press beside its column does.
      UIFireManagerEvent(this, "onClose");
    }
  }
  // The ghost reads the same press and closes; it also lets the button go.
  if (objExitButton* exit = exitButton_.Get(); exit && exit->pressed && state == "building") {
    UIFireManagerEvent(this, "returnMenu");
  }
  if (PadPlay() && descBackplate->enabled && state == "listOpen" && InputCheckPressed(LogicalInput::Y)) {
    TogglePin();
  }
}

// The right to close is checked when the alarm rings, not when it is set, so a lock placed in
// between still cancels the closing. The pin alarm lifts no lock during building; ReturnMenu does
// that.
void uiBuild::OnAlarm(int index) {
  if (index == kCloseAlarm && isCanClose && !kill) UIFireManagerEvent(this, "destroy", canvas);
  if (index == kPinAlarm && state != "building") isCanClose = true;
}

void uiBuild::ForbidClosingFor(int frames) {
  isCanClose = false;
  SetAlarm(kPinAlarm, frames);
}

// Eases name the event to fire when they arrive, so one animation leads to the next step through
// here. listOpen is both an event and a state: the event starts the slide, and on opening the
// state follows only in ItemFadeIn.
void uiBuild::OnMenuEvent() {
  const std::string& event = eventCurrent;
  if (event == "listOpen") {
    ListOpen();
  } else if (event == "itemFadeIn") {
    ItemFadeIn();
  } else if (event == "itemFadeOut") {
    ItemFadeOut();
  } else if (event == "listClose") {
    ListClose();
  } else if (event == "descFadeIn") {
    DescFadeIn();
  } else if (event == "structureBuy") {
    StructureBuy();
  } else if (event == "hideMenu") {
    HideMenu();
  } else if (event == "returnMenu") {
    ReturnMenu();
  } else if (event == "onClose") {
    // A press beside the column closes the menu shortly after, unless closing is forbidden by then.
    if (!kill && Alarm(kCloseAlarm) <= 0) SetAlarm(kCloseAlarm, kCloseDelay);
  } else if (event == "destroy") {
    // The panel is a root of its own, so it fades beside the canvas.
    UINodeEaseSet(*descBackplate, Ease::QuadInOut, UiVar::Alpha, descBackplate->alpha, 0, 20);
  }
}

void uiBuild::ClickCategory(uiNode& button) {
  // Buttons on their way up or down take no new order until they arrive.
  for (const uiNode* category : categoryButtons) {
    if (UINodeEaseIsActive(*category)) return;
  }
  if (state == "listClosed") {
    buttonToOpen = &button;
    UIFireManagerEvent(this, "listOpen");
  } else if (state == "listOpen") {
    SoundPlay(sndBuildClose);
    // Another category switches lists; the open one only closes.
    buttonToOpen = &button != structureButtonOpen ? &button : nullptr;
    UIFireManagerEvent(this, "itemFadeOut");
  }
}

// Slides the categories below the chosen one down to make room and leaves building the list to
// ItemFadeIn, fired on arrival. During the slide state is still listClosed; the cleared
// buttonToOpen is what turns away a second listOpen event.
void uiBuild::ListOpen() {
  if (!buttonToOpen || state != "listClosed") return;
  SoundPlay(sndBuildOpen);
  structureButtonOpen = buttonToOpen;
  buttonToOpen = nullptr;
  currentListIndex = 0;
  const double listHeight = ListHeight();
  const auto open = std::find(categoryButtons.begin(), categoryButtons.end(), structureButtonOpen);
  bool anyBelow = false;
  for (auto below = open + 1; below < categoryButtons.end(); ++below) {
    // The target counts from startVertOffset, not from the present offset, so repeated openings do
    // not add up.
    uiNode& button = **below;
    UINodeEaseSet(button, Ease::QuadInOut, UiVar::VertOffset, button.vertOffset,
                  button.startVertOffset + listHeight, kFade, "itemFadeIn");
    anyBelow = true;
  }
  // OnGesture limits the finger's scrolling by this height: 410 + 260 = 670 for three structures.
  totalHeight = BaseHeight() + listHeight;
  // The last category has no button below it to carry the event, so it is fired at once.
  if (!anyBelow) UIFireManagerEvent(this, "itemFadeIn");
}

// The first of the buttons below to arrive builds the list; the others find it built.
void uiBuild::ItemFadeIn() {
  if (state == "listOpen" || !structureButtonOpen) return;
  // Set before the list is built, so that the other arriving buttons return above, and so that an
  // empty category still counts as open and can be folded again.
  state = "listOpen";
  itemButtonList.clear();
  const ContentRegistry* content = GameContent();
  if (!content) return;
  const int category = CategoryOf(structureButtonOpen);
  const std::vector<int> shown = ShownStructures(category);
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const StructureRecord& record = *StructureGet(*content, shown[k]);
    const bool locked = !record.unlocked;
    // A locked structure keeps its place in the list but shows neither name nor picture and takes
    // no press. A sprite that is not found falls back to the same icon.
    SpriteId sprite = locked ? sprUnknownItem : FindSprite(record.sprite);
    if (!sprite) sprite = sprUnknownItem;
    // Offsets count from the category button: 80, 160 and 240 for three structures. The last one
    // ends at 300, and the next category, moved down by 260, starts at 340.
    uiNode* button = UIAddButtonNode(*this,
                                     {.parent = structureButtonOpen,
                                      .name = record.name + "ItemButton",
                                      .depthOffset = -1,
                                      .horzJustify = J::Center,
                                      .vertOffset = kItemStep * static_cast<double>(k + 1),
                                      .alpha = 0},
                                     kItemWidth, kItemHeight, "", 1, 1, kCategoryFrames[category]);
    UINodeEaseSet(*button, Ease::QuadInOut, UiVar::Alpha, 0, 1, kFade);
    button->interactable = !locked;
    button->hoverSound = sndBuildHoverSmall;
    button->clickSound = std::nullopt;
    // The icon is centred in a slot 56 wide that starts at 8: one 42.4 pixels across gets the
    // offset 8 + 6.8 = 14.8.
    const double iconScale = IconScale(sprite);
    UIAddSpriteNode(*this,
                    {.parent = button,
                     .depthOffset = -1,
                     .vertJustify = J::Center,
                     .horzOffset = 8 + (kIconMax - GetSprite(sprite).width * iconScale) / 2,
                     .xscale = iconScale,
                     .yscale = iconScale},
                    sprite, 0, false);
    UIAddTextNode(*this, {.parent = button, .depthOffset = -1, .vertJustify = J::Center, .horzOffset = 72},
                  locked ? "???????" : FirstBreakToBlank(record.name), kItemWidth - 80, 22);
    structureOfButton_[button->Id()] = shown[k];
    itemButtonList.push_back(button);
  }
  if (itemButtonList.empty()) return;
  UIButtonListCreate(*this, 0, itemButtonList);
  selectedNode = nullptr;
  // A pad has no pointer to hover with, so the first unlocked structure is selected and its price
  // shown at once.
  if (PadPlay()) {
    for (uiNode* button : itemButtonList) {
      if (!button->interactable) continue;
      selectedNode = itemButtonHovered = button;
      UIFireManagerEvent(this, "descFadeIn");
      break;
    }
  }
}

// Hides the price and fades the list, after which ListClose removes it. An empty list has no fade
// to carry the event, so listClose is fired directly.
void uiBuild::ItemFadeOut() {
  descBackplate->enabled = false;
  if (itemButtonList.empty()) {
    UIFireManagerEvent(this, "listClose");
    return;
  }
  for (uiNode* button : itemButtonList) {
    UINodeEaseSet(*button, Ease::QuadInOut, UiVar::Alpha, button->alpha, 0, kFade, "listClose");
  }
}

// Acts when the first item button has faded; later events find state changed and return. It
// removes the list, slides the categories back and, if buttonToOpen is set, leads on to ListOpen.
void uiBuild::ListClose() {
  if (state != "listOpen") return;
  state = "listClosed";
  // Working from a copy lets the members be cleared before the nodes are destroyed, so neither the
  // list nor itemButtonHovered is left pointing to a destroyed button.
  const std::vector<uiNode*> closing = itemButtonList;
  itemButtonList.clear();
  itemButtonHovered = nullptr;
  for (uiNode* button : closing) {
    structureOfButton_.erase(button->Id());
    DestroyNode(*button);
  }
  const auto open = std::find(categoryButtons.begin(), categoryButtons.end(), structureButtonOpen);
  bool anyBelow = false;
  for (auto below = open + 1; below < categoryButtons.end(); ++below) {
    uiNode& button = **below;
    std::optional<std::string> then;
    // The first category to arrive opens the next list; ListOpen clears buttonToOpen, so the later
    // ones change nothing.
    if (buttonToOpen) then = "listOpen";
    UINodeEaseSet(button, Ease::QuadInOut, UiVar::VertOffset, button.vertOffset, button.startVertOffset,
                  kFade, then);
    anyBelow = true;
  }
  totalHeight = BaseHeight();
  // A scroll still under way would otherwise carry the canvas off again after it is put back to
  // the top.
  canvas->eases.clear();
  canvas->vertOffset = 0;
  if (PadPlay() && structureButtonOpen) selectedNode = structureButtonOpen;
  // Forgotten last, since the search for the buttons below and the pad's selection both need it.
  structureButtonOpen = nullptr;
  if (!anyBelow && buttonToOpen) UIFireManagerEvent(this, "listOpen");
}

void uiBuild::OnNodeHover() {
  uiNode* node = eventNodeID;
  if (StructureOf(node) < 0 || state != "listOpen") return;
  itemButtonHovered = node;
  if (!TouchPlay()) {
    const auto at = std::find(itemButtonList.begin(), itemButtonList.end(), node);
    currentListIndex = static_cast<int>(at - itemButtonList.begin());
    double target = canvas->vertOffset;
    if (PadPlay()) {
      target = -kScrollPerItem * currentListIndex;
    } else {
      // Under the mouse the menu moves only as far as it takes to bring the neighbours of the hovered
      // button on screen, so that the pointer can reach them: moving it by whole places would slide
      // the next button under a resting pointer and run the list far past where the player looked.
      const bool last = currentListIndex + 1 >= static_cast<int>(itemButtonList.size());
      const double above = node->trueY - kItemStep;
      const double below = node->trueY + node->trueHeight + (last ? 0 : kItemStep);
      // On a screen 720 high, a button at 640 that is not the last needs 640 + 60 + 80 = 780
      // against a limit of 710, so the menu moves up by 70.
      if (below > GuiHeight() - kScreenMargin) target -= below - (GuiHeight() - kScreenMargin);
      if (above < kScreenMargin) target += kScreenMargin - above;
      target = std::min(0.0, target);
    }
    if (target != canvas->vertOffset) {
      UINodeEaseSet(*canvas, Ease::QuadInOut, UiVar::VertOffset, canvas->vertOffset, target, kFade);
    }
  }
  UIFireManagerEvent(this, "descFadeIn");
}

void uiBuild::OnNodeClick() {
  uiNode* node = eventNodeID;
  if (!node || state == "building") return;
  if (CategoryOf(node) >= 0) {
    ClickCategory(*node);
  } else if (node == descPinButton) {
    TogglePin();
  } else if (StructureOf(node) >= 0) {
    // A first tap shows the price; only a second tap on the same structure buys it.
    if (node != itemButtonHovered) {
      if (state == "listOpen") {
        itemButtonHovered = node;
        UIFireManagerEvent(this, "descFadeIn");
      }
      return;
    }
    UIFireManagerEvent(this, "structureBuy");
  }
}

// Refills the price panel for itemButtonHovered and places it beside that button. The old rows are
// destroyed and made anew on every refill, which is how ReturnMenu brings the counts up to date.
void uiBuild::DescFadeIn() {
  const int structure = StructureOf(itemButtonHovered);
  const ContentRegistry* content = GameContent();
  if (structure < 0 || !content) return;
  for (uiNode* node : temporaryDescriptionNodes) DestroyNode(*node);
  temporaryDescriptionNodes.clear();
  descBackplate->imageIndex = itemButtonHovered->imageIndex;
  const std::vector<RecipeRow> price = LocalStructureCost(*content, structure).recipe;
  double rowTop = kPanelTop;
  for (const RecipeRow& row : price) {
    const ItemRecord* item = ItemGet(*content, row.item);
    SpriteId icon = item && item->sprite ? item->sprite : sprUnknownItem;
    temporaryDescriptionNodes.push_back(UIAddSpriteNode(*this,
                                                        {.parent = descBackplate,
                                                         .depthOffset = -1,
                                                         .horzOffset = kPanelSide,
                                                         .vertOffset = rowTop - 4,
                                                         .xscale = 3,
                                                         .yscale = 3},
                                                        icon, 0, false));
    temporaryDescriptionNodes.push_back(UIAddTextNode(
        *this,
        {.parent = descBackplate, .depthOffset = -1, .horzOffset = kPanelSide + 56, .vertOffset = rowTop + 8},
        FirstBreakToBlank(item ? item->name : std::string()), 150, 22));
    const int owned = ItemCount(row.item);
    uiNode* count =
        UIAddTextNode(*this,
                      {.parent = descBackplate,
                       .depthOffset = -1,
                       .horzJustify = J::End,
                       .horzOffset = -kPanelSide,
                       .vertOffset = rowTop + 8},
                      NumDisplay(owned) + GetSeparator() + NumDisplay(row.count), std::nullopt, 22);
    count->color = row.count > owned ? kShortGrey : colors::kWhite;
    temporaryDescriptionNodes.push_back(count);
    rowTop += kPanelRowHeight;
  }
  const StructureRecord& record = *StructureGet(*content, structure);
  uiNode* description = UIAddTextNode(
      *this, {.parent = descBackplate, .depthOffset = -1, .horzOffset = kPanelSide, .vertOffset = rowTop + 6},
      record.description, kPanelWidth - 2 * kPanelSide, 20);
  temporaryDescriptionNodes.push_back(description);
  // The description wraps at 340 - 32 = 308 pixels and its height is read from the finished node,
  // so it has to exist by now. Two rows and a text 40 high give 90 + 90 + 40 = 220.
  const double height =
      kPanelBaseHeight + kPanelRowHeight * static_cast<double>(price.size()) + description->height;
  descBackplate->height = height;

  // Beside the hovered button, wherever the list has scrolled it to, and never off the screen.
  double top = 0;
  if (PadPlay()) {
    top = kCategoryTop + currentListIndex * kScrollPerItem;
  } else {
    // OnNodeHover may have just started a scroll, so trueY is not yet where the button will rest;
    // the ease's target corrects it. For a button at 640 with the canvas going from 0 to -70, the
    // resting place is 570, and a panel 220 high is centred on it at 570 + 30 - 110 = 490.
    double canvasTarget = canvas->vertOffset;
    for (const UiEase& ease : canvas->eases) {
      if (ease.var == UiVar::VertOffset) canvasTarget = ease.target;
    }
    const double buttonY = itemButtonHovered->trueY + (canvasTarget - canvas->vertOffset);
    top = buttonY + kItemHeight / 2 - height / 2;
  }
  // The inner maximum keeps the upper bound from falling under the lower one, which std::clamp
  // requires. A panel taller than the screen starts at the top margin.
  top = std::clamp(top, kScreenMargin, std::max(kScreenMargin, GuiHeight() - height - kScreenMargin));
  // A hidden panel appears in place; one already showing glides to the next button.
  if (!descBackplate->enabled) {
    descBackplate->enabled = true;
    descBackplate->alpha = 1;
    descBackplate->vertOffset = top;
  } else {
    UINodeEaseSet(*descBackplate, Ease::QuadInOut, UiVar::VertOffset, descBackplate->vertOffset, top, kFade);
  }
  UINodeTextSetString(*descPinButton, Localize(IsPinned(structure, "structure") ? "uiUnpin" : "uiPin"));
}

// Starts placing the hovered structure, or refuses with a grey flash and a sound when its object
// is unknown or not even one can be crafted. The method itself takes nothing from the bag; it
// opens the ghost and has the menu hidden.
void uiBuild::StructureBuy() {
  uiNode* button = itemButtonHovered;
  const int structure = StructureOf(button);
  const ContentRegistry* content = GameContent();
  const StructureRecord* record = content ? StructureGet(*content, structure) : nullptr;
  // The last ghost may still be fading out when the menu comes back; one ghost at a time.
  if (!record || PlacementGhostOpen()) return;
  // A structure whose object this build does not have yet cannot be placed, however rich the player.
  const bool placeable = static_cast<bool>(FindKind(record->object));
  if (!placeable || GetStructureMaxCraftAmount(structure).times <= 0) {
    UINodeEaseSet(*button, Ease::Linear, UiVar::Color, kRefusedGrey.Number(), colors::kWhite.Number(), kFade);
    PlayPitched(sndCancel);
    return;
  }
  // No alarm is set to lift this lock; ReturnMenu does so when building ends.
  isCanClose = false;
  exitButton_ = CreateExitButton(*this, GuiWidth() / 2.0 - kMenuTabWindowWidth - GetSprite(sprExit).width,
                                 kExitButtonTop);
  exitButton_->depth = depth - 1;
  OpenPlacementGhost(*this, structure);
  PlayPitched(sndUiSelectFinal);
  UIFireManagerEvent(this, "hideMenu");
}

// Fades the category buttons and stops their presses but destroys nothing. The list and
// itemButtonHovered are kept, so that ReturnMenu can take up where the player left off.
void uiBuild::HideMenu() {
  state = "building";
  descBackplate->enabled = false;
  if (PadPlay()) gamepadSelectionCache = selectedNode;
  for (uiNode* button : categoryButtons) {
    button->interactable = false;
    UINodeEaseSet(*button, Ease::QuadInOut, UiVar::Alpha, button->alpha, 0, kFade);
  }
}

// Undoes HideMenu. The Menu key and the exit button can both ask for it, so a second call finds
// state changed and does nothing.
void uiBuild::ReturnMenu() {
  if (state != "building") return;
  isCanClose = true;
  state = "listOpen";
  if (PadPlay() && gamepadSelectionCache && !gamepadSelectionCache->destroyed) {
    selectedNode = gamepadSelectionCache;
  }
  gamepadSelectionCache = nullptr;
  for (uiNode* button : categoryButtons) {
    button->interactable = true;
    UINodeEaseSet(*button, Ease::QuadInOut, UiVar::Alpha, button->alpha, 1, kFade);
  }
  // The list may be the last of the bag's riches: its prices are shown again as they now stand.
  if (itemButtonHovered) UIFireManagerEvent(this, "descFadeIn");
}

// Pins the recipe of the hovered structure or lifts its pin. The lock comes before the check for a
// structure, so it holds even when nothing is hovered.
void uiBuild::TogglePin() {
  // The pin lies outside the column, where a press would otherwise ask the menu to close.
  ForbidClosingFor(kPinCloseLock);
  const int structure = StructureOf(itemButtonHovered);
  if (structure < 0) return;
  if (!IsPinned(structure, "structure")) {
    PinRecipe(structure, "structure");
    UINodeTextSetString(*descPinButton, Localize("uiUnpin"));
  } else {
    UnpinRecipe();
    UINodeTextSetString(*descPinButton, Localize("uiPin"));
  }
}

// A finger drag scrolls the menu between its top and the end of its content; a menu that fits stays.
void uiBuild::OnGesture(const Gesture& gesture) {
  if (!TouchPlay() || kill) return;
  switch (gesture.type) {
    case GestureType::DragStart:
      // dragIndex holds the finger that scrolls, or -1 for none, so a second finger cannot take
      // over. Drags that start left of the column are ignored.
      if (dragIndex == -1 && gesture.start.x >= categoryButtons.front()->trueX) dragIndex = gesture.point;
      break;
    case GestureType::DragMove: {
      if (gesture.point != dragIndex) return;
      const double d = gesture.delta.y;
      const double overflow = totalHeight - canvas->height;
      double offset = canvas->vertOffset;
      // With 670 of content on a canvas 540 high, overflow is 130. At offset -100 a move of -20
      // gives -120, while a move of -40 would pass the end and stops at -130. Once there, a
      // further upward move changes nothing.
      if (overflow + offset + d > 0) {
        offset += d;
      } else if (overflow + offset > 0) {
        offset = -overflow;
      }
      // The finger takes over from a scroll still running, which would otherwise go on changing
      // the offset.
      canvas->eases.clear();
      canvas->vertOffset = std::min(0.0, offset);
      verticalOffset = canvas->vertOffset;
      break;
    }
    case GestureType::DragEnd:
      if (gesture.point == dragIndex) dragIndex = -1;
      break;
    default: break;
  }
}

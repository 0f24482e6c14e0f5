/*
 * Builds the screen that lists mods and turns clicks on its rows into a saved load order. Opening
 * it creates a uiModding, whose creation lays out the fixed nodes and fires "rebuildModList";
 * later work also travels as named events through OnMenuEvent. Rebuild fills modPages from the
 * active mods, the "mods" folder and the store items, and InitPage draws the current page. The
 * order of modPages is the load order to be written, and modPendingOnlineStatus tells which
 * entries belong in it. InitPage reads the marks back from the saved order, so a change must be
 * written before the page is drawn again.
 */
#include "mods/mods_screen.h"

#include <algorithm>
#include <filesystem>

#include "assets/sound/effects.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/color.h"
#include "engine/graphics/draw.h"
#include "engine/io/files.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "frontend/main_menu.h"
#include "input/logical_input.h"
#include "mods/mod_control.h"
#include "platform/workshop.h"
#include "ui/draw_state.h"

TILLWICK_KIND(uiModding, {.parent = "uiManager"});

namespace {

// The list's height follows from this and the pitch: nine rows of 60 plus 20 of margin make 560,
// and the buttons under the list move with it.
constexpr int kPageSize = 9;
constexpr double kRowPitch = 60;
constexpr Color kOffGrey{110, 110, 110};

bool Contains(const std::vector<std::string>& list, const std::string& value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Dimming is not only for show: OnNodeClick drops clicks on a node that is not interactable, and
// the page buttons rely on that. A null node is passed over.
void SetEnabled(uiNode* node, bool enabled) {
  if (!node) return;
  node->interactable = enabled;
  node->alpha = enabled ? 1 : 0.4;
}

}  // namespace

void ModsScreenOpen() {
  // One screen at most: while one exists, a further call leaves both it and the main menu's
  // buttons as they are.
  if (TheWorld().Any(KindOf<uiModding>())) return;
  TheWorld().ForEach<objNewMainMenuButton>([](objNewMainMenuButton& button) { button.hide = true; });
  Create<uiModding>(0, 0, -100);
}

void ModsScreenRebuild() {
  TheWorld().ForEach<uiModding>([](uiModding& screen) { UIFireManagerEvent(&screen, "rebuildModList"); });
}

void uiModding::OnCreate() {
  uiManager::OnCreate();
  destroyBehavior = UiDestroyBehavior::FadeAndShrink;
  // The canvas must come first, since the nodes below name it or one of its children as their
  // parent.
  canvas_ = UIAddRectNode(*this, {.name = "canvas", .alpha = 0.8}, GuiWidth(), GuiHeight(), colors::kBlack);
  UIAddTextNode(*this,
                {.parent = canvas_,
                 .name = "moddingTitle",
                 .horzJustify = UiJustify::Center,
                 .vertOffset = 20,
                 .xscale = 1.5,
                 .yscale = 1.5},
                Localize("uiModding"), std::nullopt, 30);
  UIAddButtonNode(*this, {.parent = canvas_, .name = "exitButton", .horzOffset = 16, .vertOffset = 16}, 120,
                  48, Localize("uiExit"), 1, 1, 5);
  const double listHeight = kRowPitch * kPageSize + 20;
  // The width gives way on narrow screens: a GUI 900 wide gets a list of 540, and from 980 upwards
  // it stays at 620.
  backplate_ = UIAddBoxNode(
      *this,
      {.parent = canvas_, .name = "modListBackplate", .horzJustify = UiJustify::Center, .vertOffset = 70}, 1,
      std::min(620.0, GuiWidth() - 360.0), listHeight);
  // With nine rows this is 70 + 560 + 12 = 642, shared by the compile button and both page
  // buttons.
  const double below = 70 + listHeight + 12;
  compile_ = UIAddButtonNode(
      *this,
      {.parent = canvas_, .name = "compileButton", .horzJustify = UiJustify::Center, .vertOffset = below},
      220, 52, Localize("uiCompile"), 1.2, 1.2, 2);
  previous_ = UIAddButtonNode(*this,
                              {.parent = canvas_,
                               .name = "previousPageButton",
                               .horzJustify = UiJustify::Center,
                               .horzOffset = -250,
                               .vertOffset = below},
                              200, 52, Localize("uiPreviousPage"), 1, 1, 0);
  next_ = UIAddButtonNode(*this,
                          {.parent = canvas_,
                           .name = "nextPageButton",
                           .horzJustify = UiJustify::Center,
                           .horzOffset = 250,
                           .vertOffset = below},
                          200, 52, Localize("uiNextPage"), 1, 1, 0);
  // Starts fully transparent; ShowWarning alone changes that, once a page is drawn or the load
  // order is written.
  warning_ = UIAddBoxNode(*this,
                          {.parent = canvas_,
                           .name = "cheatCanvas",
                           .vertJustify = UiJustify::Center,
                           .horzOffset = 12,
                           .alpha = 0},
                          0, 150, 220);
  uiNode* title = UIAddTextNode(
      *this, {.parent = warning_, .name = "warningTitle", .horzJustify = UiJustify::Center, .vertOffset = 12},
      Localize("uiWarning"), 130, 24);
  UINodeSetColor(*title, colors::kRed);
  UIAddTextNode(
      *this,
      {.parent = warning_, .name = "warningDescription", .horzJustify = UiJustify::Center, .vertOffset = 44},
      Localize("uiLeaderboardDisable"), 130, 22);
  UINodePresetZoomIn(*canvas_);
  UIFireManagerEvent(this, "rebuildModList");
}

void uiModding::OnBeginStep() {
  uiManager::OnBeginStep();
  // Tested after the parent's step, so a screen that is ending neither reads the menu key nor
  // touches its buttons.
  if (kill) return;
  if (InputCheckPressed(LogicalInput::Menu)) {
    Close();
    return;
  }
  const ModControl* control = TheModControl();
  SetEnabled(compile_, !control || !control->Compiling());
  // These two lines are the bounds check for paging, as the click handler changes pageCurrent
  // without one. With two pages, next is on at page 0 and off at page 1. Before the first rebuild
  // modPages is empty and both are off.
  SetEnabled(next_, pageCurrent + 1 < static_cast<int>(modPages.size()));
  SetEnabled(previous_, pageCurrent != 0);
}

void uiModding::OnMenuEvent() {
  if (eventCurrent == "rebuildModList") {
    Rebuild();
  } else if (eventCurrent == "initPage") {
    InitPage();
  } else if (eventCurrent == "cleanPage") {
    CleanPage();
  } else if (eventCurrent == "refreshLoadOrder") {
    RefreshLoadOrder();
  } else if (eventCurrent == "destroy") {
    MainMenuModdingClosed();
  }
}

// Collects every listing anew: active mods first, in the control's order, then the inactive ones
// from disk. It starts with one empty page, so back() is valid from the first add and there is a
// page 0 even when no mod is found.
void uiModding::Rebuild() {
  modPages.assign(1, {});
  Trace("Importing currently active mods to loader...");
  std::vector<std::string> activeIds;
  // Opens the next page as soon as one fills, so the last page can always take another listing.
  // Twelve mods give pages of nine and three.
  auto add = [&](ModListing listing) {
    modPages.back().push_back(std::move(listing));
    if (static_cast<int>(modPages.back().size()) >= kPageSize) modPages.emplace_back();
  };
  if (const ModControl* control = TheModControl()) {
    for (const auto& mod : control->ActiveMods()) {
      // Remembered so that the folder scan below, which meets the active mods again, does not list
      // them twice.
      activeIds.push_back(mod->id);
      add({mod->name, mod->path, mod->id});
    }
  }
  Trace("Scanning /mods/ to find inactive mods...");
  std::vector<std::string> folders;
  std::error_code error;
  if (!DataFolder().empty()) {
    // With the error code given, a "mods" folder that is missing or cannot be opened yields an
    // empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(DataFolder() / "mods", error)) {
      if (entry.is_directory(error)) folders.push_back("mods/" + entry.path().filename().string());
    }
  }
  // A directory is walked in no defined order; sorting keeps the rows in the same places from one
  // rebuild to the next. The comparison is by character code, so "mods/Zoo" stands before
  // "mods/apple".
  std::sort(folders.begin(), folders.end());
  // The store's subscribed items follow the "mods" folder, each listed by its install folder.
  for (const std::optional<std::string>& item : ModGetWorkshop()) {
    if (item) folders.push_back(*item);
  }
  for (const std::string& folder : folders) {
    // A path with no folder behind it (an item not installed yet) is passed over without a word.
    if (!ModFolderOnDisk(folder)) continue;
    std::unique_ptr<ModRecord> record = ModCreate(folder);
    if (!record || Contains(activeIds, record->id)) continue;
    Trace("Found an inactive mod: " + record->name);
    add({record->name, record->path, record->id});
  }
  // Every mark is set here, for all pages, so that a toggle writes the enabled mods of pages not shown.
  MarkFromLoadOrder(ReadLoadOrder().value_or(std::vector<std::string>()));
  // The list may be shorter than before: page 3 of a list that now has two pages becomes page 1.
  // The upper bound is never below 0, because one page always exists.
  pageCurrent = std::clamp(pageCurrent, 0, static_cast<int>(modPages.size()) - 1);
  UIFireManagerEvent(this, "initPage");
}

void uiModding::MarkFromLoadOrder(const std::vector<std::string>& order) {
  // Mods of one name share a mark: it is on when any of them stands in the load order.
  modPendingOnlineStatus.clear();
  for (const auto& page : modPages) {
    for (const ModListing& listing : page) {
      // The first sight of a name inserts it as off; the next line can only switch it on, so a
      // later mod of the same name that is not in the order leaves the mark alone.
      bool& mark = modPendingOnlineStatus[listing.name];
      mark = mark || Contains(order, listing.path);
    }
  }
}

// A row may already have been destroyed by other means, hence the test. Clearing the list
// afterwards leaves no pointers to old rows for ListingOfRow to match.
void uiModding::CleanPage() {
  for (uiNode* node : modNodes) {
    if (!node->destroyed) DestroyNode(*node);
  }
  modNodes.clear();
}

// Finds the row's parts by the names InitPage gives them, so a name changed there must change here
// too. A row that is off keeps its toggle usable but loses its two move buttons.
void uiModding::SetRowLook(uiNode& row, bool on) {
  for (uiNode* child : row.nodes) {
    if (child->name == "toggle") {
      // On is the green button, off the plain one.
      child->str = Localize(on ? "uiOn" : "uiOff");
      child->imageIndex = on ? 2 : 0;
    } else if (child->name == "label") {
      UINodeSetColor(*child, on ? colors::kWhite : kOffGrey);
    } else if (child->name == "upButton" || child->name == "downButton") {
      SetEnabled(child, on);
    }
  }
}

void uiModding::InitPage() {
  CleanPage();
  const std::optional<std::vector<std::string>> order = ReadLoadOrder();
  // Replaces the marks with what the saved order says; a toggle that has not been written yet is
  // lost here.
  MarkFromLoadOrder(order.value_or(std::vector<std::string>()));
  if (pageCurrent >= static_cast<int>(modPages.size())) return;
  const bool western = IsFontWestern();
  int position = 0;
  for (const ModListing& listing : modPages[pageCurrent]) {
    // Row n sits at 10 + 60n and is 54 high, which leaves a gap of 6. The ninth ends at 490 + 54 =
    // 544, inside the backplate's 560.
    uiNode* row = UIAddBoxNode(*this,
                               {.parent = backplate_,
                                .name = "modNode",
                                .horzJustify = UiJustify::Center,
                                .vertOffset = 10 + kRowPitch * position++},
                               0, backplate_->width - 20, kRowPitch - 6);
    std::string lower = listing.name;
    // Only the label is lowered; the listing keeps its own spelling, which is the key of its mark.
    // The unsigned parameter matters, since std::tolower is undefined for negative values, as
    // bytes outside ASCII can be.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    UIAddTextNode(*this, {.parent = row, .name = "label", .vertJustify = UiJustify::Center, .horzOffset = 16},
                  lower, row->width - 300, 24);
    UIAddButtonNode(*this,
                    {.parent = row,
                     .name = "toggle",
                     .horzJustify = UiJustify::End,
                     .vertJustify = UiJustify::Center,
                     .horzOffset = -120},
                    100, 40, Localize("uiOn"), 1.4, 1.4, 2);
    UIAddButtonNode(*this,
                    {.parent = row,
                     .name = "upButton",
                     .horzJustify = UiJustify::End,
                     .vertJustify = UiJustify::Center,
                     .horzOffset = -64},
                    44, 40, western ? "-" : "DWN", western ? 2 : 1, western ? 2 : 1, 0);
    UIAddButtonNode(*this,
                    {.parent = row,
                     .name = "downButton",
                     .horzJustify = UiJustify::End,
                     .vertJustify = UiJustify::Center,
                     .horzOffset = -12},
                    44, 40, western ? "+" : "UP", western ? 2 : 1, western ? 2 : 1, 0);
    // The row was built in its "on" look; this sets the real one, once all the children it
    // searches for exist.
    SetRowLook(*row, modPendingOnlineStatus[listing.name]);
    // Row i must stand for listing i of the current page: ListingOfRow and the toggle handler pair
    // the two by index.
    modNodes.push_back(row);
  }
  ShowWarning(order && !order->empty());
}

void uiModding::ShowWarning(bool show) {
  if (warning_) warning_->alpha = show ? 0.5 : 0;
}

// Writes the paths of all marked listings, page after page. With A on and B off on the first page
// and C on on the second, the result is A, C. A path in the old order that no listing has is not
// carried over, and when the present order cannot be read nothing is written.
void uiModding::RefreshLoadOrder() {
  if (!ReadLoadOrder()) return;
  std::vector<std::string> order;
  for (const auto& page : modPages) {
    for (const ModListing& listing : page) {
      const auto mark = modPendingOnlineStatus.find(listing.name);
      if (mark != modPendingOnlineStatus.end() && mark->second) order.push_back(listing.path);
    }
  }
  if (!WriteLoadOrder(order)) Trace("The load order could not be written to 'mods/settings.json'!");
  ShowWarning(!order.empty());
}

// Goes from a clicked button to its parent row and from the row's index to the listing. The result
// points into modPages, so it must not be kept across a rebuild; it is null for a node that is not
// directly in a row.
ModListing* uiModding::ListingOfRow(const uiNode* node) {
  const uiNode* row = node ? node->parent : nullptr;
  if (!row || pageCurrent >= static_cast<int>(modPages.size())) return nullptr;
  for (std::size_t i = 0; i < modNodes.size() && i < modPages[pageCurrent].size(); ++i) {
    if (modNodes[i] == row) return &modPages[pageCurrent][i];
  }
  return nullptr;
}

void uiModding::OnNodeClick() {
  if (kill) return;
  uiNode* node = eventNodeID;
  if (node && !node->interactable) return;
  if (eventNodeName == "compileButton") {
    if (ModControl* control = TheModControl(); control && !control->Compiling()) control->RequestRecompile();
  } else if (eventNodeName == "toggle") {
    ModListing* listing = ListingOfRow(node);
    if (!listing) return;
    const std::string name = listing->name;
    const bool on = !modPendingOnlineStatus[name];
    modPendingOnlineStatus[name] = on;
    // Every row of that name on the page shows the shared mark.
    const auto& page = modPages[pageCurrent];
    for (std::size_t i = 0; i < modNodes.size() && i < page.size(); ++i) {
      if (page[i].name == name) SetRowLook(*modNodes[i], on);
    }
    UIFireManagerEvent(this, "refreshLoadOrder");
  } else if (eventNodeName == "upButton" || eventNodeName == "downButton") {
    ModListing* listing = ListingOfRow(node);
    if (!listing || pageCurrent >= static_cast<int>(modPages.size())) return;
    auto& page = modPages[pageCurrent];
    // The listing lies in this page's own storage, so the pointer difference is its index.
    const auto at = static_cast<std::size_t>(listing - page.data());
    // "-" moves a mod one place earlier in the load order, "+" one place later, within its page.
    const bool up = eventNodeName == "upButton";
    if (up && at == 0) return;
    if (!up && at + 1 >= page.size()) return;
    std::swap(page[at], page[up ? at - 1 : at + 1]);
    // Save first, then redraw.
    UIFireManagerEvent(this, "refreshLoadOrder");
    UIFireManagerEvent(this, "initPage");
  } else if (eventNodeName == "exitButton") {
    Close();
  } else if (eventNodeName == "nextPageButton") {
    // Needs no limit here: the button is disabled on the last page, and a disabled node was turned
    // away above.
    ++pageCurrent;
    UIFireManagerEvent(this, "initPage");
  } else if (eventNodeName == "previousPageButton") {
    --pageCurrent;
    UIFireManagerEvent(this, "initPage");
  }
}

void uiModding::Close() {
  // Both the menu key and the exit button lead here; once the screen is ending, neither plays the
  // sound or fires the event again.
  if (kill) return;
  SoundPlay(sndMenuClose, {});
  UIFireManagerEvent(this, "destroy", canvas_);
}

/*
 * Runs a menu made of nodes: it stores them, steps and draws them, routes named events to the
 * menu's hooks, and moves node variables through timed eases. The store owns the nodes, while the
 * tree, the selection and the event fields hold plain pointers to them. A finished ease fires its
 * completion as an event, which may in turn start eases or end the menu. Because such an event can
 * arrive in the middle of a walk, destroyed nodes move to a graveyard that is emptied at the start
 * of a step.
 */
#include "ui/ui_manager.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/effects.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/base/log.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"

TILLWICK_KIND(uiManager, {});

namespace {

// An ease ends by closeness to its target, not by frame count: with a target of 0, a result of
// 0.00002 goes on and 0.000005 ends it.
constexpr double kTolerance = 1e-5;

void PlayVaried(std::optional<SoundId> sound) {
  if (!sound) return;
  // The pitch comes from the cosmetic dice, so that moving through menus never changes what the
  // island's seed deals.
  SoundPlay(*sound, {.pitch = CosmeticRange(0.9, 1.1)});
}

}  // namespace

uiNode* UiAddNode(uiManager& menu, const UiPlace& place, UiNodeType type) {
  auto made = std::make_unique<uiNode>();
  uiNode& node = *made;
  node.id_ = menu.nextNodeId_++;
  node.type = type;
  node.hoverSound = sndDialogue;
  node.clickSound = sndUiSelect;
  node.name = place.name;
  node.parent = place.parent;
  node.manager = &menu;
  node.isRootElement = place.parent == nullptr;
  // A root builds on the menu's depth and a child on its parent's, so offsets add up: menu 100,
  // root -1, child -1 puts the child at 98.
  node.depth = (place.parent ? place.parent->depth : menu.depth) + place.depthOffset;
  node.horzJustify = place.horzJustify;
  node.vertJustify = place.vertJustify;
  node.horzOffset = node.startHorzOffset = place.horzOffset;
  node.vertOffset = node.startVertOffset = place.vertOffset;
  node.alpha = node.startAlpha = node.baseAlpha = place.alpha;
  node.xscale = node.startXscale = node.baseXscale = place.xscale;
  node.yscale = node.startYscale = node.baseYscale = place.yscale;
  menu.Store(std::move(made));
  (place.parent ? place.parent->nodes : menu.nodes).push_back(&node);
  return &node;
}

uiManager::~uiManager() {
  for (const auto* nodes : {&store_, &graveyard_}) {
    for (const std::unique_ptr<uiNode>& node : *nodes)
      if (node->mySurf) FreeSurface(*node->mySurf);
  }
}

std::unique_ptr<uiNode>& uiManager::Store(std::unique_ptr<uiNode> node) {
  return store_.emplace_back(std::move(node));
}

void uiManager::OnCreate() {
  nodes.clear();
  destroyBehavior = UiDestroyBehavior::FadeAndShrink;
  kill = false;
  selectedNode = nullptr;
  eventNodeID = nullptr;
  eventNodeName.clear();
  inputCooldown = 0;
  isMenu = true;
}

void uiManager::OnBeginStep() {
  if (inputCooldown > 0) inputCooldown -= 1;
  // Both pointers are checked before FreeDestroyed, while a destroyed node can still be read;
  // afterwards they would dangle.
  if (selectedNode && (selectedNode->destroyed || selectedNode->trueAlpha <= 0 || !selectedNode->enabled ||
                       !selectedNode->interactable))
    selectedNode = nullptr;
  if (eventNodeID && eventNodeID->destroyed) eventNodeID = nullptr;
  FreeDestroyed();
}

void uiManager::FreeDestroyed() {
  if (inWalk_) return;
  for (const std::unique_ptr<uiNode>& node : graveyard_)
    if (node->mySurf) FreeSurface(*node->mySurf);
  graveyard_.clear();
}

// Returns a snapshot, so nodes added or destroyed during a walk do not disturb its iteration; an
// added node is first visited by the next walk.
std::vector<uiNode*> uiManager::LiveNodes() const {
  std::vector<uiNode*> live;
  live.reserve(store_.size());
  for (const std::unique_ptr<uiNode>& node : store_) live.push_back(node.get());
  return live;
}

uiNode* uiManager::FindNode(int id) const {
  // Ids grow with creation, so the store is sorted by them.
  auto found =
      std::lower_bound(store_.begin(), store_.end(), id,
                       [](const std::unique_ptr<uiNode>& node, int wanted) { return node->Id() < wanted; });
  return found != store_.end() && (*found)->Id() == id ? found->get() : nullptr;
}

// Calling this again on a destroyed node has no effect. Each child's call takes that child out of
// this node's list, which is what ends the loop over the children.
void uiManager::DestroyNode(uiNode& node) {
  if (node.destroyed) return;
  node.destroyed = true;
  while (!node.nodes.empty()) DestroyNode(*node.nodes.front());
  std::vector<uiNode*>& siblings = node.parent ? node.parent->nodes : nodes;
  std::erase(siblings, &node);
  if (selectedNode == &node) selectedNode = nullptr;
  if (node.myButtonGrid) {
    // The nodes of a grid share it; it goes with the first of them.
    UiButtonGrid* grid = node.myButtonGrid;
    // The node is still in the store, so its own pointer is cleared here too. Losing one member
    // ends grid navigation for all of them.
    for (const std::unique_ptr<uiNode>& other : store_)
      if (other->myButtonGrid == grid) other->myButtonGrid = nullptr;
    std::erase_if(grids, [grid](const std::unique_ptr<UiButtonGrid>& owned) { return owned.get() == grid; });
  }
  node.eases.clear();
  auto found = std::find_if(store_.begin(), store_.end(),
                            [&](const std::unique_ptr<uiNode>& owned) { return owned.get() == &node; });
  if (found != store_.end()) {
    // Ownership moves rather than ends, so a caller up the stack can still read the destroyed
    // flag. The erase keeps the remaining ids in order for FindNode's binary search.
    graveyard_.push_back(std::move(*found));
    store_.erase(found);
  }
}

void uiManager::OnStep() {
  inWalk_ = true;
  for (uiNode* node : LiveNodes()) {
    if (!Exists()) break;
    if (!node->destroyed) UiNodeStep(*node);
  }
  inWalk_ = false;
}

namespace {

// Larger depths come first, so smaller ones are drawn later. The sort is stable: depths 5, 3, 5 in
// creation order come out as first, third, second.
std::vector<uiNode*> ByFallingDepth(std::vector<uiNode*> live) {
  std::stable_sort(live.begin(), live.end(),
                   [](const uiNode* a, const uiNode* b) { return a->depth > b->depth; });
  return live;
}

}  // namespace

void uiManager::OnGuiBegin() {
  inWalk_ = true;
  for (uiNode* node : ByFallingDepth(LiveNodes()))
    if (!node->destroyed) UiNodeBake(*node);
  inWalk_ = false;
}

void uiManager::OnGui() {
  inWalk_ = true;
  for (uiNode* node : ByFallingDepth(LiveNodes())) {
    if (!Exists()) break;
    if (node->destroyed) continue;
    UiNodeLayout(*node);
    if (!node->destroyed && Exists()) UiNodeDraw(*node);
  }
  inWalk_ = false;
}

void uiManager::OnCleanUp() {
  while (!nodes.empty()) DestroyNode(*nodes.front());
  listsToClean.clear();
  grids.clear();
}

void UIFireManagerEvent(uiManager* menu, std::string_view event, uiNode* node) {
  if (!menu || !menu->Exists()) return;
  menu->eventCurrent = std::string(event);
  menu->eventNodeID = node;
  if (node) menu->eventNodeName = node->name;
  menu->Dispatch();
}

void uiManager::Dispatch() {
  // Hooks may fire further events, which overwrite the event fields; the local keeps this event's
  // node for the fade below.
  uiNode* node = eventNodeID;
  if (eventCurrent == "onHover") {
    selectedNode = node;
    PlayVaried(node ? node->hoverSound : std::optional<SoundId>(sndDialogue));
    OnNodeHover();
  } else if (eventCurrent == "onClick") {
    PlayVaried(node ? node->clickSound : std::optional<SoundId>(sndUiSelect));
    OnNodeClick();
  } else if (eventCurrent == "onDragRelease") {
    OnNodeDragRelease();
  } else if (eventCurrent == "destroy") {
    OnMenuEvent();
    // Set after the hook, which can therefore still tell a first close from a repeated one. The
    // hook may also change destroyBehavior, read below, or end the menu itself.
    kill = true;
    if (!Exists()) return;
    // Without a node there is nothing to fade, so the menu would never finish closing: it goes at once.
    if (destroyBehavior == UiDestroyBehavior::AtOnce || !node || node->destroyed) {
      UIFireManagerEvent(this, "cleanup");
      return;
    }
    // Each closing ease carries "cleanup", so the first to arrive ends the menu. A repeated
    // "destroy" on the same node leaves the running fade alone, because UINodeEaseSet refuses to
    // replace such an ease.
    UINodeEaseSet(*node, Ease::QuadInOut, UiVar::Alpha, node->alpha, 0, 20, "cleanup");
    if (destroyBehavior == UiDestroyBehavior::FadeAndShrink) {
      UINodeEaseSet(*node, Ease::QuadInOut, UiVar::Xscale, node->xscale, 0, 20, "cleanup");
      UINodeEaseSet(*node, Ease::QuadInOut, UiVar::Yscale, node->yscale, 0, 20, "cleanup");
    }
  } else if (eventCurrent == "cleanup") {
    DestroyInstance(*this);
  } else {
    OnMenuEvent();
  }
}

// --- Eases ----------------------------------------------------------------------------------------------

double UiVarGet(const uiNode& node, UiVar var) {
  switch (var) {
    case UiVar::Alpha: return node.alpha;
    case UiVar::Xscale: return node.xscale;
    case UiVar::Yscale: return node.yscale;
    case UiVar::HorzOffset: return node.horzOffset;
    case UiVar::VertOffset: return node.vertOffset;
    case UiVar::Width: return node.width;
    case UiVar::Height: return node.height;
    case UiVar::Color: return node.color.Number();
  }
  return 0;
}

void UiVarSet(uiNode& node, UiVar var, double value) {
  switch (var) {
    case UiVar::Alpha: node.alpha = value; break;
    case UiVar::Xscale: node.xscale = value; break;
    case UiVar::Yscale: node.yscale = value; break;
    case UiVar::HorzOffset: node.horzOffset = value; break;
    case UiVar::VertOffset: node.vertOffset = value; break;
    case UiVar::Width: node.width = value; break;
    case UiVar::Height: node.height = value; break;
    case UiVar::Color: node.color = Color::FromNumber(static_cast<std::uint32_t>(value)); break;
  }
}

void UINodeEaseSet(uiNode& node, Ease curve, UiVar var, double start, double target, double duration,
                   std::optional<std::string> completion) {
  auto same =
      std::find_if(node.eases.begin(), node.eases.end(), [var](const UiEase& e) { return e.var == var; });
  if (same != node.eases.end()) {
    // Returns before the variable is touched, so a closing fade does not jump back to a new start
    // value either.
    if (same->completion == "destroy" || same->completion == "cleanup") return;
    node.eases.erase(same);
  }
  node.eases.push_back({.var = var,
                        .curve = curve,
                        .start = start,
                        .target = target,
                        .frame = 0,
                        .duration = duration,
                        .completion = std::move(completion)});
  UiVarSet(node, var, start);
}

bool UINodeEaseIsActive(const uiNode& node) { return !node.eases.empty(); }

namespace {

// One channel a frame closer by 1 / duration of the gap, at least one step, so that it arrives.
std::uint8_t ChannelToward(std::uint8_t from, std::uint8_t to, double duration) {
  const double gap = to - from;
  if (gap == 0) return to;
  // The lower bound of 1 keeps a zero or fractional duration from dividing by zero or overshooting
  // the target.
  double move = gap / std::max(duration, 1.0);
  // Rounds away from zero so that a small gap still moves. From 100 to 110 with duration 4 the
  // channel goes 103, 105, 107, 108, 109, 110: six frames, not four.
  move = move > 0 ? std::ceil(move) : std::floor(move);
  return static_cast<std::uint8_t>(from + move);
}

double EaseResult(const uiNode& node, const UiEase& ease) {
  if (ease.var == UiVar::Color) {
    // A colour moves on from the node's present colour and ignores the ease's start, frame and
    // curve, so the duration sets a share of the remaining gap and not a length in frames.
    const Color from = node.color;
    const Color to = Color::FromNumber(static_cast<std::uint32_t>(ease.target));
    if (!GameOptions().bouncyAnimations) return to.Number();
    return Color{ChannelToward(from.r, to.r, ease.duration), ChannelToward(from.g, to.g, ease.duration),
                 ChannelToward(from.b, to.b, ease.duration)}
        .Number();
  }
  return EaseBetweenValues(ease.start, ease.target, ease.frame, ease.duration, ease.curve);
}

}  // namespace

bool UiAdvanceEases(uiNode& node) {
  for (std::size_t i = 0; i < node.eases.size();) {
    UiEase& ease = node.eases[i];
    ease.frame += 1;
    const double result = EaseResult(node, ease);
    UiVarSet(node, ease.var, result);
    if (std::abs(result - ease.target) > kTolerance) {
      ++i;
      continue;
    }
    // Taken out before the erase, which destroys the ease. The next ease then slides into index i,
    // so i is not advanced.
    std::optional<std::string> completion = std::move(ease.completion);
    node.eases.erase(node.eases.begin() + static_cast<std::ptrdiff_t>(i));
    // Eases that the completion adds join the end and run in this same walk.
    UIFireManagerEvent(node.manager, completion.value_or(""), &node);
    // Checked before the loop touches the list again, since DestroyNode clears it. On false the
    // caller must stop working with the node.
    if (node.destroyed || !node.manager->Exists()) return false;
  }
  return true;
}

// The targets are the values at the moment of the call, so call it while the node has its full
// alpha and scale.
void UINodePresetZoomIn(uiNode& node) {
  UINodeEaseSet(node, Ease::QuadInOut, UiVar::Alpha, 0.01, node.alpha, 12);
  UINodeEaseSet(node, Ease::QuadInOut, UiVar::Xscale, 0, node.xscale, 12);
  UINodeEaseSet(node, Ease::QuadInOut, UiVar::Yscale, 0, node.yscale, 12);
}

void UINodeBounceAnim(uiNode& node) { node.anim = 0; }

// --- Navigation -------------------------------------------------------------------------------------

UiButtonList* UIButtonListCreate(uiManager& menu, int direction, const std::vector<uiNode*>& members) {
  UiButtonList* list = menu.listsToClean.emplace_back(std::make_unique<UiButtonList>()).get();
  if (!members.empty()) menu.selectedNode = members.front();
  for (uiNode* node : members) {
    node->buttonListDirection = direction;
    node->myButtonList = list;
    // The list keeps ids instead of pointers: after a member is destroyed, FindNode returns null
    // for its id.
    list->nodes.push_back(node->Id());
  }
  return list;
}

UiButtonGrid* UIButtonGridCreate(uiManager& menu, int width, int height,
                                 const std::vector<uiNode*>& members) {
  // Requiring positive sizes and an exact count also guarantees a first member for the selection
  // below.
  if (width <= 0 || height <= 0 || static_cast<int>(members.size()) != width * height) {
    LogError("Invalid number of arguments!");
    return nullptr;
  }
  UiButtonGrid* grid = menu.grids.emplace_back(std::make_unique<UiButtonGrid>()).get();
  grid->width = width;
  grid->height = height;
  for (int i = 0; i < width * height; ++i) {
    uiNode* node = members[i];
    node->myButtonGrid = grid;
    // Position follows from the index, row by row: with width 3, member 5 lands at x 2, y 1.
    node->myButtonGridX = i % width;
    node->myButtonGridY = i / width;
    grid->nodes.push_back(node->Id());
  }
  menu.selectedNode = members.front();
  return grid;
}

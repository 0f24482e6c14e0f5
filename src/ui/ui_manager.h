#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "ui/ui_node.h"

// The parent kind of every menu built from nodes: the inventory, the toolbar, the build and crafting
// menus, the save and mode screens, the lobby screens. It owns the menu's node tree, runs the nodes'
// input in its step and lays them out and draws them in its GUI event, and turns the named events
// that nodes and outside code send it into sounds, selection changes and four hooks that each menu
// overrides. "destroy" closes a menu with its standard fade; "cleanup" ends it.
//
// A menu may destroy itself, or any of its nodes, from inside any hook or ease completion: walks that
// are under way skip what is gone, and memory is given back only after the walk.

// How "destroy" closes a menu.
enum class UiDestroyBehavior { FadeAndShrink, Fade, AtOnce };

class uiManager : public Instance {
 public:
  ~uiManager() override;

  // Root nodes, in creation order.
  std::vector<uiNode*> nodes;
  UiDestroyBehavior destroyBehavior = UiDestroyBehavior::FadeAndShrink;
  // Set once the menu has begun to close; never cleared.
  bool kill = false;
  uiNode* selectedNode = nullptr;
  // The event being handled, its node and that node's name. An event without a node keeps the name.
  std::string eventCurrent;
  uiNode* eventNodeID = nullptr;
  std::string eventNodeName;
  // Steps before the next gamepad move or confirm is taken.
  double inputCooldown = 0;
  // Counts as an open menu; a HUD panel built from nodes clears it.
  bool isMenu = true;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnGuiBegin() override;
  void OnGui() override;
  void OnCleanUp() override;

  // The hooks. OnMenuEvent takes every name that is none of the three below, "destroy" included.
  virtual void OnMenuEvent() {}
  virtual void OnNodeHover() {}
  virtual void OnNodeClick() {}
  virtual void OnNodeDragRelease() {}

  // The event dispatcher: what UIFireManagerEvent runs once the event fields are set.
  void Dispatch();

  // Destroys the node and its subtree at once: children first, then it leaves its parent.
  void DestroyNode(uiNode& node);
  // The live node of an id, for navigation lists; null once it is gone.
  uiNode* FindNode(int id) const;
  // Every live node in creation order.
  std::vector<uiNode*> LiveNodes() const;

  // Navigation lists freed with the menu.
  std::vector<std::unique_ptr<UiButtonList>> listsToClean;
  // Grids are freed with the menu too, although no node list names them.
  std::vector<std::unique_ptr<UiButtonGrid>> grids;

  TILLWICK_FIELDS(uiManager, Instance, destroyBehavior, kill, eventCurrent, eventNodeName, inputCooldown,
                  isMenu)

 private:
  friend uiNode* UiAddNode(uiManager& menu, const struct UiPlace& place, UiNodeType type);
  std::unique_ptr<uiNode>& Store(std::unique_ptr<uiNode> node);
  void FreeDestroyed();

  std::vector<std::unique_ptr<uiNode>> store_;
  // Destroyed nodes wait here until no walk can still be holding them.
  std::vector<std::unique_ptr<uiNode>> graveyard_;
  int nextNodeId_ = 1;
  bool inWalk_ = false;
};

// Makes a node of `type` with the common arguments and hangs it into the tree; the add functions use it.
uiNode* UiAddNode(uiManager& menu, const UiPlace& place, UiNodeType type);

// Sends a named event to a menu, with the node it concerns or none. An absent menu is no error.
void UIFireManagerEvent(uiManager* menu, std::string_view event, uiNode* node = nullptr);
// Sends it to every menu of kind T in turn.
template <class T>
void UIFireManagerEvent(std::string_view event, uiNode* node = nullptr) {
  std::vector<Ref<T>> menus;
  TheWorld().ForEach<T>([&](T& menu) { menus.push_back(Ref<T>(menu)); });
  for (const Ref<T>& menu : menus)
    if (T* live = menu.Get()) UIFireManagerEvent(live, event, node);
}

// --- Eases --------------------------------------------------------------------------------------------

// Starts an ease and sets the variable to `start` at once. An ease of the same variable is replaced
// without its completion, unless that completion is "destroy" or "cleanup": a close is never cut short.
void UINodeEaseSet(uiNode& node, Ease curve, UiVar var, double start, double target, double duration,
                   std::optional<std::string> completion = std::nullopt);
bool UINodeEaseIsActive(const uiNode& node);
// Alpha from 0.01 and the scales from 0 up to their current values in 12 frames.
void UINodePresetZoomIn(uiNode& node);
// The hover spring: from 90 % back to full size over 60 frames.
void UINodeBounceAnim(uiNode& node);
double UiVarGet(const uiNode& node, UiVar var);
void UiVarSet(uiNode& node, UiVar var, double value);
// Advances the node's eases by one frame. False when a completion destroyed the node.
bool UiAdvanceEases(uiNode& node);

// --- Gamepad navigation -----------------------------------------------------------------------------

// A list of the nodes, horizontal for direction 1; the menu's selection becomes the first of them.
UiButtonList* UIButtonListCreate(uiManager& menu, int direction, const std::vector<uiNode*>& nodes);
// A width x height grid, row by row; the selection becomes the node at (0, 0). Anything but
// width x height nodes is refused with a logged error and no grid.
UiButtonGrid* UIButtonGridCreate(uiManager& menu, int width, int height, const std::vector<uiNode*>& nodes);

// --- Layout and drawing, which the menu's GUI event runs for each node -----------------------------

void UiNodeLayout(uiNode& node);
void UiNodeBake(uiNode& node);
void UiNodeDraw(uiNode& node);
// The per-step input of one node.
void UiNodeStep(uiNode& node);

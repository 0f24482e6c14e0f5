/*
 * Builds the nodes of a menu tree and runs their input step. The UIAdd functions get a bare node
 * from UiAddNode and fill in what its kind needs: size, text, sprite or slots. UiNodeStep then
 * advances a node's animation, gives item grids and text boxes their own step, tries pointer and
 * gamepad input, and ends with rules tied to node names. Results leave as named events fired at
 * the manager, whose selectedNode and inputCooldown are shared by the nodes of a menu. An event
 * handler may destroy the node, so `destroyed` is tested between the stages.
 */
#include "ui/ui_node.h"

#include <cmath>
#include <utility>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/item.h"
#include "core/game_options.h"
#include "core/options.h"
#include "engine/graphics/sprite.h"
#include "ui/draw_state.h"
#include "ui/ui_input.h"
#include "ui/ui_manager.h"

namespace {

uiNode* AddSized(uiManager& menu, const UiPlace& place, UiNodeType type, double width, double height) {
  uiNode* node = UiAddNode(menu, place, type);
  // The start sizes keep the creation values, so a layout can restore them after width or height
  // has changed.
  node->width = node->startWidth = width;
  node->height = node->startHeight = height;
  return node;
}

// A sized, interactable node with a label on a box style: buttons and text boxes.
uiNode* AddLabelled(uiManager& menu, const UiPlace& place, UiNodeType type, double width, double height,
                    std::string label, double labelXscale, double labelYscale, double frame) {
  uiNode* node = AddSized(menu, place, type, width, height);
  node->str = std::move(label);
  node->labelXscale = labelXscale;
  node->labelYscale = labelYscale;
  node->imageIndex = frame;
  node->interactable = true;
  return node;
}

// Edges count as inside, so two boxes that share an edge both contain a point on it; InsideShrunk
// exists for that case.
bool Inside(Vec2 p, double left, double top, double right, double bottom) {
  return p.x >= left && p.x <= right && p.y >= top && p.y <= bottom;
}

bool Inside(Vec2 p, const UiRect& box) { return Inside(p, box.left, box.top, box.right, box.bottom); }

// With `onSwitch` set this is true whatever the input method, so the pointer and gamepad parts of
// ItemGridStep can both run in one step.
bool PointerMode(const UiInput& input) {
  const InputMethod method = GameOptions().inputMethod;
  return method == InputMethod::KeyboardMouse || method == InputMethod::Touch || input.onSwitch;
}

// The item's icon and how fast it plays, when the registry knows it.
const ItemRecord* ItemOf(std::optional<Item> item) {
  if (!item || !UiContent()) return nullptr;
  return ItemGet(*UiContent(), static_cast<int>(*item));
}

// `by` is added, so a left or top edge takes +1 and a right or bottom edge takes -1 to move
// inward.
double Shrunk(double value, double by) { return value + by; }

struct SlotRect {
  double left, top, right, bottom;
};

// Slots touch without a gap. With a slot size of 20, a scale of 2 and the grid at x = 100, column
// 3 spans 220 to 260 and column 4 starts at 260.
SlotRect SlotArea(const uiNode& grid, int column, int row) {
  const double w = grid.itemSlotSize * grid.trueXscale;
  const double h = grid.itemSlotSize * grid.trueYscale;
  const double left = grid.trueX + column * w;
  const double top = grid.trueY + row * h;
  return {left, top, left + w, top + h};
}

// One pixel comes off every side, so neighbours never both claim the pointer: slots spanning 220
// to 260 and 260 to 300 accept 221 to 259 and 261 to 299.
bool InsideShrunk(Vec2 p, const SlotRect& r) {
  return Inside(p, Shrunk(r.left, 1), Shrunk(r.top, 1), Shrunk(r.right, -1), Shrunk(r.bottom, -1));
}

void BounceIfWanted(uiNode& node) {
  if (node.bounceOnHover) UINodeBounceAnim(node);
}

// The next usable column (or row) from `from` in the direction of `shift`, wrapping round.
int NextUsable(const uiNode& grid, int from, int shift, bool alongRow) {
  const int count = alongRow ? grid.gridWidth : grid.gridHeight;
  int at = from;
  for (int tries = 0; tries < count; ++tries) {
    at = static_cast<int>(Wrap(at + shift, 0, count));
    // Only the moving coordinate is tried; the other stays at slotHovered. In a grid 5 wide with 8
    // usable slots, stepping right from column 2 of row 1 tries slots 8 and 9, finds both unusable
    // and wraps to column 0.
    const bool usable =
        alongRow ? grid.SlotUsable(at, grid.slotHovered.y) : grid.SlotUsable(grid.slotHovered.x, at);
    if (usable) return at;
  }
  // No usable cell was found, so the caller simply stays where it was.
  return from;
}

// The order matters: hover is settled first by pointer or pad, then the drag timer reads the
// hovered slot, and the release comes last to decide between a choice and the end of a drag.
void ItemGridStep(uiNode& grid) {
  UiInput& input = TheUiInput();
  uiManager& menu = *grid.manager;
  const bool pointerMode = PointerMode(input);
  if (pointerMode) {
    const SlotRect first = SlotArea(grid, 0, 0);
    const SlotRect last = SlotArea(grid, grid.gridWidth - 1, grid.gridHeight - 1);
    // Spans the whole columns x rows block, unusable slots included. NameRules reads it later in
    // the same step to tell a press outside the grid.
    grid.gridFullArea = {first.left, first.top, last.right, last.bottom};
    for (int j = 0; j < grid.gridHeight; ++j) {
      for (int i = 0; i < grid.gridWidth; ++i) {
        if (!grid.SlotUsable(i, j)) continue;
        UiItemSlot& slot = grid.Slot(i, j);
        if (InsideShrunk(input.pointer, SlotArea(grid, i, j))) {
          slot.xscale = Approach(slot.xscale, 1.25, 0.1);
          slot.yscale = Approach(slot.yscale, 1.25, 0.1);
          if (grid.slotHovered != UiCell{i, j}) {
            // Stored before the event so that the handler sees the new slot, and so that a resting
            // pointer does not fire onHover again.
            grid.slotHovered = {i, j};
            UIFireManagerEvent(&menu, "onHover");
            if (grid.destroyed) return;
          }
          // The hover handler may have refilled the slots, so the slot is read afresh.
          if (grid.slotSelected != UiCell{i, j} && input.pointerReleased && grid.Slot(i, j).item) {
            grid.slotSelected = {i, j};
            UIFireManagerEvent(&menu, "onClick", &grid);
            if (grid.destroyed) return;
          }
        } else {
          slot.xscale = Approach(slot.xscale, 1, 0.1);
          slot.yscale = Approach(slot.yscale, 1, 0.1);
        }
        // Looked up again instead of reusing `slot`: a handler that reassigned the slots vector
        // would have left that reference dangling.
        UiItemSlot& animated = grid.Slot(i, j);
        const ItemRecord* record = ItemOf(animated.item);
        // Empty slots, unknown items and structures keep their frame as it is.
        if (record && !record->structure) {
          const SpriteInfo& icon = GetSprite(record->sprite);
          // Speeds are per second and a step counts as a sixtieth: a 15 fps icon gains 0.25 a step
          // and changes picture every fourth step.
          animated.frame += icon.framesPerSecond / 60;
          if (animated.frame >= icon.FrameCount()) animated.frame = 0;
        }
      }
    }
  }
  if (GameOptions().IsGamepad()) {
    // The searches need a real starting cell, and slot (0, 0) is usable because maxSlotCount is at
    // least 1 for grids made by UIAddItemGridNode.
    if (grid.slotHovered.None()) grid.slotHovered = {0, 0};
    if (grid.interactable && menu.inputCooldown == 0) {
      // Opposite directions held together cancel to 0.
      const int horizontal = int(input.right) - int(input.left);
      if (horizontal != 0) {
        grid.slotHovered.x = NextUsable(grid, grid.slotHovered.x, horizontal, true);
        // The cooldown also makes GamepadStep, which follows in the same node step, ignore this
        // press. The vertical test below does not look at it again, so a diagonal moves both ways
        // at once.
        menu.inputCooldown = 10;
        UIFireManagerEvent(&menu, "onHover");
        if (grid.destroyed) return;
      }
      const int vertical = int(input.down) - int(input.up);
      if (vertical != 0) {
        // slotHovered.x may just have changed, so the rows are searched in the new column.
        grid.slotHovered.y = NextUsable(grid, grid.slotHovered.y, vertical, false);
        menu.inputCooldown = 10;
        UIFireManagerEvent(&menu, "onHover");
        if (grid.destroyed) return;
      }
    }
  }
  bool down = pointerMode ? input.pointerHeld : input.interactHeld;
  bool released = pointerMode ? input.pointerReleased : input.interactReleased;
  // Here either source counts, so a confirm button works beside the pointer.
  if (grid.interactable && (TouchMode() || input.onSwitch)) {
    down = down || input.interactHeld;
    released = released || input.interactReleased;
  }
  const bool hovered = !grid.slotHovered.None();
  // Read after the hover events, since their handlers may have refilled the slots.
  const bool hoveredHasItem = hovered && grid.Slot(grid.slotHovered.x, grid.slotHovered.y).item.has_value();
  if (!grid.draggingSlot && down && hoveredHasItem) {
    grid.draggingTimer += 1;
    // The drag starts on the 25th step held over a filled slot; a release after 24 is still a
    // choice. The slot hovered at that moment becomes the held one.
    if (grid.draggingTimer >= 25) {
      grid.draggingSlot = true;
      grid.slotHeld = grid.slotHovered;
    }
  }
  if (grid.draggingSlot && grid.heldItemCount) {
    const UiItemSlot& held = grid.Slot(grid.slotHeld.x, grid.slotHeld.y);
    // The held slot may have been emptied, or its item used up, during the drag. Clearing the
    // timer makes a new drag wait the full 25 steps.
    if (!held.item || grid.heldItemCount(*held.item) == 0) {
      grid.draggingSlot = false;
      grid.draggingTimer = 0;
    }
  }
  if (!released) return;
  grid.draggingTimer = 0;
  if (hovered && !grid.draggingSlot) {
    bool chosen = hoveredHasItem;
    const bool touchLike =
        TouchMode() || (input.onSwitch && GameOptions().inputMethod == InputMethod::KeyboardMouse);
    // slotHovered is not cleared when the pointer leaves the slots, so without this test a finger
    // lifted elsewhere would choose the last slot it touched.
    if (chosen && touchLike)
      chosen = InsideShrunk(input.pointer, SlotArea(grid, grid.slotHovered.x, grid.slotHovered.y));
    if (chosen) {
      grid.slotSelected = grid.slotHovered;
      UIFireManagerEvent(&menu, "onClick", &grid);
    }
  } else {
    // Fired before the flag is cleared, so the handler can still read draggingSlot. The flag also
    // tells a real drag from a release with no slot hovered, which lands here too.
    UIFireManagerEvent(&menu, "onDragRelease", &grid);
    grid.draggingSlot = false;
  }
}

void TextboxStep(uiNode& box) {
  UiInput& input = TheUiInput();
  box.str += input.typed;
  // The typed text is shared input; clearing it keeps another text box from adding the same
  // characters.
  input.typed.clear();
  if (input.backspacePressed && !box.str.empty()) {
    // Cut a whole character, not the last byte of one.
    std::size_t cut = box.str.size() - 1;
    while (cut > 0 && (static_cast<unsigned char>(box.str[cut]) & 0xC0) == 0x80) --cut;
    // UTF-8 continuation bytes have the form 10xxxxxx. For "é", bytes C3 A9, the cut steps back
    // from A9 to C3 and both go.
    box.str.erase(cut);
  }
  // Enter wins when both keys were pressed in one step.
  if (input.enterPressed) {
    UIFireManagerEvent(box.manager, "pressEnter", &box);
  } else if (input.escapePressed) {
    UIFireManagerEvent(box.manager, "pressEscape", &box);
  }
  // At most 36 characters.
  std::size_t characters = 0;
  for (std::size_t i = 0; i < box.str.size(); ++i) {
    if ((static_cast<unsigned char>(box.str[i]) & 0xC0) == 0x80) continue;
    // Counting lead bytes and erasing from the 37th keeps the last character whole: 36 two-byte
    // letters leave 72 bytes.
    if (++characters > 36) {
      box.str.erase(i);
      break;
    }
  }
}

// Pointer input: a node is hovered first, then clicked; in touch mode a press clicks at once.
void PointerStep(uiNode& node) {
  const UiInput& input = TheUiInput();
  if (!Inside(input.pointer, node.bbox)) return;
  // A click needs the node to be selected already, so a press in the step that first hovers it is
  // not a click. Touch has no hover and skips this branch.
  if (!TouchMode() && node.manager->selectedNode != &node) {
    BounceIfWanted(node);
    UIFireManagerEvent(node.manager, "onHover", &node);
  } else if (input.pointerPressed) {
    BounceIfWanted(node);
    UIFireManagerEvent(node.manager, "onClick", &node);
  }
}

// Moves the selection along a list or grid of nodes; `along` steps one cell in the shift's direction.
uiNode* SearchNext(uiManager& menu, const std::vector<int>& cells, int from, int shift, int stride, int count,
                   int base) {
  int at = from;
  for (int tries = 0; tries < count; ++tries) {
    at = static_cast<int>(Wrap(at + shift, 0, count));
    // `base` and `stride` turn a position into a cell. In a grid 4 wide, row 1 is base 4 with
    // stride 1, and column 2 is base 2 with stride 4, so its row 1 is cell 6.
    uiNode* candidate = menu.FindNode(cells[base + at * stride]);
    // Ids whose node is gone, and nodes that take no input, are passed over.
    if (candidate && candidate->interactable && !candidate->destroyed) return candidate;
  }
  // Reached when there are no cells or none can be selected. The last try is the starting cell
  // itself, so a lone usable node finds itself.
  return nullptr;
}

void MoveTo(uiManager& menu, uiNode* target) {
  // With no target the cooldown stays untouched, so another direction can be tried in the next
  // step.
  if (!target) return;
  // Set before the event: the newly selected node may step later in this same pass, and the
  // cooldown keeps it from moving the selection on.
  menu.inputCooldown = 10;
  BounceIfWanted(*target);
  UIFireManagerEvent(&menu, "onHover", target);
}

// Returns false when the confirm ended the node's step.
bool GamepadStep(uiNode& node) {
  uiManager& menu = *node.manager;
  const UiInput& input = TheUiInput();
  // Only the selected node acts on the pad. True lets the caller go on to the name rules.
  if (!GameOptions().IsGamepad() || menu.selectedNode != &node || menu.inputCooldown != 0) return true;
  if (input.interactPressed) {
    menu.inputCooldown = 10;
    BounceIfWanted(node);
    UIFireManagerEvent(&menu, "onClick", &node);
    return false;
  }
  const int horizontal = int(input.right) - int(input.left);
  const int vertical = int(input.down) - int(input.up);
  if (UiButtonList* list = node.myButtonList) {
    // Direction 1 is a row, and other values are a column; the pad's other axis is ignored.
    const int shift = node.buttonListDirection == 1 ? horizontal : vertical;
    if (shift == 0) return true;
    int position = 0;
    for (int i = 0; i < static_cast<int>(list->nodes.size()); ++i)
      if (list->nodes[i] == node.Id()) position = i;
    MoveTo(menu, SearchNext(menu, list->nodes, position, shift, 1, static_cast<int>(list->nodes.size()), 0));
    return true;
  }
  if (UiButtonGrid* grid = node.myButtonGrid) {
    const int column = node.myButtonGridX;
    const int row = node.myButtonGridY;
    if (horizontal != 0)
      MoveTo(menu, SearchNext(menu, grid->nodes, column, horizontal, 1, grid->width, row * grid->width));
    // Both searches start from this node's own cell: right and down together from column 1, row 1
    // hover column 2, row 1 and then column 1, row 2.
    if (vertical != 0 && !node.destroyed)
      MoveTo(menu, SearchNext(menu, grid->nodes, row, vertical, grid->width, grid->height, column));
  }
  return true;
}

// The names are a contract with the menus: renaming one of these nodes silently turns its rule
// off. A press anywhere on the screen is looked at, and at most one event follows.
void NameRules(uiNode& node) {
  const UiInput& input = TheUiInput();
  if (!input.pointerPressed) return;
  const Vec2 p = input.pointer;
  const bool insideTrue =
      Inside(p, node.trueX, node.trueY, node.trueX + node.trueWidth, node.trueY + node.trueHeight);
  const char* event = nullptr;
  // A press outside the backplate, the industry panel, or anywhere on the mode screen closes them.
  if ((node.name == "saveBackplate" && !insideTrue) || node.name == "uiModeSelectCanvas" ||
      (node.name == "industryButton" && !Inside(p, node.trueX, 0, GuiWidth(), GuiHeight()))) {
    event = "onClose";
  } else if (node.name == "hardModeButton" && !node.interactable) {
    // Twice the origin gives the full size of a sprite with a centred origin: origin 30 at scale 2
    // is 120 wide. The absolute value keeps the box valid when the scale is negative.
    const SpriteInfo& info = GetSprite(node.sprite);
    if (Inside(p, node.trueX, node.trueY, node.trueX + 2 * info.originX * std::abs(node.trueXscale),
               node.trueY + 2 * info.originY * std::abs(node.trueYscale)))
      event = "onDardModeButtonTouch";
  } else if (node.name == "uiInventoryItemGrid" && !Inside(p, node.gridFullArea)) {
    event = "onOutOfItemGrid";
  } else if (node.name == "uiInventoryItemMenu" && !insideTrue) {
    event = "onOutOfItemMenu";
  }
  if (event) UIFireManagerEvent(node.manager, event, &node);
}

}  // namespace

uiNode* UIAddRectNode(uiManager& menu, const UiPlace& place, double width, double height, Color color,
                      bool rounded) {
  uiNode* node = AddSized(menu, place, UiNodeType::Rect, width, height);
  node->color = color;
  node->rounded = rounded;
  return node;
}

uiNode* UIAddBoxNode(uiManager& menu, const UiPlace& place, double frame, double width, double height) {
  uiNode* node = AddSized(menu, place, UiNodeType::Box, width, height);
  node->imageIndex = frame;
  node->sprite = sprTextBox;
  return node;
}

uiNode* UIAddTextNode(uiManager& menu, const UiPlace& place, std::string text, std::optional<double> maxWidth,
                      double lineHeight, bool textScaled) {
  uiNode* node = UiAddNode(menu, place, UiNodeType::Text);
  node->str = std::move(text);
  node->maxWidth = maxWidth;
  node->lineHeight = lineHeight;
  node->textScaled = textScaled;
  // Must come last, as measuring reads the text, wrap width, line height and textScaled set above.
  // The parent needs its own width by now too.
  UINodeTextCalculateSize(*node);
  return node;
}

uiNode* UIAddButtonNode(uiManager& menu, const UiPlace& place, double width, double height, std::string label,
                        double labelXscale, double labelYscale, double frame) {
  uiNode* node = AddLabelled(menu, place, UiNodeType::Button, width, height, std::move(label), labelXscale,
                             labelYscale, frame);
  node->sprite = sprTextBox;
  return node;
}

uiNode* UIAddSpriteNode(uiManager& menu, const UiPlace& place, SpriteId sprite, double frame,
                        bool interactable) {
  uiNode* node = UiAddNode(menu, place, UiNodeType::Sprite);
  node->sprite = sprite;
  node->imageIndex = frame;
  node->interactable = interactable;
  node->width = GetSprite(sprite).width;
  node->height = GetSprite(sprite).height;
  return node;
}

uiNode* UIAddItemGridNode(uiManager& menu, const UiPlace& place, int columns, int rows, double slotCount,
                          std::optional<SpriteId> slotSprite, std::optional<double> slotSize) {
  uiNode* node = UiAddNode(menu, place, UiNodeType::ItemGrid);
  // At least one cell keeps Slot(0, 0) valid for callers that pass zero or less.
  node->gridWidth = std::max(columns, 1);
  node->gridHeight = std::max(rows, 1);
  // A grid always offers at least its first slot, so that the gamepad search has somewhere to stop.
  node->maxSlotCount = std::max(slotCount, 1.0);
  node->itemSlotSprite = slotSprite.value_or(sprInventorySlot);
  // The default size comes from the standard slot sprite even when another sprite is given, so a
  // sprite of a different size needs its own slotSize.
  node->itemSlotSize = slotSize.value_or(GetSprite(sprInventorySlot).width);
  // Widened before multiplying, so the product is not computed in int.
  node->slots.assign(static_cast<std::size_t>(node->gridWidth) * static_cast<std::size_t>(node->gridHeight),
                     UiItemSlot{});
  node->width = node->startWidth = node->gridWidth * node->itemSlotSize;
  node->height = node->startHeight = node->gridHeight * node->itemSlotSize;
  // Read once at creation. ItemGridStep handles the pointer whatever this flag says; the flag
  // opens pad movement and the general pointer and pad steps.
  node->interactable = GameOptions().IsGamepad();
  return node;
}

uiNode* UIAddTextboxNode(uiManager& menu, const UiPlace& place, double width, double height, std::string text,
                         double labelXscale, double labelYscale, double frame) {
  return AddLabelled(menu, place, UiNodeType::TextBox, width, height, std::move(text), labelXscale,
                     labelYscale, frame);
}

uiNode* UIAddCheckboxNode(uiManager& menu, const UiPlace& place, std::string label, double labelXscale,
                          double labelYscale) {
  uiNode* node = UiAddNode(menu, place, UiNodeType::Checkbox);
  node->str = std::move(label);
  node->labelXscale = labelXscale;
  node->labelYscale = labelYscale;
  node->interactable = true;
  node->sprite = sprCheckbox;
  node->bounceOnHover = false;
  // A tick box takes its size from its label, so the label must be set first.
  UINodeTextCalculateSize(*node);
  return node;
}

bool UINodeCheckDisabled(const uiNode& node) {
  for (const uiNode* at = &node; at; at = at->parent)
    if (!at->enabled) return true;
  return false;
}

void UINodeTextCalculateSize(uiNode& node) {
  const uiNode* parent = node.parent;
  // Dividing by the node's scale gives the wrap in unscaled text units: a parent 200 wide at scale
  // 1 and a text at scale 2 wrap at 90. A zero scale skips the division, and 10000 is wide enough
  // to mean no wrapping.
  double wrap = parent && node.xscale != 0 ? parent->width * parent->startXscale * 0.9 / node.xscale : 10000;
  if (node.maxWidth) wrap = *node.maxWidth;
  // Comes after maxWidth so that a node that may not break ignores it.
  if (!node.canLineBreak) wrap = 10000;
  // The font is global drawing state that measuring has to change, so the caller's font is put
  // back afterwards.
  const FontId saved = GetFont();
  SetFont(node.forceWestern ? Fonts().fontUI : GetMainFont());
  const double measuredW = TextWidth(node.str, node.lineHeight, wrap);
  const double measuredH = TextHeight(node.str, node.lineHeight, wrap);
  SetFont(saved);
  node.width = measuredW;
  node.height = measuredH;
  // Without shrinking, or without a parent size to fit, the plain measurement stands and the text
  // scales keep their earlier values.
  if (!node.textScaled || !parent || parent->width == 0 || parent->height == 0) return;
  double step = 1;
  if (measuredW > parent->width) {
    double s = 1;
    while (measuredW * s > parent->width && s > 0.01) s -= 0.01;
    // A text 110 wide in a parent of 100 stops at s = 0.90, which gives a width of 99; the height
    // and the text scales then use 0.89. The floor near 0.01 ends the loop for extreme lengths.
    node.width = measuredW * s;
    // One step below the scale that fitted, as the labels have always been drawn.
    step = s - 0.01;
  }
  node.height = measuredH * step;
  node.textScaleX = node.textScaleY = step;
}

void UINodeTextSetString(uiNode& node, std::string text) {
  node.str = std::move(text);
  // Assigning str directly would leave the old bake and, for a text node, the old size in place.
  node.init = true;
  if (node.type == UiNodeType::Text) UINodeTextCalculateSize(node);
}

// The size follows the new sprite, while imageIndex, startWidth and startHeight keep their values.
void UINodeSpriteSetSprite(uiNode& node, SpriteId sprite) {
  node.sprite = sprite;
  node.width = GetSprite(sprite).width;
  node.height = GetSprite(sprite).height;
  node.init = true;
}

void UINodeSetColor(uiNode& node, Color color) {
  node.color = color;
  node.init = true;
}

void UiNodeStep(uiNode& node) {
  // trueAlpha is the laid-out value, so a node faded out completely neither animates nor reacts.
  if (node.trueAlpha <= 0 || node.destroyed || UINodeCheckDisabled(node)) return;
  if (node.imageInc != 0) {
    const SpriteInfo& info = GetSprite(node.sprite);
    // At -1 a 30 fps sprite advances 0.5 frames a step; other values are added as they are.
    node.imageIndex += node.imageInc == -1 ? info.framesPerSecond / 60 : node.imageInc;
    if (node.imageIndex >= info.FrameCount()) node.imageIndex = 0;
  }
  if (node.flash > 0) node.flash -= 1;
  if (node.type == UiNodeType::ItemGrid) ItemGridStep(node);
  // The object outlives the step in which it is destroyed, so the flag can still be read here.
  if (node.destroyed) return;
  if (node.type == UiNodeType::TextBox) TextboxStep(node);
  if (node.destroyed) return;
  const UiInput& input = TheUiInput();
  // Works without `interactable`. The callback is tested because calling an empty std::function
  // throws.
  if (node.debugFileCopy && node.debugFileCopyState == 1 && input.pointerPressed &&
      Inside(input.pointer, node.bbox) && node.debugFileCopyId >= 0 && node.copyFileToClipboard)
    node.copyFileToClipboard(node.debugFileCopyId);
  if (node.interactable) {
    // Under touch or `onSwitch` a grid is left out because ItemGridStep has already handled its
    // slots.
    const bool pointerTakes = GameOptions().inputMethod == InputMethod::KeyboardMouse ||
                              ((TouchMode() || input.onSwitch) && node.type != UiNodeType::ItemGrid);
    if (pointerTakes && !node.pointerShaded) PointerStep(node);
    if (node.destroyed) return;
    if (!GamepadStep(node) || node.destroyed) return;
  }
  // Stands outside the interactable block because backplates and a disabled button need these
  // rules too.
  NameRules(node);
}

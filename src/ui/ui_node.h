#pragma once

#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "content/item_ids.h"
#include "core/easing.h"
#include "engine/base/asset_ids.h"
#include "engine/base/color.h"
#include "engine/graphics/draw.h"

class uiManager;

// One piece of a menu: a rectangle, a box, a text, a button, a sprite, an item grid, a text box or a
// tick box. A menu builds a tree of them in its creation code; each node is placed against its parent
// (or the GUI for a root node), takes pointer, touch and gamepad input in its menu's step, and tells
// the menu what happened through named events. Nodes are plain objects that their menu owns: a node
// pointer stays good until the step after the node is destroyed.

enum class UiNodeType { Rect, Box, Text, Button, Sprite, ItemGrid, TextBox, Checkbox };

// Anchoring to the parent on one axis: the left or top edge, the centre, the right or bottom edge.
enum class UiJustify { Start, Center, End };

// The node fields that eases reach by name.
enum class UiVar { Alpha, Xscale, Yscale, HorzOffset, VertOffset, Width, Height, Color };

// One cell of an item grid. The owning menu fills in item, count, colour and alpha; the grid animates the
// scales (growing under the pointer) and the icon's frame.
struct UiItemSlot {
  std::optional<Item> item;
  double count = 0;
  double xscale = 1;
  double yscale = 1;
  Color color = colors::kWhite;
  double alpha = 1;
  // Starts far along, so a fresh slot shows some frame of its icon until the animation resets it.
  double frame = 100;
};

// A column and row of an item grid; (-1, -1) is no slot.
struct UiCell {
  int x = -1;
  int y = -1;
  bool None() const { return x < 0 || y < 0; }
  friend bool operator==(UiCell, UiCell) = default;
};

// A running ease: `var` goes from `start` to `target` over `duration` frames along `curve`, and
// `completion` is fired at the menu when it arrives.
struct UiEase {
  UiVar var = UiVar::Alpha;
  Ease curve = Ease::QuadInOut;
  double start = 0;
  double target = 0;
  double frame = 0;
  double duration = 1;
  std::optional<std::string> completion;
};

// A screen rectangle in GUI pixels, edges included.
struct UiRect {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
};

struct UiButtonList;
struct UiButtonGrid;

class uiNode {
 public:
  std::string name;
  UiNodeType type = UiNodeType::Box;
  // Children, in creation order.
  std::vector<uiNode*> nodes;
  // Null for a root node, whose parent is the menu itself.
  uiNode* parent = nullptr;
  uiManager* manager = nullptr;
  bool isRootElement = false;
  // Parents draw before their children: children are given lower depths.
  double depth = 0;

  UiJustify horzJustify = UiJustify::Start;
  UiJustify vertJustify = UiJustify::Start;
  // In the parent's unscaled units; a root node's grow with its own scale.
  double horzOffset = 0;
  double vertOffset = 0;
  double width = 0;
  double height = 0;
  double xscale = 1;
  double yscale = 1;
  double alpha = 1;
  Color color = colors::kWhite;
  // False hides the node and its whole subtree and stops their input.
  bool enabled = true;
  bool interactable = false;
  // Set by its menu while something drawn over the node stands under the pointer: the pointer neither
  // hovers nor clicks it then (a pad still reaches it).
  bool pointerShaded = false;
  // A layout frame only: laid out, never drawn, and its colour does not reach its children.
  bool isPositional = false;
  bool bounceOnHover = true;
  std::optional<SoundId> hoverSound;
  std::optional<SoundId> clickSound;
  bool destroyed = false;

  // The text of a text node, the label of a button, tick box or text box.
  std::string str;
  double lineHeight = 24;
  // The wrap width; none derives it from the parent's width.
  std::optional<double> maxWidth;
  bool canLineBreak = true;
  // The interface's sprite font instead of the main font.
  bool forceWestern = false;
  double labelXscale = 1;
  double labelYscale = 1;
  double textScaleX = 1;
  double textScaleY = 1;
  // Shrinks the text until it fits the parent's width.
  bool textScaled = false;
  // Off for words written straight onto a light sheet: the text is baked without its dark outline and
  // takes the node's colour alone.
  bool outlined = true;
  bool rounded = false;
  SpriteId sprite;
  double imageIndex = 0;
  // Frames a step; -1 plays the sprite at its own speed.
  double imageInc = 0;
  // Steps of white flash left on a sprite node.
  double flash = 0;
  // A sprite node's hit box from the sprite's collision box instead of its frame.
  bool useMask = false;
  // The drawing angle of the label, which a menu may turn.
  double angle = 0;

  // Item grids.
  double maxSlotCount = std::numeric_limits<double>::infinity();
  int gridWidth = 0;
  int gridHeight = 0;
  // Row by row: slot (i, j) is slots[j * gridWidth + i].
  std::vector<UiItemSlot> slots;
  SpriteId itemSlotSprite;
  double itemSlotSize = 0;
  UiCell slotHovered;
  UiCell slotSelected;
  UiCell slotHeld;
  bool draggingSlot = false;
  double draggingTimer = 0;
  double selectionImageIndex = 0;
  UiRect gridFullArea;
  // How many of an item the player holds outside the vaults; a drag ends when its item runs out.
  // The inventory menu sets it; without it a drag never ends that way.
  std::function<double(Item)> heldItemCount;

  // The save-copy mark of the save list: a press copies save `debugFileCopyId` to the clipboard.
  bool debugFileCopy = false;
  int debugFileCopyState = -1;
  int debugFileCopyId = -1;
  std::function<void(int)> copyFileToClipboard;

  // What the menu set at creation, for layouts that restore themselves.
  double startWidth = 0;
  double startHeight = 0;
  double startXscale = 1;
  double startYscale = 1;
  double startHorzOffset = 0;
  double startVertOffset = 0;
  double startAlpha = 1;
  // Children follow this node's animated scale and alpha in proportion to these.
  double baseXscale = 1;
  double baseYscale = 1;
  double baseAlpha = 1;

  std::vector<UiEase> eases;
  // The hover bounce: 100 at rest, 0 when it starts.
  double anim = 100;
  double cursorAnim = 0;
  std::optional<SurfaceId> mySurf;
  // A text bake is due.
  bool init = true;

  // Gamepad navigation. A node is in at most one list and one grid; the list wins.
  UiButtonList* myButtonList = nullptr;
  int buttonListDirection = 1;
  UiButtonGrid* myButtonGrid = nullptr;
  int myButtonGridX = 0;
  int myButtonGridY = 0;

  // Screen values of this frame's layout; menus read them.
  double trueX = 0;
  double trueY = 0;
  double trueWidth = 0;
  double trueHeight = 0;
  double trueXscale = 1;
  double trueYscale = 1;
  double trueAlpha = 1;
  Color trueColor = colors::kWhite;
  double trueHorzOffset = 0;
  double trueVertOffset = 0;
  // The hit box that input is tested against, inclusive.
  UiRect bbox;

  int Id() const { return id_; }
  UiItemSlot& Slot(int column, int row) { return slots[row * gridWidth + column]; }
  bool SlotUsable(int column, int row) const { return row * gridWidth + column < maxSlotCount; }

 private:
  friend class uiManager;
  friend uiNode* UiAddNode(uiManager& menu, const struct UiPlace& place, UiNodeType type);
  int id_ = 0;
};

// A row or column of nodes that the gamepad steps through.
struct UiButtonList {
  std::vector<int> nodes;
};
// A width x height block of nodes, row by row.
struct UiButtonGrid {
  int width = 0;
  int height = 0;
  std::vector<int> nodes;
};

// --- Building a tree. Each takes the ten common arguments first: parent (null for a root node of
// `menu`), name, depth offset, justifications, offsets, alpha and scales. ---------------------------

struct UiPlace {
  uiNode* parent = nullptr;
  std::string name;
  double depthOffset = 0;
  UiJustify horzJustify = UiJustify::Start;
  UiJustify vertJustify = UiJustify::Start;
  double horzOffset = 0;
  double vertOffset = 0;
  double alpha = 1;
  double xscale = 1;
  double yscale = 1;
};

uiNode* UIAddRectNode(uiManager& menu, const UiPlace& place, double width, double height, Color color,
                      bool rounded = false);
// `frame` picks the box style of sprTextBox.
uiNode* UIAddBoxNode(uiManager& menu, const UiPlace& place, double frame, double width, double height);
// Measured at once; `maxWidth` none wraps at nine tenths of the parent's width.
uiNode* UIAddTextNode(uiManager& menu, const UiPlace& place, std::string text, std::optional<double> maxWidth,
                      double lineHeight, bool textScaled = false);
uiNode* UIAddButtonNode(uiManager& menu, const UiPlace& place, double width, double height, std::string label,
                        double labelXscale, double labelYscale, double frame);
// Sized to the sprite's frame.
uiNode* UIAddSpriteNode(uiManager& menu, const UiPlace& place, SpriteId sprite, double frame,
                        bool interactable);
// `slotCount` of the columns x rows slots are usable. Interactable only with a gamepad.
uiNode* UIAddItemGridNode(uiManager& menu, const UiPlace& place, int columns, int rows, double slotCount,
                          std::optional<SpriteId> slotSprite = std::nullopt,
                          std::optional<double> slotSize = std::nullopt);
uiNode* UIAddTextboxNode(uiManager& menu, const UiPlace& place, double width, double height, std::string text,
                         double labelXscale, double labelYscale, double frame);
// The menu keeps the state, flips it on "onClick" and shows it through imageIndex 0 or 1.
uiNode* UIAddCheckboxNode(uiManager& menu, const UiPlace& place, std::string label, double labelXscale,
                          double labelYscale);

// True when the node or any node above it is switched off; layout and eases still run under it.
bool UINodeCheckDisabled(const uiNode& node);

// --- Text and looks. Changing scale, offsets or alpha never re-bakes; these do. -----------------------

// Measures the text into width and height, shrinking it to fit when textScaled.
void UINodeTextCalculateSize(uiNode& node);
// A text node is measured again; buttons and tick boxes keep their size.
void UINodeTextSetString(uiNode& node, std::string text);
void UINodeSpriteSetSprite(uiNode& node, SpriteId sprite);
void UINodeSetColor(uiNode& node, Color color);

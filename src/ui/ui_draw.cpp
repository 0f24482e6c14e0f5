/*
 * Places UI nodes on the GUI layer, bakes their labels into surfaces and draws them. UiNodeLayout
 * turns a node's own scale, offset and alpha into the `true` values and `bbox`, carrying over how
 * far the parent has moved from its base values. UiNodeBake renders a label only while `init` is
 * set, at twice its size, and UiNodeDraw shows that surface at half scale. Text boxes and item
 * counts skip the surface and are drawn as text on each draw. Font, alignment, colour and alpha
 * are shared drawing state, so a change made for one node can reach the next.
 */
#include <cmath>

#include "assets/art/ui.h"
#include "content/item.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/clock.h"
#include "ui/box_draw.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"
#include "ui/ui_input.h"
#include "ui/ui_manager.h"

// Layout, text baking and drawing of the nodes. Each node is laid out against its parent's values of
// the same frame, which are fresh because parents come first.

namespace {

constexpr Color kDisabledGrey = Color::FromNumber(11250603);
constexpr Color kToggleBlue{21, 44, 84};

// The widest a row may be before the node's own scale is applied, which is why that scale is
// divided out. A parent 400 wide with start scale 1 and a node scale of 2 give 400 * 0.9 / 2 =
// 180. The parent's start scale is used, not its true scale, which changes during the bounce.
// 10000 stands for no wrapping.
double WrapWidth(const uiNode& node) {
  if (!node.canLineBreak) return 10000;
  if (node.maxWidth) return *node.maxWidth;
  const uiNode* parent = node.parent;
  return parent && node.xscale != 0 ? parent->width * parent->startXscale * 0.9 / node.xscale : 10000;
}

// Both the measuring in UiNodeBake and the drawing in TextSurfaceBake take their font from here,
// so the sizes agree.
FontId NodeFont(const uiNode& node) { return node.forceWestern ? Fonts().fontUI : GetMainFont(); }

// Compares with the localized texts, so a node gets its style from what it says, not from its name
// or type.
bool IsTextOf(const std::string& text, std::initializer_list<const char*> keys) {
  for (const char* key : keys)
    if (text == Localize(key)) return true;
  return false;
}

// Draws the node's text at (x, y) in the style its text asks for, at `factor` times the text scales.
void TextSurfaceBake(const uiNode& node, double x, double y, double wrap, double factor) {
  SetFont(NodeFont(node));
  const double sx = node.textScaleX * factor;
  const double sy = node.textScaleY * factor;
  const std::string& text = node.str;
  if (text == "???????") {
    // Of the styles here only this one uses the node's own colour; the others fix theirs. A baked
    // label is tinted again by `trueColor` when its surface is drawn.
    SetColor(node.color);
    DrawTextExtTransformed(x, y, text, node.lineHeight, wrap, sx, sy, 0);
  } else if (IsTextOf(text, {"uiMutiCreateRoomTitle", "uiMutiCreateRoom", "uiMutiJoinRoom",
                             "uiMutiJoinRoomTitle", "uiMutiCRBuilding", "uiMutiCRBuyIsland",
                             "uiMutiCRUseStorehouse", "uiMutiJRInputRoomID", "uiCustomEidtBtnBack",
                             "uiMutiJRPasteRoomID", "uiPlayStart", "uiSelectSaveNew"})) {
    DrawTextOutlineColor(x, y, text, sx, sy, colors::kBlack, colors::kWhite);
  } else if (IsTextOf(text, {"uiMutiCRBuildingEnable", "uiMutiCRBuyIslandEnable",
                             "uiMutiCRUseStorehouseEnable", "uiMutiCRBuildingDisenable",
                             "uiMutiCRBuyIslandDisenable", "uiMutiCRUseStorehouseDisenable"})) {
    SetColor(kToggleBlue);
    SetAlpha(1);
    DrawTextTransformed(x, y, text, sx, sy, 0);
  } else if (!node.outlined) {
    SetColor(colors::kWhite);
    SetAlpha(1);
    DrawTextExtTransformed(x, y, text, node.lineHeight, wrap, sx, sy, 0);
  } else {
    DrawTextOutlineExt(x, y, text, colors::kWhite, 1, node.lineHeight, wrap, sx, sy, 0);
  }
  SetColor(colors::kWhite);
}

HAlign ToHAlign(UiJustify justify) {
  return justify == UiJustify::Start    ? HAlign::Left
         : justify == UiJustify::Center ? HAlign::Center
                                        : HAlign::Right;
}
VAlign ToVAlign(UiJustify justify) {
  return justify == UiJustify::Start    ? VAlign::Top
         : justify == UiJustify::Center ? VAlign::Middle
                                        : VAlign::Bottom;
}
// The distance from the start of a length to its alignment point: for a size of 200 it is 0, 100
// or 200. Layout uses it for both the parent and the node, and baking uses it to anchor the text.
double Along(UiJustify justify, double size) {
  return justify == UiJustify::Start ? 0 : justify == UiJustify::Center ? size / 2 : size;
}

void LabelDraw(uiNode& node) {
  if (node.str.empty()) return;
  if (!node.mySurf || !SurfaceExists(*node.mySurf)) {
    // The platform let the surface go; bake it again next frame.
    node.init = true;
    return;
  }
  const double W = SurfaceWidth(*node.mySurf);
  const double H = SurfaceHeight(*node.mySurf);
  // Text that may wrap keeps these values: its surface is about twice the node's size, so at half
  // scale it covers the node's box.
  double sx = node.trueXscale;
  double sy = node.trueYscale;
  double x = node.trueX;
  double y = node.trueY;
  if (node.type == UiNodeType::Button) {
    sx = node.trueXscale * node.labelXscale;
    sy = node.trueYscale * node.labelYscale;
    // Both scales shrink by the same tenth, which keeps the letters in proportion. With a surface
    // 500 wide, scale 1, label scale 1 and a button 400 wide, the limit is 360, and four rounds
    // bring 500 down to about 328. The check on `sx` ends the loop for a button with no size.
    while ((W * sx > 0.9 * node.trueWidth * node.labelXscale ||
            H * sy > 0.9 * node.trueHeight * node.labelYscale) &&
           std::abs(sx) > 1e-4) {
      sx *= 0.9;
      sy *= 0.9;
    }
    // The label is drawn W * sx / 2 wide, so a quarter of W * sx is half its drawn width and
    // centres it.
    x = node.trueX + node.trueWidth / 2 - W * sx / 4;
    y = node.trueY + node.trueHeight / 2 - H * sy / 4;
  } else if (node.type == UiNodeType::Text && !node.canLineBreak) {
    sx = node.trueXscale * node.labelXscale;
    sy = node.trueYscale * node.labelYscale;
    while (W * sx > 0.9 * node.trueWidth && std::abs(sx) > 1e-4) {
      sx *= 0.9;
      sy *= 0.9;
    }
    x = node.trueX + node.trueWidth / 2 - W * sx / 2;
    y = node.trueY + node.trueHeight / 2 - H * sy / 2;
  } else if (node.type == UiNodeType::Checkbox) {
    sx = node.trueXscale * node.labelXscale;
    sy = node.trueYscale * node.labelYscale;
    // Centred by the size it is drawn at (half the surface), so a long label never runs back over the box.
    x = node.trueX + node.trueWidth / 2 - W * sx / 4 + 40;
    y = node.trueY + node.trueHeight / 2 - H * sy / 4 + 5;
  }
  // Halving the scales undoes the double size at which the text was baked.
  DrawSurfaceExt(*node.mySurf, x, y, sx / 2, sy / 2, node.angle, node.trueColor, node.trueAlpha);
}

void SpriteDraw(const uiNode& node, SpriteId sprite) {
  const SpriteInfo& info = GetSprite(sprite);
  // `trueX` and `trueY` are the box's top-left corner, while sprites are placed by their origin.
  // With an origin of 16, a scale of 2 and a corner at 100, the sprite is placed at 132 and starts
  // at 100. The absolute scale keeps a mirrored sprite with a centred origin in the same box.
  DrawSpriteExt(sprite, node.imageIndex, node.trueX + info.originX * std::abs(node.trueXscale),
                node.trueY + info.originY * std::abs(node.trueYscale), node.trueXscale, node.trueYscale, 0,
                node.trueColor, node.trueAlpha);
}

// Draws the slots with their items first, then the selection marker, then the dragged icon, so
// that each lies over what came before.
void ItemGridDraw(uiNode& grid) {
  const double sw = grid.itemSlotSize * grid.trueXscale;
  const double sh = grid.itemSlotSize * grid.trueYscale;
  auto centre = [&](UiCell cell) {
    return Vec2{grid.trueX + cell.x * sw + sw / 2, grid.trueY + cell.y * sh + sh / 2};
  };
  const bool inventory = grid.name == "uiInventoryItemGrid";
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  for (int j = 0; j < grid.gridHeight; ++j) {
    for (int i = 0; i < grid.gridWidth; ++i) {
      if (!grid.SlotUsable(i, j)) continue;
      const UiItemSlot& slot = grid.Slot(i, j);
      const double sx = slot.xscale * grid.trueXscale;
      const double sy = slot.yscale * grid.trueYscale;
      const Vec2 c = centre({i, j});
      const double alpha = slot.alpha * grid.trueAlpha;
      DrawSpriteExt(grid.itemSlotSprite, 0, c.x, c.y, sx, sy, 0, slot.color, alpha);
      if (!slot.item) continue;
      // Without content or a matching record the icon is left out, but the count below is still
      // drawn.
      if (const ItemRecord* record =
              UiContent() ? ItemGet(*UiContent(), static_cast<int>(*slot.item)) : nullptr) {
        // The shadow is the same icon in flat black, two pixels down and right. The flat colour
        // must be taken off before the icon itself is drawn, or that would come out black too.
        SetFlatColor(colors::kBlack);
        DrawSpriteExt(record->sprite, slot.frame, c.x + 2, c.y + 2, sx, sy, 0, colors::kBlack, alpha / 3);
        SetFlatColor(std::nullopt);
        DrawSpriteExt(record->sprite, slot.frame, c.x, c.y, sx, sy, 0, slot.color, alpha);
      }
      const std::string count = NumDisplay(slot.count);
      SetAlpha(grid.trueAlpha);
      const bool western = IsFontWestern();
      if (western) {
        SetFont(inventory ? Fonts().font : GetMainFontLarge());
      } else {
        SetFont(inventory ? Fonts().font : GetMainFont());
      }
      // The ring needs a whole pixel of radius to show, so the outlined count is drawn near its own size.
      const double base = western ? 0.25 : (inventory ? 0.9 / 3 : 0.75);
      // The count sits in the slot's lower right, where it leaves the icon free, moved left by a third of
      // its width as drawn; a long count is drawn smaller rather than past the slot's edge.
      const double unscaled = TextWidth(count) * base * sx;
      const double room = sw / 2 - std::abs(sw) / 16;
      // The count is centred at a third of the slot less a third of its width, so its right edge
      // lies at sw / 3 + width / 6. For a slot 48 wide the edge may reach 21, which leaves 5 for
      // width / 6. A count 40 wide needs 6.67, so `fit` is 0.75, the width becomes 30 and the edge
      // lands on 21.
      const double fit = unscaled > 0 ? std::min(1.0, (room - sw / 3) / (unscaled / 6)) : 1;
      const double width = unscaled * std::max(fit, 0.0);
      const double countX = c.x + sw / 3 - width / 3;
      const double countY = c.y + sh / 4;
      const double scale = base * std::max(fit, 0.0);
      if (western) {
        DrawTextTransformed(countX, countY, count, scale * sx, scale * sy, 0);
      } else {
        DrawTextOutline(countX, countY, count, colors::kWhite, 1, scale * sx, scale * sy, 0);
      }
      if (inventory) SetFont(GetMainFont());
      SetAlpha(1);
    }
  }
  const SpriteInfo& marker = GetSprite(sprInventorySlotSelection);
  // The marker shows and animates only while some slot is hovered, yet it stands on the selected
  // slot when there is one.
  if (!grid.slotHovered.None()) {
    grid.selectionImageIndex += 0.5;
    if (grid.selectionImageIndex > marker.FrameCount()) grid.selectionImageIndex = 0;
    const Vec2 c = centre(grid.slotSelected.None() ? grid.slotHovered : grid.slotSelected);
    DrawSpriteExt(sprInventorySlotSelection, grid.selectionImageIndex, c.x, c.y, grid.trueXscale / 3,
                  grid.trueYscale / 3, 0, colors::kWhite, grid.trueAlpha);
  }
  if (grid.draggingSlot && !grid.slotHeld.None()) {
    const UiItemSlot& held = grid.Slot(grid.slotHeld.x, grid.slotHeld.y);
    const ItemRecord* record =
        UiContent() && held.item ? ItemGet(*UiContent(), static_cast<int>(*held.item)) : nullptr;
    if (record) {
      double sx = held.xscale * grid.trueXscale;
      double sy = held.yscale * grid.trueYscale;
      Vec2 at = TheUiInput().pointer;
      if (GameOptions().IsGamepad()) {
        sx *= 1.4;
        sy *= 1.4;
        // A pad has no pointer to follow, so the icon sits over the hovered slot, or over the
        // first cell when none is hovered.
        at = centre(grid.slotHovered.None() ? UiCell{0, 0} : grid.slotHovered);
      }
      DrawSpriteExt(record->sprite, 0, at.x, at.y, sx, sy, 0, held.color, 0.75 * grid.trueAlpha);
    }
  }
}

}  // namespace

void UiNodeLayout(uiNode& node) {
  // A false result ends the layout here, before any of the values below are written.
  if (!UiAdvanceEases(node)) return;
  const uiNode* parent = node.parent;
  const bool root = parent == nullptr;
  if (root) {
    node.trueXscale = node.xscale;
    node.trueYscale = node.yscale;
  } else {
    // The child follows the parent's change from its base scale, not the scale itself: a parent
    // with base 2 and true scale 3 turns a child scale of 1 into 1.5. A base of 0 would divide by
    // zero, so the child then keeps its own scale.
    node.trueXscale =
        parent->baseXscale != 0 ? node.xscale * parent->trueXscale / parent->baseXscale : node.xscale;
    node.trueYscale =
        parent->baseYscale != 0 ? node.yscale * parent->trueYscale / parent->baseYscale : node.yscale;
  }
  if (node.anim < 100) node.anim += 1;
  // The bounce is multiplied into the true scale, so children pick it up through the parent's
  // ratio on top of their own. Setting `anim` back to 0 plays it again.
  const double bounce = EaseBetweenValues(0.9, 1, node.anim, 60, Ease::ElasticOut);
  node.trueXscale *= bounce;
  node.trueYscale *= bounce;
  node.cursorAnim = Wave(1, 4, 1, 0, Clock().Milliseconds() / 1000);
  node.trueWidth = node.width * std::abs(node.trueXscale);
  node.trueHeight = node.height * std::abs(node.trueYscale);
  if (root) {
    node.trueAlpha = node.alpha;
  } else {
    // A parent faded from a base of 0.8 to 0.4 halves the child's alpha. With a base of 0 there is
    // no ratio, so the parent's true alpha is used directly.
    node.trueAlpha = parent->baseAlpha != 0 ? node.alpha * parent->trueAlpha / parent->baseAlpha
                                            : node.alpha * parent->trueAlpha;
  }
  node.trueColor = node.color;
  // Only a white child takes the parent's tint; one with a colour of its own keeps it. Since the
  // tint is read from `trueColor`, it can pass down through several levels.
  if (!root && !parent->isRootElement && !parent->isPositional && node.color == colors::kWhite &&
      parent->trueColor != colors::kWhite)
    node.trueColor = parent->trueColor;
  if (root) {
    node.trueHorzOffset = node.horzOffset * std::abs(node.trueXscale);
    node.trueVertOffset = node.vertOffset * std::abs(node.trueYscale);
  } else {
    // A child's offset scales with the parent's change, not with the child's own scale, so it
    // keeps its relative place as the parent grows. A root has no parent and uses its own scale
    // above.
    const double fx =
        parent->baseXscale != 0 ? std::abs(parent->trueXscale) / std::abs(parent->baseXscale) : 1;
    const double fy =
        parent->baseYscale != 0 ? std::abs(parent->trueYscale) / std::abs(parent->baseYscale) : 1;
    node.trueHorzOffset = node.horzOffset * fx;
    node.trueVertOffset = node.vertOffset * fy;
  }
  const double ax = root ? 0 : parent->trueX;
  const double ay = root ? 0 : parent->trueY;
  const double aw = root ? GuiWidth() : parent->trueWidth;
  const double ah = root ? GuiHeight() : parent->trueHeight;
  // Lines up the same alignment point on parent and node. In a parent at 100 and 400 wide, a node
  // 100 wide stands at 100 when aligned to the start, 250 when centred and 400 at the end, before
  // its offset.
  node.trueX =
      ax + Along(node.horzJustify, aw) - Along(node.horzJustify, node.trueWidth) + node.trueHorzOffset;
  node.trueY =
      ay + Along(node.vertJustify, ah) - Along(node.vertJustify, node.trueHeight) + node.trueVertOffset;
  if (node.type == UiNodeType::Sprite && node.useMask) {
    // The sprite's own box replaces the full rectangle in `bbox` only; the drawn position and size
    // stay as they are.
    const Box& mask = GetSprite(node.sprite).box;
    const double fx = std::abs(node.trueXscale);
    const double fy = std::abs(node.trueYscale);
    node.bbox = {node.trueX + mask.left * fx, node.trueY + mask.top * fy, node.trueX + mask.right * fx,
                 node.trueY + mask.bottom * fy};
  } else {
    node.bbox = {node.trueX, node.trueY, node.trueX + node.trueWidth, node.trueY + node.trueHeight};
  }
}

void UiNodeBake(uiNode& node) {
  if (node.destroyed || !node.init) return;
  // Cleared before the type check, so nodes without text drop the request as well. LabelDraw sets
  // it again when the surface is gone.
  node.init = false;
  const bool texted =
      node.type == UiNodeType::Text || node.type == UiNodeType::Button || node.type == UiNodeType::Checkbox;
  if (!texted || node.str.empty()) return;
  SetFont(NodeFont(node));
  double w = node.width != 0 ? node.width : 1;
  double h = node.height != 0 ? node.height : 1;
  UiJustify horz = node.horzJustify;
  UiJustify vert = node.vertJustify;
  double wrap = WrapWidth(node);
  if (node.type == UiNodeType::Button) {
    const double parentStart = node.parent ? node.parent->startXscale : 1;
    // The label scale is divided out because it is applied when the surface is drawn: a button 200
    // wide at scale 1 with label scale 0.5 wraps at 360.
    wrap = node.canLineBreak && node.labelXscale != 0
               ? node.width * node.xscale * parentStart * 0.9 / node.labelXscale
               : 10000;
    horz = vert = UiJustify::Center;
    // A button's surface is sized to its measured text, not to the button; LabelDraw then fits and
    // centres it.
    w = std::max(1.0, TextWidth(node.str, node.lineHeight, wrap));
    h = std::max(1.0, TextHeight(node.str, node.lineHeight, wrap));
  }
  int sw = std::max(1, static_cast<int>(std::ceil(w * 2)));
  const int sh = std::max(1, static_cast<int>(std::ceil(h * 2)));
  // Left-aligned text starts at the surface's left edge. Its glyphs, stepped by their advances at the
  // size they are baked at, and its outline reach a little past the width measured at the base size,
  // so the surface leaves room on the right rather than cutting the last letter.
  if (node.type == UiNodeType::Text && node.canLineBreak && horz == UiJustify::Start)
    sw += static_cast<int>(std::ceil(w * 0.2)) + 8;
  if (!node.mySurf || !SurfaceExists(*node.mySurf)) {
    node.mySurf = CreateSurface(sw, sh);
  } else if (SurfaceWidth(*node.mySurf) != sw || SurfaceHeight(*node.mySurf) != sh) {
    ResizeSurface(*node.mySurf, sw, sh);
  }
  if (!PushTarget(*node.mySurf)) return;
  // A surface of unchanged size is used again, so without this the old text would remain under the
  // new.
  ClearTarget(colors::kBlack, 0);
  SetHAlign(ToHAlign(horz));
  SetVAlign(ToVAlign(vert));
  // The anchor must match the alignment set above. The extra room on the right is added only for
  // text aligned to the start, where the anchor is 0, so it shifts nothing.
  TextSurfaceBake(node, Along(horz, sw), Along(vert, sh), wrap, 2);
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  PopTarget();
}

void UiNodeDraw(uiNode& node) {
  // Positional nodes show nothing themselves, though their layout still places their children.
  if (node.trueAlpha <= 0 || node.isPositional || node.destroyed || UINodeCheckDisabled(node)) return;
  switch (node.type) {
    case UiNodeType::Rect:
      if (!node.rounded) {
        DrawSpriteStretched(sprPixel, 0, node.trueX, node.trueY, node.trueWidth, node.trueHeight,
                            node.trueColor, node.trueAlpha);
      } else {
        SetColor(node.trueColor);
        SetAlpha(node.trueAlpha);
        DrawRoundRectangle(node.trueX, node.trueY, node.trueX + node.trueWidth, node.trueY + node.trueHeight,
                           6);
        // Put back because later drawing that sets no colour or alpha would inherit this node's.
        SetColor(colors::kWhite);
        SetAlpha(1);
      }
      break;
    case UiNodeType::Box:
      DrawBoxExt(node.sprite, node.imageIndex, node.trueX, node.trueY, node.trueX + node.trueWidth,
                 node.trueY + node.trueHeight, node.trueAlpha, node.trueColor);
      break;
    case UiNodeType::Text: LabelDraw(node); break;
    case UiNodeType::Button:
      // Sprite and tint are chosen afresh on each draw, so a sprite set on a button from elsewhere
      // does not last. The label is drawn with the same `trueColor` and greys along with its box.
      node.sprite = node.interactable ? sprTextBox : sprTextBoxDisabled;
      node.trueColor = node.interactable ? node.color : kDisabledGrey;
      DrawBoxExt(node.sprite, node.imageIndex, node.trueX, node.trueY, node.trueX + node.trueWidth,
                 node.trueY + node.trueHeight, node.trueAlpha, node.trueColor);
      LabelDraw(node);
      break;
    case UiNodeType::Sprite:
      SpriteDraw(node, node.sprite);
      if (node.flash > 0) {
        SetFlatColor(colors::kWhite);
        // SpriteDraw reads its opacity from the node, so the flash borrows `trueAlpha` for a
        // second, white pass: a `flash` of 2 gives 0.4 of it. The saved value must return before
        // the cursor below uses it.
        const double saved = node.trueAlpha;
        node.trueAlpha = node.flash / 5 * saved;
        SpriteDraw(node, node.sprite);
        node.trueAlpha = saved;
        SetFlatColor(std::nullopt);
      }
      break;
    case UiNodeType::ItemGrid: ItemGridDraw(node); break;
    case UiNodeType::TextBox:
      DrawBox(sprTextBox, 6, node.trueX, node.trueY, node.trueX + node.trueWidth,
              node.trueY + node.trueHeight, 0.6);
      SetHAlign(HAlign::Center);
      SetVAlign(VAlign::Middle);
      // UiNodeBake makes no surface for text boxes, so the text is drawn straight to its place
      // here.
      TextSurfaceBake(node, node.trueX + node.trueWidth / 2, node.trueY + node.trueHeight / 2,
                      0.9 * node.trueWidth, 2);
      break;
    case UiNodeType::Checkbox:
      SpriteDraw(node, node.sprite);
      LabelDraw(node);
      break;
  }
  if (GameOptions().IsGamepad() && node.manager->selectedNode == &node) {
    // As the wave runs from 1 to 4, the frame stands 8 to 32 pixels off the sides of `bbox` and 4
    // to 16 above and below.
    const double c = node.cursorAnim;
    DrawBox(sprCursorBig, 1, node.bbox.left - 8 * c, node.bbox.top - 4 * c, node.bbox.right + 8 * c,
            node.bbox.bottom + 4 * c, node.trueAlpha);
  }
}

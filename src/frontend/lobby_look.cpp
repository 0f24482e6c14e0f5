/*
 * Builds the nodes that the lobby screens have in common and draws the panel behind them. Both
 * kinds of button go through one helper, which sets the picture's scale and hangs the label under
 * it, so a change there shows on the lobby's buttons and the title's Back button alike. The node
 * builders add to the manager they are given and keep no state here, while the backdrop is drawn
 * directly and has to be called on each drawn frame. The desktop click fires the manager's own
 * "onClick" event, so a screen needs no second handler for the mouse.
 */
#include "frontend/lobby_look.h"

#include "assets/art/ui.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "frontend/main_menu.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "platform/display_area.h"
#include "save/config_files.h"
#include "ui/ui_input.h"
#include "world/world_control.h"

namespace {

constexpr double kButtonScale = 3;
constexpr double kPanelWidth = 200;
constexpr double kPanelHeight = 70;

}  // namespace

double LobbyFrontDepth() {
  // Without a world controller the depth falls back to -1.
  const WorldControl* world = TheWorldControl();
  return world ? world->depth - 1 : -1;
}

uiNode* LobbyCanvasAndTitle(uiManager& menu, uiNode*& canvas, int iconFrame, const std::string& title) {
  // The canvas takes the GUI's size at the time of this call.
  canvas = UIAddRectNode(menu, {.name = "canvas"}, GuiWidth(), GuiHeight(), colors::kBlack);
  canvas->isPositional = true;
  uiNode* icon = UIAddSpriteNode(menu,
                                 {.parent = canvas,
                                  .name = "roomTitle",
                                  .horzOffset = 40,
                                  .vertOffset = 30,
                                  .xscale = 2.5,
                                  .yscale = 2.5},
                                 sprGameModeIcons, iconFrame, false);
  UIAddTextNode(menu,
                {.parent = icon,
                 .name = "roomTitleText",
                 .horzOffset = 100,
                 .vertOffset = 16,
                 .xscale = 2,
                 .yscale = 2},
                title, 500, 24);
  return icon;
}

namespace {

// The label's centre moves right by a tenth of the drawn width, half of the icon's fifth. A
// picture 60 pixels wide is drawn 180 wide, its icon takes 36, and the label shifts by 60 * 3 / 10
// = 18.
uiNode* LabelledButton(uiManager& menu, UiPlace place, SpriteId sprite, const std::string& label,
                       double labelScale) {
  // Overwrites any scale the caller put in `place`; the label's offset relies on this same factor.
  place.xscale = place.yscale = kButtonScale;
  const std::string name = place.name;
  uiNode* button = UIAddSpriteNode(menu, place, sprite, 0, true);
  // The icon takes the left fifth of the picture; the label is centred on the rest.
  UIAddTextNode(menu,
                {.parent = button,
                 .name = name + "Label",
                 .horzJustify = UiJustify::Center,
                 .vertJustify = UiJustify::Center,
                 .horzOffset = GetSprite(sprite).width * kButtonScale / 10,
                 .vertOffset = -2,
                 .xscale = labelScale,
                 .yscale = labelScale},
                label, 400, 24);
  return button;
}

}  // namespace

uiNode* LobbyButton(uiManager& menu, uiNode* parent, const std::string& name, SpriteId sprite,
                    double horzOffset, double vertOffset, const std::string& label, double labelScale) {
  return LabelledButton(menu,
                        {.parent = parent,
                         .name = name,
                         .horzJustify = UiJustify::Center,
                         .vertJustify = UiJustify::End,
                         .horzOffset = horzOffset,
                         .vertOffset = vertOffset},
                        sprite, label, labelScale);
}

// The inset is added to the margin of 16, so a cut-out of 40 GUI pixels puts the button 56 from
// the parent's left edge. Whether the glyph appears is settled when the button is built, from the
// input method of that moment.
uiNode* TitleBackButton(uiManager& menu, uiNode* parent, bool menuInputToo) {
  // Clear of a phone's cut-out at the left, as the title's own buttons are.
  uiNode* button = LabelledButton(menu,
                                  {.parent = parent,
                                   .name = "backBtn",
                                   .depthOffset = -3,
                                   .horzOffset = 16 + SafeInsetLeftGui(),
                                   .vertOffset = 10},
                                  sprMainMenuBack2, Localize("uiCustomEidtBtnBack"), 1.8);
  if (menuInputToo && GameOptions().IsGamepad()) {
    // The pad's way back, on the button's top left corner as on the save list's buttons.
    if (const int frame = GlyphFind(LogicalInput::Menu); frame >= 0)
      AddPadGlyph(menu, button, "backGlyph", frame);
  }
  return button;
}

// The glyph is a child of the button, placed slightly outside its corner and one depth step in
// front of it.
void AddPadGlyph(uiManager& menu, uiNode* button, const std::string& name, double frame) {
  const double scale = GlyphScaleFor(2);
  UIAddSpriteNode(menu,
                  {.parent = button,
                   .name = name,
                   .depthOffset = -1,
                   .horzOffset = -8,
                   .vertOffset = -8,
                   .xscale = scale,
                   .yscale = scale},
                  Glyph(), frame, false);
}

void DrawLobbyBackdrop(bool strips) {
  const double s = MainMenuScale();
  // The centre is in GUI pixels while the panel's measures are in title pixels, so each offset
  // below is multiplied by `s`.
  const Vec2 centre = MainMenuToGui(MainMenuWidth() / 2, kMainMenuHeight / 2);
  if (strips) {
    DrawSpriteExt(sprMainMenuBGArea, 0, centre.x, centre.y, s, s, 0, colors::kWhite, 1);
    DrawSpriteExt(sprMainMenuBGArea, 1, centre.x, centre.y, s, s, 0, colors::kWhite, 1);
    // A quarter of the panel's height of 70 is 17.5, which sets the bands on its quarter, half and
    // three-quarter lines. The marks stand 62 title pixels from the panel's left edge, 62 - 100 =
    // -38 from its centre.
    for (const double dy : {-17.5, 0.0, 17.5}) {
      DrawSpriteExt(sprMainMenuBGArea, 2, centre.x, centre.y + dy * s, s, s, 0, colors::kWhite, 1);
      DrawSpriteExt(sprMainMenuBGBar, 0, centre.x + (62 - kPanelWidth / 2) * s, centre.y + dy * s, s, s, 0,
                    colors::kWhite, 1);
    }
    return;
  }
  // The inner frame needs a factor for each axis, 196 / 200 = 0.98 across and 66 / 70, about 0.94,
  // down; one shared factor would give borders of unequal width.
  DrawSpriteExt(sprMainMenuBGAreaNo9Slice, 0, centre.x, centre.y, s, s, 0, colors::kWhite, 1);
  // The inner frame stands 2 pixels in from every side.
  DrawSpriteExt(sprMainMenuBGAreaNo9Slice, 1, centre.x, centre.y, s * (kPanelWidth - 4) / kPanelWidth,
                s * (kPanelHeight - 4) / kPanelHeight, 0, colors::kWhite, 1);
}

void LobbyDesktopClick(uiManager& menu) {
  // With any other input method this returns early, so a press that the toolkit handles itself is
  // not run twice.
  if (!menu.Exists() || menu.kill || !GameOptions().IsGamepad()) return;
  if (GroupOf(GameInput().platform) != PlatformGroup::Desktop) return;
  const UiInput& input = TheUiInput();
  if (!input.pointerPressed) return;
  // The node drawn last lies on top.
  uiNode* hit = nullptr;
  // The loop runs to the end and lets later hits replace earlier ones. Nodes that take no input
  // are passed over, so a label lying over its button does not swallow the press.
  for (uiNode* node : menu.LiveNodes()) {
    if (!node->interactable || node->trueAlpha <= 0 || UINodeCheckDisabled(*node)) continue;
    const UiRect& box = node->bbox;
    if (input.pointer.x >= box.left && input.pointer.x <= box.right && input.pointer.y >= box.top &&
        input.pointer.y <= box.bottom)
      hit = node;
  }
  // Fired after the loop, so a handler that adds or removes nodes does not disturb the walk over
  // them.
  if (hit) UIFireManagerEvent(&menu, "onClick", hit);
}

#pragma once

#include <string>

#include "engine/base/asset_ids.h"
#include "ui/ui_manager.h"

// What the lobby screens share: their depth, their buttons (a picture with its label over it), the
// backdrop panel drawn on the title's own grid, and the click that works with a mouse on a desktop
// whatever input method is chosen.

// One depth step in front of the world controller, where every lobby screen and notice opens.
double LobbyFrontDepth();

// A button of the lobby: `sprite` at 3 times its size with `label` at `labelScale` over it, right of
// its icon. The node is the picture; the label is its child and takes no input.
uiNode* LobbyButton(uiManager& menu, uiNode* parent, const std::string& name, SpriteId sprite,
                    double horzOffset, double vertOffset, const std::string& label, double labelScale);

// The way back of the title's list screens (the save lists and the mode choices): the lobby's Back
// button at the top left of `parent`, named "backBtn". Where the Menu input goes back too
// (`menuInputToo`), a pad sees that input's glyph on the button.
uiNode* TitleBackButton(uiManager& menu, uiNode* parent, bool menuInputToo);

// The pad button that runs `button`, a frame of the glyph sheet on its top left corner.
void AddPadGlyph(uiManager& menu, uiNode* button, const std::string& name, double frame);

// The black canvas that fills the GUI, with the screen's mode icon (frame `iconFrame` of the mode icons)
// in the top left and `title` right of it. The canvas goes to `canvas`; the icon, which carries the
// title as its child, is returned.
uiNode* LobbyCanvasAndTitle(uiManager& menu, uiNode*& canvas, int iconFrame, const std::string& title);

// The light-blue panel 200 by 70 title pixels in the middle of the title; `strips` adds the three
// bands and their marks that the create-room screen's rows stand on.
void DrawLobbyBackdrop(bool strips);

// On a desktop a press of the mouse runs the topmost usable node under it even while a gamepad is the
// chosen input method, which the toolkit's own input leaves to the pad. Call after the manager's step.
void LobbyDesktopClick(uiManager& menu);

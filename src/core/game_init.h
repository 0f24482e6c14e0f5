#pragma once

#include <string_view>

#include "core/platform.h"

class Input;

// What the program builds once, after its pictures are loaded: the room capture tool, the input tables
// with their default bindings, then the stored configuration over them, the touch controller and the
// sprite fonts.
void InitTillwick();

// The GUI layer for a display of `displayWidth` by `displayHeight` and the start room's view port (the
// rooms work from 1280 by 720). A display wider than the view keeps the view's height and widens the
// GUI to the display's shape; a narrower one keeps the width and grows taller. `screenGuiRatio` is
// display pixels per GUI pixel where the height is kept, else 1; the display's safe-area insets are
// divided by it to give GUI units.
struct GuiSizing {
  int width = 1280;
  int height = 720;
  double mobileAspectRatio = 16.0 / 9;
  double screenGuiRatio = 1;
};
GuiSizing ComputeGuiSize(int displayWidth, int displayHeight, int viewWidth = 1280, int viewHeight = 720);
// What the start-up worked out, for whoever turns insets into GUI units.
GuiSizing& TheGuiSizing();

// The room the start-up goes to first: the fan-art fetch on the desktops (and on the Xbox One, whose
// sign-in it leads to), the publisher's logo on the phones and the other consoles.
std::string_view FirstRoom(Platform platform);

// At the end of the start-up on Windows, a caught error pending means the stored configuration broke
// it: "config.txt" is deleted, so the next start writes the defaults, and the program must end.
// Returns whether it must end.
bool StartupCrashGuard(Platform platform);

// Builds the state of a new game and ties the game's subsystems to each other and to the devices: the
// player's view of the world, the world controller. The input-select room runs it on the way to the
// title, before each game; the game host also runs it once at start-up, so that the start-up screens
// have a world controller to read the devices and play the music.
void GameInit(Input& devices);

// Places the player at the island's spawn point when a new game's island room starts without one.
void PlacePlayerForNewGame();

class ContentRegistry;
// Fills `registry` from the game's own tables: items, gear categories, structures, NPCs, cosmetics,
// spawns and zones, in that order.
void BuildGameContent(ContentRegistry& registry);
// The content registry built afresh from the game's own tables, with nothing that mods added, and the
// toolbar's gear list with it. GameInit and the shutdown of the mods use it.
ContentRegistry& RebuildGameContent();

#pragma once

#include <optional>

#include "engine/base/asset_ids.h"
#include "engine/input/input.h"
#include "platform/console_sdk.h"

// The once-a-frame step that turns the devices of the chosen input method into the states of the
// logical inputs, so that every later event of the frame reads fresh states. Keyboard and pads follow
// one slot rule; touch has its own routing (touch_routing.h). Beside it: rumble, the pad search, and
// the switch between pad and touch when a pad comes or goes.

// What the world looks like this frame, as far as the input update cares. The world controller fills
// it in from the objects it knows about; the start-up screens pass it empty.
struct InputFrameFacts {
  bool playerExists = false;
  bool playerCanMove = false;
  bool playerOnMinecart = false;
  // +1 facing right, -1 facing left: a dash with no direction goes that way.
  double playerFacing = 1;
  // A menu of any kind is open.
  bool menuOpen = false;
  // The mobile information panel is up, and whether its chat line is taking text.
  bool infoPanelExists = false;
  bool chatEntryActive = false;
  // The panel's list is being scrolled by a finger.
  bool panelScrolling = false;
  // The held tool is the player's current bow or one of the rods: the action button aims then.
  bool bowOrRodHeld = false;
  // An on-screen exit button exists and is being pressed.
  bool exitButtonPressed = false;
  // The icon of the held tool, none while the toolbar is empty; the action button shows it.
  SpriteId toolIcon;
  // What covers the screen: a sign-out or dungeon-invite dialog, a screen wipe, the death screen. The
  // touch controls give way to each of them.
  bool dialogShown = false;
  bool wipeShown = false;
  bool deathShown = false;
  // How far a cutscene's black bars have closed in, 0 to 1: the stick and buttons fade as they come.
  double cutsceneCover = 0;
};

void InputUpdate(Input& devices, const InputFrameFacts& facts = {});

// Sets both motors of the chosen pad, 0 to 1 each, until the next call. Nothing with keyboard and mouse
// or with vibration switched off.
void Vibrate(Input& devices, double left, double right);

// On the Switch, `Vibrate` only sets the strengths of the two motors; every frame of the world step they
// fade a tenth of the way to rest and drive the pad's high-definition rumble: a low band that grows and
// deepens with the strength (640 Hz at rest, 180 Hz at full) and a steady high band at 1280 Hz.
ConsoleRumbleBands SwitchRumbleBands(double strength);
void SwitchRumbleStep();

// The first connected pad slot, also kept as the one to read; none leaves the choice as it was.
std::optional<int> ControllerFind(const Input& devices);

// "gamepad lost" moves to touch (to the keyboard and mouse on a desktop), "gamepad discovered" back to
// the pad when touch was in use; both stop the rumble first. Other messages are left alone.
void HandlePadMessage(Input& devices, const SystemMessage& message);

#pragma once

#include <array>
#include <map>
#include <vector>

// Notices of the world controller that other code starts and the controller animates and draws: the
// pick-up toasts down the right edge, the save icon in the bottom right corner and the pop of a heart
// lost or won on the health bar.

// A toast's record: the count it shows, how long it stays, and its pop, flash and fade.
struct ToastRecord {
  int item = 0;
  double count = 0;
  double framesLeft = 0;
  double scale = 0;
  double flash = 0;
  double alpha = 0;
  // Frames since the last pick-up, counted up to 100; the pop eases over the first 60.
  double ease = 0;
};

struct PickUpToasts {
  // Items whose toast is on screen, oldest first.
  std::vector<int> items;
  std::map<int, ToastRecord> records;
};

PickUpToasts& TheToasts();

// Lists the item's toast, unless toasts are "new only" and the item is not new. The record is the
// caller's to fill.
void ToastAdd(int item);
// A pick-up: a new toast for an item not yet listed (5 seconds, a long flash), or a refresh of the one
// showing (its new count, 5 seconds again, a short flash). `count` is what the player now holds.
void ToastPickUp(int item, double count);
// Once a frame while a player exists: each toast counts down, pops in, and fades out once its time is
// up; a faded toast leaves the list, and its item counts as new no longer.
void ToastsStep();
// In the island room: the newest toast at the top, older ones below, each sliding in from the right.
void DrawToasts();
// The left end of a toast on a GUI `guiWidth` wide, with its name, count and whole text (name and count
// as drawn) measured at scale 1, at its pop `scale` and `alpha`, keeping `insetRight` clear. As the pop
// swells past its full size the row moves left by the extra width, so its words never run off the
// screen's edge.
double ToastLeft(double guiWidth, double nameWidth, double countWidth, double textWidth, double scale,
                 double alpha, double insetRight);
void ClearToasts();

struct SaveIcon {
  bool play = false;
  // Frames during which full saves and settings saves do not start the icon again.
  double delay = 0;
  double scale = 0;
  double angle = 0;
  double flash = 0;
  double alpha = 0;
  double ease = 0;
};

SaveIcon& TheSaveIcon();

// Starts the icon; `always` for quick saves, which show it even while it holds off.
void SaveIconStart(bool always);
// Once a frame in every room: the icon spins in over 100 frames, flashes, and fades.
void SaveIconStep();
// Over the HUD, in every room; counts the flash down.
void DrawSaveIcon(double safeRight);

// The pop of one heart of the health bar: the heart icon's drawn scale, 2 at rest, and the frames of
// its white flash. Heart n is the n-th heart from the left of the bar, counted from 0.
struct HeartPopRecord {
  double xscale = 2;
  double yscale = 2;
  double flash = 0;
};
inline constexpr int kHeartPopRecords = 18;
std::array<HeartPopRecord, kHeartPopRecords>& TheHeartPops();
// Heart `index` (the hearts held before a heart is won, or left after one is lost) pops: stretched wide
// and flashing white for 8 frames. An index outside the bar's hearts pops nothing.
void HeartPop(double index);
// Once a frame while a player exists: every popped heart settles back and its flash counts down.
void HeartPopsStep();
// The pop over the health bar whose hearts run from `left` over `length` pixels, `hpMax` of them; the
// icon at (iconX, iconY) swells with the liveliest pop.
void DrawHeartPops(double left, double top, double length, double height, double hpMax, double iconX,
                   double iconY);

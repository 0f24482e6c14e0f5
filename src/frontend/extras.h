#pragma once

#include <array>
#include <string>

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"

class objExitButton;

// The extras: twelve bonus entries over the title, each unlocked once the highest number of feats ever
// completed on this installation reaches its cost. An unlocked entry opens a picture gallery, the droid
// wall, the music player or a web page. Opening the menu remembers how many entries are unlocked, which
// the title's Extras button compares with for its badge.

inline constexpr int kExtrasEntries = 12;

// ceil((entry + 1)^1.8): 1, 4, 8, 13, 19, 26, 34, 43, 53, 64, 75, 88.
int ExtrasUnlockCost(int entry);
// How many of the first `among` entries `feats` unlocks.
int ExtrasUnlockedAmong(double feats, int among = kExtrasEntries);
// The highest feat count ever reached, which the unlocks read.
double ExtrasFeatTotal();
// PS4 and Switch show no web pages: entries 1, 4 and 11 are left out of the grid there.
bool ExtrasWebHidden();
bool ExtrasEntryShown(int entry);

enum class ExtrasDirection { Down, Up, Right, Left };
// The entry that a direction step from `entry` reaches, and how the grid's scroll target follows.
int ExtrasNavigate(int entry, ExtrasDirection direction, bool consoleGrid, double& scrollTo);

// The counter under an entry's picture: the smaller of cost and total, "/", the cost.
std::string ExtrasCounterText(int entry, double feats);

// The screens that an entry opens over the menu; while one exists the menu takes no input. Each reads
// the menu's close button and takes its press for itself.
class parExtraContent : public Instance {
 public:
  double opacity = 0;
  bool kill = false;

  // The extras menu's close button, when it was pressed this step: the press is cleared for the menu.
  bool TakeExitPress();
  // The menu input or the close button; the button's press is taken either way.
  bool MenuOrExitPressed();

  TILLWICK_FIELDS(parExtraContent, Instance, opacity, kill)
};
bool ExtraContentOpen();

class objExtras : public Instance {
 public:
  struct Entry {
    bool unlocked = false;
    double popCounter = 0;
    double popScale = 0;
    double flash = 0;
  };
  std::array<Entry, kExtrasEntries> item{};
  int selected = 0;
  double scroll = 0;
  double scrollTo = 0;
  double moveInputCd = 0;
  bool allowInteraction = false;
  int dragIndex = -1;
  double cursorAnim = 1;
  double opacity = 0;
  bool kill = false;
  Ref<objExitButton> exitButton;

  void OnCreate() override;
  void OnDestroy() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnGui() override;
  void OnGesture(const Gesture& gesture) override;
  void OnUserEvent(int number) override;

  // The centre of an entry's card in GUI pixels, or nothing for an entry left out of the grid.
  bool EntryCentre(int entry, double& x, double& y) const;
  void Open(int entry);

  TILLWICK_FIELDS(objExtras, Instance, selected, scroll, scrollTo, moveInputCd, allowInteraction, dragIndex,
                  opacity, kill)

 private:
  void Select(int entry);
};

#pragma once

#include "engine/runtime/ref.h"
#include "inventory/player_slot_grid.h"
#include "ui/par_menu.h"

// The socket picker: the player's bag over the world, from which one unit of the chosen item goes into
// the object that opened it. A museum bundle lists its entries with their progress beside the bag,
// takes one unit or as many as fit and stays open; any other owner (a display case, a statue, a pillar)
// takes one item into its `socket` and the picker closes.
class objSocketMenu : public parMenu {
 public:
  Ref<Instance> owner;
  PlayerSlotGrid grid;
  bool canKill = false;
  double moveInputCd = 10;
  bool moveAllTouch = false;
  double anim = 0;
  double scale = 0;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnStep() override;
  void OnEndStep() override;
  void OnGui() override;
  void OnGuiEnd() override;

  // Restarts the guard against closing after a touch on the bag.
  void TouchInit();
  // One unit of the chosen item into the owner; true when it was taken.
  bool InsertOne(bool quiet = false);

  TILLWICK_FIELDS(objSocketMenu, parMenu, owner, canKill, moveInputCd, moveAllTouch, anim, scale)

 private:
  void InsertAll();
  void MoveSelection();
  void DrawEntries();
  void DrawControls();
};

// Opens the picker for `owner`, stopping the player; the owners' use events call it.
void OpenSocketMenu(Instance& owner);

// The selection after one step of a direction (0 right, 1 left, 2 up, 3 down) in a bag of `size` slots,
// eight to a row.
int SocketMenuStep(int selected, int direction, int size);

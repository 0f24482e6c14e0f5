#pragma once

#include <string>
#include <vector>

#include "engine/runtime/reflection.h"
#include "input/logical_input.h"
#include "save/save_slots.h"
#include "ui/ui_manager.h"

// The save list between the title's Play button and the game: every slot that holds a readable save,
// newest first, each with its character, mode, level, play time and coins and its play and delete
// buttons, and below them the entry that starts a new game in the lowest free slot. A press outside
// the rows, or on the Back button at the top left, closes it; a deletion asks first, in a dialog of its
// own, and comes back to a fresh list.
// While the phone's cloud saves download, the list is inert: its buttons are dimmed, taps do nothing,
// and a notice says so; it rebuilds when the downloads are done.
class uiSaveSelect : public uiManager {
 public:
  // The rows and the new-game entry of the current build, in display order.
  std::vector<uiNode*> saveButtonList;
  SlotList slots;
  int saveCount = 0;
  // The lowest slot with neither save file; -1 when there is none.
  int saveFree = -1;
  // The slot the confirmed deletion removes at the end of this step; -4 when none.
  int saveToDelete = -4;
  bool saveDeleteDelayed = false;
  double scrollTarget = 80;
  double scrollMax = 80;
  bool scrollVisible = false;
  bool scrollClick = false;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnEndStep() override;
  void OnGui() override;
  void OnMenuEvent() override;
  void OnNodeClick() override;

  // The new-game entry, and the play button of a listed slot; null when there is none.
  uiNode* NewGameEntry() const;
  uiNode* PlayButtonOf(int slot) const;

  TILLWICK_FIELDS(uiSaveSelect, uiManager, saveCount, saveFree, saveToDelete, saveDeleteDelayed, scrollTarget,
                  scrollMax, scrollVisible, scrollClick)

 protected:
  // The deletion question for a slot; the multiplayer list opens its own, which brings it back.
  virtual void OpenDeleteDialog(int slot);
  // The pad's delete input on the selected row: the row's delete button, unless a list holds it.
  virtual void OnPadDelete(int slot) { OpenDeleteDialog(slot); }
  virtual LogicalInput PadDeleteInput() const { return LogicalInput::X; }
  // The slot the clicked node stands for, -1 for none.
  int ClickedSlot() const;
  // The slot a row, its buttons or the new-game entry stand for, -1 for none.
  int SlotOf(const uiNode* node) const;
  void Close(bool withSound);
  // A click on the Back button closes the list as a press beside it does; true when it was that.
  bool TakeBack();
  void ShadeRowsUnderTheBand(bool banded);

 private:
  void BuildList();
  void FinalizeList();
  void BuildRow(const SlotSummary& summary, int position);
  void StartSlot(int slot);
  double BackplateHeight() const;
  void ScrollTo(double target);

  uiNode* canvas_ = nullptr;
  uiNode* backplate_ = nullptr;
  uiNode* back_ = nullptr;
  uiNode* header_ = nullptr;
  // "syncing cloud saves...", shown while the cloud's downloads may still replace a slot.
  uiNode* cloudSync_ = nullptr;
  PendingSlotDeletion deletion_;
  // The slot that each row, play, delete and new-game node stands for, by node id.
  struct SlotOfNode {
    int node;
    int slot;
  };
  std::vector<SlotOfNode> slotOfNode_;
};

// The question before a slot is deleted, over a dimmed screen. Whatever the answer, a fresh save list
// opens when it closes; with OK that list removes the slot at the end of its first step.
class objSaveDataDelDialog : public uiManager {
 public:
  int saveToDelete = -4;
  bool okPressed = false;
  bool closing = false;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objSaveDataDelDialog, uiManager, saveToDelete, okPressed, closing)

 protected:
  uiNode* canvas_ = nullptr;
  Ref<Instance> dialog_;
};

// Starts the game of a saved slot: the globals the game room's start reads to load it, then the room.
// A slot whose files do not read whole is refused with a message instead; false then. A slot saved
// with a mod that is not active now asks first, unless the player has already agreed.
bool StartSavedSlot(int slot, bool modsConfirmed = false);

// The question before a save whose mods are missing is loaded: OK loads it, Cancel stays on the list.
class objModsMissingAsk : public Instance {
 public:
  void OnStep() override;
  int slot = -4;
  Ref<Instance> dialog;
  // The lobby's host list asked: the game that starts on OK is hosted.
  bool thenHost = false;
  TILLWICK_FIELDS(objModsMissingAsk, Instance, slot, thenHost)
};
bool AskToLoadWithoutMods(int slot, double depth);

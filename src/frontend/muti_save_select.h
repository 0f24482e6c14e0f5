#pragma once

#include <string>

#include "engine/runtime/reflection.h"
#include "frontend/save_select.h"

// The save list of the lobby. In host mode (from the create-room screen) a saved slot is loaded and
// hosted at once and "new" leads to the co-op mode select; in join mode (from the join-room screen,
// with the typed code) any slot, or "new", picks the character that is taken into the host's world and
// the join starts. A press beside the list goes back to the screen it came from.
class uiMutiSaveSelect : public uiSaveSelect {
 public:
  bool fromJoinRoom = false;
  std::string joinRoomName;
  // Set when the player backs out; the screen it came from opens again when the list is gone.
  bool backToMutiCreateRoom = false;

  // On the consoles a row is deleted by holding the pad's delete input on it: 0 to 1.5, reached in
  // 177 steps; the row held, -1 for none.
  double deleteTimer = 0;
  int deleteNode = -1;
  // Hosting a save that never ran with mods while mods are active asks first: the slot waiting for the
  // answer and the question's dialog, -1 for none. The list stays usable meanwhile.
  int saveToPlay = -1;
  int savePlayAsyncID = -1;

  void OnBeginStep() override;
  void OnEndStep() override;
  void OnDestroy() override;
  void OnMenuEvent() override;
  void OnNodeClick() override;

  TILLWICK_FIELDS(uiMutiSaveSelect, uiSaveSelect, fromJoinRoom, joinRoomName, backToMutiCreateRoom,
                  deleteTimer, deleteNode, saveToPlay, savePlayAsyncID)

 protected:
  // On the consoles the slot goes at the end of the step, without a question; elsewhere the question.
  void OpenDeleteDialog(int slot) override;
  void OnPadDelete(int slot) override;
  // X, and Y on the Switch, whose face buttons lie the other way round.
  LogicalInput PadDeleteInput() const override;

 private:
  void HostSlot(int slot);
  // Hosts the slot, or asks first when the running game has mods and the save has none.
  void ChooseHostSlot(int slot);
  void FollowPurityAnswer();
  void HoldToDelete();
  void EndHold(bool cancelled);
  uiNode* HeldDeleteButton() const;
  int deleteSlot_ = -4;
};

// The question before a lobby slot is deleted; a fresh lobby list of the same mode and code follows.
class objMutiSaveDataDelDialog : public objSaveDataDelDialog {
 public:
  bool fromJoinRoom = false;
  std::string joinRoomName;

  void OnDestroy() override;

  TILLWICK_FIELDS(objMutiSaveDataDelDialog, objSaveDataDelDialog, fromJoinRoom, joinRoomName)
};

// A lobby list in front of the world controller, in join mode with `code` or in host mode.
uiMutiSaveSelect* CreateMutiSaveSelect(bool fromJoinRoom, const std::string& code = "");

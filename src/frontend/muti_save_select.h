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

  void OnDestroy() override;
  void OnMenuEvent() override;
  void OnNodeClick() override;

  TILLWICK_FIELDS(uiMutiSaveSelect, uiSaveSelect, fromJoinRoom, joinRoomName, backToMutiCreateRoom)

 protected:
  void OpenDeleteDialog(int slot) override;

 private:
  void HostSlot(int slot);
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

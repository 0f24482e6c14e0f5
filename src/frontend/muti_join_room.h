#pragma once

#include "engine/runtime/reflection.h"
#include "ui/ui_manager.h"

// The joining player's first lobby screen: the box for the host's room code, a paste button, a back
// button to the title's co-op choice and a join button that takes the code on to the save list in join
// mode. A press on the box raises it for typing and asks for the on-screen keyboard; Enter, hiding the
// keyboard or a touch beside it ends the entry, Escape ends it leaving an emptied box empty.
class uiMutiJoinRoom : public uiManager {
 public:
  bool bDrawBG = true;
  // Code entry is on: the box is raised and the other controls are hidden.
  bool bInput = false;
  // The on-screen keyboard was reported showing during this entry.
  bool bCheckKeyboradhide = false;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnGui() override;
  void OnMenuEvent() override;
  void OnNodeClick() override;

  // The code as the box holds it (the prompt text while nothing is typed).
  const std::string& Code() const;
  uiNode* TextBox() const { return textbox_; }

  TILLWICK_FIELDS(uiMutiJoinRoom, uiManager, bDrawBG, bInput, bCheckKeyboradhide)

 private:
  bool Animating() const;
  void StartEntry();
  void EndEntry(bool restorePrompt);
  void ShowControls(bool shown);

  uiNode* canvas_ = nullptr;
  uiNode* title_ = nullptr;
  uiNode* boxTitle_ = nullptr;
  uiNode* textbox_ = nullptr;
  uiNode* copy_ = nullptr;
  uiNode* back_ = nullptr;
  uiNode* join_ = nullptr;
  std::string prompt_;
};

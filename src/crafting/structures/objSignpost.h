#pragma once

#include <string>

#include "engine/runtime/ref.h"
#include "objects/placed/parStructure.h"
#include "ui/speech_text.h"
#include "ui/ui_manager.h"

class objExitButton;

// A wooden sign. Signs of the land templates and the towers carry a preset text and cannot be worn
// down; a sign the player places starts empty, is written once through its prompt (at most 36
// characters) and from then on shows what was written.
class objSignpost : public parStructure {
 public:
  // Made by the player; such a sign takes damage and gives its item back.
  bool placed = false;
  std::string msg;
  // The text key of a preset sign, "" for the player's own.
  std::string msgID;
  // Its text box is open.
  bool talking = false;
  Ref<objText> objTextInstance;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objSignpost, parStructure, placed, msg, msgID, talking, objTextInstance)
};

// The prompt in which the player writes an empty sign: a dark backdrop, a text box in the middle and
// an exit button at the top left. The Menu input, Enter or the exit button writes the text onto the
// sign and closes the prompt.
class uiSignpostPrompt : public uiManager {
 public:
  Ref<objSignpost> owner;

  void OnCreate() override;
  void OnStep() override;
  void OnMenuEvent() override;
  void OnGui() override;

  TILLWICK_FIELDS(uiSignpostPrompt, uiManager, owner)

 private:
  void SetAndDestroy();
  uiNode* textbox_ = nullptr;
  Ref<objExitButton> exit_;
  bool closing_ = false;
};

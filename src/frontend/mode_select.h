#pragma once

#include <string>

#include "engine/base/math.h"
#include "engine/runtime/reflection.h"
#include "ui/ui_manager.h"

// The choice of mode for a new game, over the title: classic and hard mode side by side. A click on
// one moves it up and shows its description and a Play button; Play starts the new game in the slot
// the save list chose. A tap on empty space, the Back button at the top left or the Menu input goes
// back from the description to the two modes, and from there closes the screen, which brings the save
// list back.
class uiModeSelect : public uiManager {
 public:
  std::string state = "selectMode";
  uiNode* selectedModeNode = nullptr;
  // While false a tap on empty space neither closes nor goes back.
  bool isCanClose = true;
  bool isPressExit = false;
  double yRatioCorrection = 1;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnDestroy() override;
  void OnMenuEvent() override;
  void OnNodeHover() override;
  void OnNodeClick() override;

  TILLWICK_FIELDS(uiModeSelect, uiManager, state, isCanClose, isPressExit, yRatioCorrection)

  // The mode each icon carries.
  int ModeOf(const uiNode* icon) const;
  uiNode* ModeIcon(int mode) const;
  // The name under an icon.
  uiNode* ModeTitle(int mode) const;
  uiNode* PlayButton() const { return play_; }

 protected:
  void Ease(uiNode& node, UiVar var, double target, std::optional<std::string> completion = std::nullopt);
  uiNode* Other(const uiNode* icon) const;
  void Request();
  // Starts the new game in the chosen mode; the multiplayer twin also arms the hosting.
  virtual void Play();

  uiNode* canvas_ = nullptr;
  uiNode* classic_ = nullptr;
  uiNode* hard_ = nullptr;
  uiNode* classicTitle_ = nullptr;
  uiNode* hardTitle_ = nullptr;
  uiNode* description_ = nullptr;
  uiNode* play_ = nullptr;
  uiNode* playText_ = nullptr;
  uiNode* back_ = nullptr;

 private:
  bool OnBack(Vec2 guiPoint) const;
};

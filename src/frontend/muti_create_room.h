#pragma once

#include "engine/runtime/reflection.h"
#include "ui/ui_manager.h"

// The host's first lobby screen: three rows that allow or refuse the partner building, buying lands and
// using storage, a back button to the title's co-op choice and a create button that leads on to the
// save list in host mode. Opening it allows all three again, whatever an earlier session left.
class uiMutiCreateRoom : public uiManager {
 public:
  // 1 allowed, 0 refused; each mirrors its permission and picks its row's ticks.
  int cbBuildingStatus = 1;
  int cbBuyIslandStatus = 1;
  int cbUseStorehouseStatus = 1;
  // The title's panel behind the rows, while the screen is open.
  bool bDrawBG = true;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  void OnNodeClick() override;

  TILLWICK_FIELDS(uiMutiCreateRoom, uiManager, cbBuildingStatus, cbBuyIslandStatus, cbUseStorehouseStatus,
                  bDrawBG)

 private:
  void SetRow(int row, bool allowed);

  uiNode* canvas_ = nullptr;
};

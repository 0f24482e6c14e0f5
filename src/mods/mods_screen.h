#pragma once

#include <map>
#include <string>
#include <vector>

#include "ui/ui_manager.h"

// The mods screen: every mod that the game finds, nine to a page, each switched on or off and moved in
// the load order; the compile button makes the choice take effect. Its only lasting output is the load
// order "mods/settings.json".

struct ModListing {
  std::string name;
  std::string path;
  std::string id;
};

class uiModding : public uiManager {
 public:
  void OnCreate() override;
  void OnBeginStep() override;
  void OnMenuEvent() override;
  void OnNodeClick() override;

  std::vector<std::vector<ModListing>> modPages;
  int pageCurrent = 0;
  // Every listed mod's mark by name, for all pages: mods of one name share their mark.
  std::map<std::string, bool> modPendingOnlineStatus;

  void Close();
  TILLWICK_FIELDS(uiModding, uiManager, pageCurrent)

 private:
  void Rebuild();
  void InitPage();
  void CleanPage();
  void RefreshLoadOrder();
  void MarkFromLoadOrder(const std::vector<std::string>& order);
  void ShowWarning(bool show);
  void SetRowLook(uiNode& row, bool on);
  ModListing* ListingOfRow(const uiNode* node);

  uiNode* canvas_ = nullptr;
  uiNode* backplate_ = nullptr;
  uiNode* warning_ = nullptr;
  uiNode* compile_ = nullptr;
  uiNode* next_ = nullptr;
  uiNode* previous_ = nullptr;
  std::vector<uiNode*> modNodes;
};

// The screen's rebuild after a finished compile; nothing when it is not open.
void ModsScreenRebuild();
void ModsScreenOpen();

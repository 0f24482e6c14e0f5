#include "frontend/menu_state.h"

#include <string_view>

#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "ui/ui_manager.h"

namespace {

bool (*buyLandModeTest)() = nullptr;
bool (*chatEntryTest)() = nullptr;

bool AnyOf(std::string_view kindName) {
  const KindId kind = FindKind(kindName);
  return kind && TheWorld().Any(kind);
}

}  // namespace

void SetBuyLandModeTest(bool (*test)()) { buyLandModeTest = test; }
void SetChatEntryTest(bool (*test)()) { chatEntryTest = test; }

bool IsMenuOpen() {
  // Kinds that are not part of this build yet are simply absent.
  for (std::string_view screen :
       {"parMenu", "uiInventory", "uiCrafting", "uiBuild", "objMobileSettingMenuContrl",
        "objPropertyMenuControl", "objChooseBoon", "objNewBuff", "objMobileCosmeticItemMenu"}) {
    if (AnyOf(screen)) return true;
  }
  if (AnyOf("objMobileGameOptionBtnContrl") && buyLandModeTest != nullptr && buyLandModeTest()) return true;
  if (chatEntryTest != nullptr && chatEntryTest()) return true;
  bool menu = false;
  TheWorld().ForEach<uiManager>([&](uiManager& manager) {
    if (manager.isMenu) menu = true;
  });
  return menu;
}

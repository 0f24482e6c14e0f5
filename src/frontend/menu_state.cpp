/*
 * Answers by asking the world for instances of the listed kinds, then the two registered tests,
 * then each uiManager in turn. The tests are plain function pointers kept here, null until
 * SetBuyLandModeTest or SetChatEntryTest fills them, and IsMenuOpen reads them anew on a call that
 * gets that far. The kinds, by contrast, are looked up on its first call and kept.
 */
#include "frontend/menu_state.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "ui/ui_manager.h"

namespace {

bool (*buyLandModeTest)() = nullptr;
bool (*chatEntryTest)() = nullptr;

// The screens that count as a menu; kinds that are not part of this build yet are simply absent.
constexpr std::array<std::string_view, 10> kScreens = {"parMenu",
                                                       "uiInventory",
                                                       "uiCrafting",
                                                       "uiBuild",
                                                       "objMobileSettingMenuContrl",
                                                       "objPropertyMenuControl",
                                                       "objChooseBoon",
                                                       "objSpiritOrbAllocation",
                                                       "objNewBuff",
                                                       "objMobileCosmeticItemMenu"};

// The check for an empty kind comes first, so a name that FindKind did not resolve counts as no
// instance.
bool AnyOf(KindId kind) { return kind && TheWorld().Any(kind); }

}  // namespace

void SetBuyLandModeTest(bool (*test)()) { buyLandModeTest = test; }
void SetChatEntryTest(bool (*test)()) { chatEntryTest = test; }

bool IsMenuOpen() {
  // Many things ask every frame, so the kinds are looked up once.
  static const std::array<KindId, kScreens.size()> screens = [] {
    std::array<KindId, kScreens.size()> kinds;
    std::ranges::transform(kScreens, kinds.begin(), FindKind);
    return kinds;
  }();
  static const KindId optionButton = FindKind("objMobileGameOptionBtnContrl");
  if (std::ranges::any_of(screens, AnyOf)) return true;
  // The button bar alone is no menu: it must exist and its registered test must say yes.
  if (AnyOf(optionButton) && buyLandModeTest != nullptr && buyLandModeTest()) return true;
  if (chatEntryTest != nullptr && chatEntryTest()) return true;
  bool menu = false;
  TheWorld().ForEach<uiManager>([&](uiManager& manager) {
    if (manager.isMenu) menu = true;
  });
  return menu;
}

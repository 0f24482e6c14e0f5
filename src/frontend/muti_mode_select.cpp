#include "frontend/muti_mode_select.h"

#include "assets/art/ui.h"
#include "core/game_state.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "frontend/muti_save_select.h"
#include "net/session/objNetManager.h"
#include "save/game_config.h"

TILLWICK_KIND(uiMutiGameModeSelect, {.parent = "uiModeSelect"});

namespace {

constexpr Color kLockedGrey = Color::FromNumber(8421504);

}  // namespace

bool CoopHardModeLocked() { return TheGameConfig().totalFeatsAchieved < kCoopHardModeFeats; }

void uiMutiGameModeSelect::OnCreate() {
  uiModeSelect::OnCreate();
  // The co-op play button carries its word in its art.
  play_->imageIndex = 1;
  UINodeTextSetString(*playText_, "");
  hardModeLocked = CoopHardModeLocked();
  if (!hardModeLocked) return;
  hard_->interactable = false;
  UINodeSetColor(*hard_, kLockedGrey);
  uiNode* lock = UIAddSpriteNode(*this,
                                 {.parent = hard_,
                                  .name = "hardModeLock",
                                  .horzJustify = UiJustify::Center,
                                  .vertJustify = UiJustify::Center,
                                  .xscale = 4,
                                  .yscale = 4},
                                 sprGameModeLock, 0, false);
  // Its own colours, not the grey of the icon under it (white would take the parent's tint).
  UINodeSetColor(*lock, Color{255, 255, 254});
}

void uiMutiGameModeSelect::OnMenuEvent() {
  uiModeSelect::OnMenuEvent();
  if (eventCurrent == "buttonEnable" && hardModeLocked && Exists()) hard_->interactable = false;
}

void uiMutiGameModeSelect::Play() {
  // The base clears isCanClose only when the game really starts.
  const bool open = isCanClose;
  uiModeSelect::Play();
  if (!open || isCanClose) return;
  if (objNetManager* manager = NetManager()) manager->bAutoStartConnectWithHost = true;
}

void uiMutiGameModeSelect::OnDestroy() { CreateMutiSaveSelect(false); }

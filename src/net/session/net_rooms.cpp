/*
 * Draws the two waiting screens from the session manager's state, which it reads but never
 * changes. The loading screen turns the manager's piece counts into a bar frame. The error screen
 * polls the status each step and leaves once it is 0 or the manager is gone.
 */
#include "net/session/net_rooms.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "frontend/transition.h"
#include "net/session/objNetManager.h"

TILLWICK_KIND(objNetLoadingControl, {});
TILLWICK_KIND(objNetConnectRoomControl, {});

namespace {

// The loading art is drawn for a 320 by 180 screen.
double ArtScale() { return std::max(1.0, std::floor(std::min(GuiWidth() / 320.0, GuiHeight() / 180.0))); }

}  // namespace

void objNetLoadingControl::OnGui() {
  const objNetManager* manager = NetManager();
  if (!manager) return;
  const double progress =
      manager->zoZavRoomInitBufferSize > 0
          ? static_cast<double>(manager->zoZavRoomInitTotalSize) / manager->zoZavRoomInitBufferSize
          : 0;
  const double s = ArtScale();
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  // ArtScale gives a whole number, so the backdrop may need more to span the width: at 1366 by 768
  // the bar is drawn at 4 and the backdrop at about 4.27.
  const double cover = std::max(s, GuiWidth() / 320.0);
  DrawSpriteExt(sprLoadingBg, 0, cx, cy, cover, cover, 0, colors::kWhite, 1);
  // Frames run from 0 to 119: 30 of 40 pieces is 0.75, which gives frame 89.
  DrawSpriteExt(sprLoadingBar, std::floor(std::clamp(progress, 0.0, 1.0) * 119), cx, cy, s, s, 0,
                colors::kWhite, 1);
}

void objNetConnectRoomControl::OnStep() {
  const objNetManager* manager = NetManager();
  if ((!manager || manager->zoZavStatus == 0) && !TransitionRunning()) TransitionToRoom("rmInputSelect");
}

void objNetConnectRoomControl::OnGui() {
  const double s = ArtScale();
  DrawSpriteExt(sprLoadingBg, 0, GuiWidth() / 2.0, GuiHeight() / 2.0, std::max(s, GuiWidth() / 320.0),
                std::max(s, GuiWidth() / 320.0), 0, colors::kWhite, 1);
  DrawTextOutline(GuiWidth() / 2.0, GuiHeight() / 2.0 - 60, Localize("uiNetConnectError"), colors::kWhite, 1,
                  2, 2, 0);
}

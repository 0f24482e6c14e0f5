/*
 * Draws the age-rating badge, the notice line and the record link on the title, and runs the card
 * that the badge opens. The button's step and draw both take their positions from one layout
 * worked out afresh on each call, so the tap areas follow a change of GUI size. A tap counts only
 * while no blocking screen is open, and the card is itself one of those screens, so a second card
 * can't be opened over the first. The card closes itself: a press outside its inner area sets
 * kill, and later steps count opacity down until the instance is destroyed.
 */
#include "frontend/age_rating.h"

#include <string_view>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/localization.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"
#include "frontend/account_taps.h"
#include "platform/account.h"
#include "ui/common_dialog.h"
#include "ui/draw_state.h"

TILLWICK_KIND(obj8AgePlusBtn, {.depth = -1});
TILLWICK_KIND(obj8AgePlusDialog, {});

namespace {

// The badge and the notice line are small pictures drawn three and two and a half times their size;
// the card four times. Their areas are those of the pictures as drawn.
constexpr double kBadgeArt = 3;
constexpr double kLineArt = 2.5;
constexpr double kCardArt = 4;
constexpr double kLineScale = 1.3;

struct Layout {
  double tx = 0, ty = 0;
  double lineWidth = 0, lineHeight = 0;
  double bw = 0, bh = 0;
  double bx = 0, by = 0;
  TapArea badge, link;
};

Layout LayoutNow() {
  Layout l;
  const SpriteInfo& line = GetSprite(sprMainMenuBottomText);
  const SpriteInfo& badge = GetSprite(spr8AgePlus);
  l.lineWidth = line.width * kLineArt;
  l.lineHeight = line.height * kLineArt;
  l.tx = GuiWidth() / 2.0;
  l.ty = GuiHeight() - l.lineHeight * kLineScale / 2 - 20;
  l.bw = badge.width * kBadgeArt;
  l.bh = badge.height * kBadgeArt;
  l.bx = l.tx - l.lineWidth * kLineScale / 2 - 40;
  l.by = l.ty - 10;
  l.badge = {l.bx - l.bw / 2, l.by - l.bh / 2, l.bx + l.bw / 2, l.by + l.bh / 2};
  // Half of the link's width is bw * 5, so its left edge falls just right of the screen's centre:
  // with bw 60 and lineHeight 40 the centre is tx + 310.4, the width 600 and the left edge tx +
  // 10.4.
  const double linkX = l.tx + l.bw * 5 + l.lineHeight * kLineScale * 0.2;
  const double linkY = l.ty + 30;
  const double linkW = l.bw * 10;
  const double linkH = l.bh * 0.25;
  l.link = {linkX - linkW / 2, linkY - linkH / 2, linkX + linkW / 2, linkY + linkH / 2};
  return l;
}

// The screens in front of the title that take the badge's taps.
bool BlockedByScreen() {
  if (CommonDialogOpen()) return true;
  for (std::string_view name :
       {"uiSaveSelect", "uiModeSelect", "uiMutiCreateRoom", "uiMutiJoinRoom", "uiMutiSaveSelect",
        "uiMutiGameModeSelect", "obj8AgePlusDialog", "objMobileSettingMenuContrl", "objSaveDataDelDialog",
        "objZeploLogoutDialog", "objNetRoomNotFound"}) {
    // A name for which FindKind gives no kind is passed over and blocks nothing.
    if (const KindId kind = FindKind(name); kind && TheWorld().Any(kind)) return true;
  }
  return false;
}

}  // namespace

void obj8AgePlusBtn::OnStep() {
  if (BlockedByScreen() || !visible) return;
  const Layout l = LayoutNow();
  // The badge is tested before the link, so one press never does both; false leaves the second
  // touch point out.
  if (TappedIn(l.badge, false)) {
    Create<obj8AgePlusDialog>(0, 0, depth - 1);
    PlayTapSound(sndUiSelect);
  } else if (TappedIn(l.link, false)) {
    OpenEditionPage("registrationRecordUrl");
    PlayTapSound(sndUiSelect);
  }
}

void obj8AgePlusBtn::OnGui() {
  if (!visible) return;
  const Layout l = LayoutNow();
  DrawSpriteExt(spr8AgePlus, 0, l.bx, l.by, kBadgeArt * 1.12, kBadgeArt, 0, colors::kWhite, 1);
  DrawSpriteExt(sprMainMenuBottomText, 0, l.tx, l.ty, kLineArt * kLineScale, kLineArt * kLineScale, 0,
                colors::kWhite, 1);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  DrawTextOutline(l.tx, l.ty, Localize("uiMainMenuBottomText"), colors::kWhite, 1, 0.8, 0.8, 0);
  DrawTextOutline((l.link.left + l.link.right) / 2, l.ty + 24, Localize("uiZeploRecord"),
                  Color::Hex(0x9aa3b5), 1, 0.6, 0.6, 0);
  DrawReset();
}

void obj8AgePlusDialog::OnCreate() {
  kill = false;
  opacity = 1;
}

void obj8AgePlusDialog::OnStep() {
  if (kill) {
    opacity -= 0.1;
    // Ten subtractions of 0.1 from 1 leave a remainder of about 1e-16 instead of zero; the
    // tolerance ends the fade on the tenth step, where a test against 0 would need an eleventh.
    if (opacity <= 1e-9) {
      DestroyInstance(*this);
      return;
    }
  }
  const SpriteInfo& card = GetSprite(spr8AgePlusText);
  const double w = card.width * kCardArt * 0.875;
  const double h = card.height * kCardArt * 0.861;
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  const TapArea inner{cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2};
  double x = 0;
  double y = 0;
  // Contains includes the edges, so a press exactly on the border keeps the card open.
  if (FirstTouchPressed(x, y) && !inner.Contains(x, y)) {
    kill = true;
    PlayTapSound(sndMenuClose);
  }
}

void obj8AgePlusDialog::OnGui() {
  DimGui(opacity);
  const double cx = GuiWidth() / 2.0;
  const double cy = GuiHeight() / 2.0;
  DrawSpriteExt(spr8AgePlusText, 0, cx, cy, kCardArt, kCardArt, 0, colors::kWhite, 1);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  const Color ink = Color::Hex(0x4f2f34);
  SetColor(ink);
  DrawTextTransformed(cx, cy - 100, Localize("ui8AgePlusTitle"), 1.4, 1.4, 0);
  // Top alignment lets a longer text grow downwards from cy - 60, away from the title centred on
  // cy - 100.
  SetVAlign(VAlign::Top);
  DrawTextExtTransformed(cx, cy - 60, Localize("ui8AgePlusText"), 30, 520, 1, 1, 0);
  DrawReset();
}

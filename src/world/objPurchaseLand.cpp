/*
 * Steps a land marker through its fade, bounce and purchase, and draws it. Each step settles the
 * look first, then gathers the selection and confirms from the land offer hosts, then tests
 * whether a player stands on the land. A purchase goes ahead only with this land selected on a
 * host, a confirm and nobody in the way. The host or a lone player then pays and raises the land
 * in Buy, while a client sends a request. Bar confirms are flags on the hosts that the markers
 * share, so they are cleared once acted on.
 */
#include "world/objPurchaseLand.h"

#include <algorithm>

#include "assets/art/items.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "menus/land_offer.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "ui/draw_message.h"
#include "ui/draw_state.h"
#include "ui/number_text.h"
#include "ui/ui_input.h"
#include "world/current_lands.h"
#include "world/land_purchase.h"
#include "world/world_control.h"

TILLWICK_KIND(objPurchaseLand, {});

namespace {

constexpr Color kAffordLow = Color{131, 224, 76};
constexpr Color kAffordHigh = Color{220, 255, 112};
constexpr Color kRefused = Color{255, 0, 0};

double Seconds() { return Clock().Milliseconds() / 1000; }

double LocalCoins() {
  const objPlayer* player = LocalPlayer();
  return player ? player->coins : 0;
}

}  // namespace

bool objPurchaseLand::Selected() const {
  for (const LandOfferHost* host : LandOfferHosts()) {
    if (host->selectedLand.Get() == this) return true;
  }
  return false;
}

void objPurchaseLand::OnStep() {
  if (kill) {
    alpha = std::max(alpha - 0.1, 0.0);
    if (alpha <= 0) {
      DestroyInstance(*this);
      return;
    }
  } else {
    alpha = std::min(alpha + 0.1, 1.0);
  }
  // Bounces from 0.75 to full size over 60 steps. The count stops at 100 and the scale is then
  // left alone, until a confirm sets anim back to 0.
  if (anim < 100) {
    anim += 1;
    xscale = ElasticEaseOutShortcut(0.75, 1, anim, 60);
  }
  colorBlend = Wave(0, 1, 1.1, 0, Seconds());
  // canBuy still holds the last step's answer here, as the test for players on the land comes
  // further down.
  flagColor = canBuy && LocalCoins() >= static_cast<double>(cost)
                  ? MergeColor(kAffordLow, kAffordHigh, colorBlend)
                  : kRefused;
  cursorAnim = Wave(1, 1.1, 1, 0, Seconds());

  // A confirm is the bar's button, or away from touch the interact input or a click on the land. A click
  // counts only when it did not just change the selection and did not land on a screen control.
  // The pause is the taking host's: a press that just moved its selection here is no confirm, whatever
  // the other hosts hold.
  const bool touch = GameOptions().inputMethod == InputMethod::Touch;
  bool barConfirm = false;
  bool overControls = false;
  LandOfferHost* taker = nullptr;
  for (LandOfferHost* host : LandOfferHosts()) {
    if (host->IsBar() && host->barConfirm) barConfirm = true;
    if (host->selectedLand.Get() == this) taker = host;
    if (host->PointerOverControls()) overControls = true;
  }
  bool otherConfirm = !touch && taker && TheUiInput().pointerPressed && !taker->selectPause && !overControls;
  if (!touch && InputCheckPressed(LogicalInput::Interact)) otherConfirm = true;

  // Tests each objPlayer, not just the local one: a single player on the land is enough to block
  // it.
  canBuy = true;
  TheWorld().ForEach<objPlayer>([&](objPlayer& player) {
    if (LandBlockedByPlayer(x, y, player.BoundingBox())) canBuy = false;
  });

  if (!kill && canBuy && taker && (barConfirm || otherConfirm)) {
    anim = 0;
    // The flags are dropped before the purchase, or a later step or another selected marker could
    // take the same press for a new confirm.
    if (barConfirm) {
      for (LandOfferHost* host : LandOfferHosts()) {
        if (host->IsBar()) host->barConfirm = false;
      }
    }
    // A partner's purchase goes through the host, which raises the land and sends it back.
    if (isHost() || isNotConnect()) {
      Buy();
    } else if (isClient() && TheSession().ClientCanBuyIsland) {
      // No coins are taken on this branch: the client plays the sound, sends its request and lets
      // its markers go.
      SoundPlay(sndBuyLand, {.pitch = CosmeticRange(0.95, 1.05)});
      syncBuyIsLand(x, y, static_cast<int>(biome));
      KillLandMarkers();
    } else if (isClient()) {
      SoundPlay(sndCancel, {.pitch = CosmeticRange(0.9, 1.1)});
      DrawMessage(Localize("client_can_not_buy_island"));
    }
    return;
  }

  // Reached only when no confirm was taken above; pressGuard decides when a bar press still
  // standing is cleared from the hosts.
  if (pressGuard.Step(barConfirm)) {
    for (LandOfferHost* host : LandOfferHosts()) {
      if (host->IsBar()) host->barConfirm = false;
    }
  }
}

// Without a local player or enough coins this ends at the cancel sound and changes nothing.
// Otherwise the payment and the new land come before SaveGame, so that the save holds both, and
// the old markers are let go before the offer is run again.
void objPurchaseLand::Buy() {
  objPlayer* player = LocalPlayer();
  const LandPayment payment = PayForLand(player ? static_cast<long long>(player->coins) : 0, cost);
  if (!player || !payment.bought) {
    SoundPlay(sndCancel, {.pitch = CosmeticRange(0.9, 1.1)});
    return;
  }
  player->coins -= static_cast<double>(cost);
  SoundPlay(sndBuyLand, {.pitch = CosmeticRange(0.95, 1.05)});
  SpawnOwnedLand(x, y, biome);
  FeatSet(77, LandsFeatProgress(GetLandsOwned()));
  SaveGame();
  KillLandMarkers();
  RunLandOfferOnEveryHost();
  syncBuyIsLand(x, y, static_cast<int>(biome));
}

void objPurchaseLand::OnDraw() {
  const double s = xscale;
  SetColor(flagColor);
  SetAlpha(alpha / 2);
  DrawRoundRectangle(x - 80 * s, y - 80 * s, x + 80 * s, y + 80 * s, 12);
  DrawReset();
  if (!Selected()) return;
  const double scale = s * 1.5 * cursorAnim;
  // The shadow is a black copy 4 pixels right and down, at a quarter of the alpha. The flat colour
  // has to be lifted before the flag, or that would come out black too.
  SetFlatColor(colors::kBlack);
  DrawSpriteExt(sprPurchaseLand, 0, x + 4, y - 36, scale, scale, 0, colors::kWhite, alpha / 4);
  SetFlatColor(std::nullopt);
  DrawSpriteExt(sprPurchaseLand, 0, x, y - 40, scale, scale, 0, flagColor, alpha);
  const std::string price = StringAbbreviate(static_cast<double>(cost));
  // The price in the main font, drawn large and shrunk so that it stays sharp at the world's scale.
  SetHAlign(HAlign::Center);
  SetVAlign(VAlign::Middle);
  SetFont(GetMainFontLarge());
  const double text = s / 5;
  if (IsFontWestern()) {
    DrawTextOutline(x, y + 32, Localize("uiBuyLandFor") + " " + price + "C", colors::kWhite, alpha, text,
                    text, 0);
  } else {
    DrawTextOutline(x, y + 28, Localize("uiBuyLandFor") + "\n" + price, colors::kWhite, alpha, text, text, 0);
    DrawSpriteExt(sprCoin, 0, x, y + 52, s, 1, 0, colors::kWhite, alpha);
  }
  DrawReset();
}

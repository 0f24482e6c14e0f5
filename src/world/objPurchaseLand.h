#pragma once

#include "engine/base/color.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"
#include "world/land_grid.h"
#include "world/land_purchase.h"

// The purchase marker on a land that can be bought next. It stands at the land's centre, fades in
// while it bounces, shows green when the player can pay and red when not (or while the player stands
// on the land), draws its flag and price while it is the selected one of a buy-land view, and carries
// out the purchase when the player confirms: the coins go, the land rises with its objects, the game
// is saved and the offer moves on to the new frontier.
class objPurchaseLand : public Instance {
 public:
  long long cost = 0;
  Biome biome = Biome::Grass;
  bool kill = false;
  double anim = 0;
  bool canBuy = false;
  Color flagColor = colors::kWhite;
  double colorBlend = 0;
  double cursorAnim = 1;
  double alpha = 0;
  ConfirmPressGuard pressGuard;

  void OnStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objPurchaseLand, Instance, cost, kill, anim, canBuy, colorBlend, cursorAnim, alpha)

 private:
  bool Selected() const;
  void Buy();
};

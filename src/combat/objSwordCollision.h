#pragma once

#include <vector>

#include "engine/runtime/instance.h"

// The reach of one sword swing. It lives for the frame of the swing only: everything it touches in that
// frame takes the player's hit once, then it is gone. Enemies are hit by any sword; livestock too; world
// objects and plants only by the cosmic blade. The crystal and demon swords add frost and fire.
class objSwordCollision : public Instance {
 public:
  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnCollision(Instance& other) override;
  // Three kills in one swing earn the cleave feat.
  void OnDestroy() override;

 private:
  std::vector<int> touched_;
  // The enemies this swing was strong enough to kill.
  int enemiesKilled_ = 0;
};

// Swings the sword: the swing sound, 0.25 energy, and a hitbox 16 pixels before the player, toward the
// pointer with keyboard and mouse, else to the side it faces. Nothing is used up, so it answers false.
bool UseSword(int item);

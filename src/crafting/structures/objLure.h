#pragma once

#include "crafting/structures/furniture.h"

// The animal lure: placed from its item, it calls the farm animals of the neighbourhood. Those off
// screen within 512 pixels come to wait just outside the view, from where they find the lure and walk
// to it; broken, it lets every animal heading for it go back to wandering.
class objLure : public Furniture {
 public:
  void OnCreate() override;
  void OnDestroy() override;

 protected:
  Traits Describe() const override;
};

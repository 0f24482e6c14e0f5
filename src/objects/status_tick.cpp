#include "objects/status_tick.h"

#include "engine/runtime/world.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parStructure.h"

namespace {

constexpr double kTickFrames = 20;

// Counters are not clamped: one set to a value that is no multiple of 20 ends a little below 0.
void CountDown(double& counter) {
  if (counter > 0) counter -= kTickFrames;
}

}  // namespace

bool StatusTickActs(const GameObject& self) {
  return self.burn > 0 || self.poison > 0 || (self.hp <= 0 && self.DiesOfHitPoints());
}

bool HandleObjectCooldowns(GameObject& self) {
  if (self.Is<parObject>()) CountDown(self.regenDelay);
  CountDown(self.killedByPlayer);
  if (self.burn > 0) self.OnBurnTick();
  if (self.poison > 0 && !self.ShrugsOffPoison()) self.OnPoisonTick();
  CountDown(self.rainbow);
  if (auto* structure = Cast<parStructure>(&self)) CountDown(structure->builderScroll);
  if (self.hp <= 0 && self.DiesOfHitPoints()) {
    DestroyInstance(self);
    return true;
  }
  return false;
}

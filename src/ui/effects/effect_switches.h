#pragma once

// The two hidden switches that effects read: floating damage numbers over struck creatures, and the
// squeaky little lasers of baby droids. Both start off; on desktop systems the start-up copies them
// from the secret settings, on phones they stay off.
struct EffectSwitchState {
  bool damageNumbers = false;
  bool babyDroids = false;
};
EffectSwitchState& EffectSwitches();

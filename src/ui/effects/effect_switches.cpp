/*
 * Keeps one shared set of effect switches, made on first use and changed through the reference.
 */
#include "ui/effects/effect_switches.h"

EffectSwitchState& EffectSwitches() {
  static EffectSwitchState switches;
  return switches;
}

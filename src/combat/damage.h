#pragma once

class Instance;

// How creatures and hazards hurt the player, and how traps hurt creatures. Every hit on the player goes
// through DmgPlayer, which decides whether it lands at all (dead, still blinking from the last hit, a
// cutscene, a dodge) and then takes the hearts with all the feedback of being hurt.

// The orange of the player's hurt flash, as the engine's colour number.
inline constexpr int kPlayerHurtColor = 3982335;
// Frames of invulnerability after a hit lands, and the grace added for a hit refused in a cutscene.
inline constexpr double kHurtInvulnerability = 120;
inline constexpr double kCutsceneGrace = 30;

// Damages the local player by `dmg` hearts. `avoidDodge` skips the dodge roll. True when it landed.
bool DmgPlayer(double dmg, bool avoidDodge = false);
// The local player's dodge chance in per cent, from boots, the evasion skill, a shield and the dragon's
// heart buff; 0 without a player.
double PlayerDodgeChance();
// Damages any creature by its kind: the player through DmgPlayer, enemies and critters as a creature
// hit (capturable bugs excepted); nothing for anything else or an instance that is gone.
void DmgEntity(Instance* instance, double dmg);

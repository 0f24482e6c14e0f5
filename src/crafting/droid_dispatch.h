#pragma once

// The droid dispatcher: once a frame it hands the idle droids their chores near the local player, in
// order of priority: the laser at natural resources, ripe crops and enemies, then fetching ground items
// that a store can take, emptying fish traps, opening small chests and tending animals; droids left
// over follow the player. It only writes jobs; each droid carries its job out itself.
void HandleDroids();

// How near a candidate must be, box to box with the player.
inline constexpr double kDroidReach = 192;

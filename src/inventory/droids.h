#pragma once

#include <functional>
#include <vector>

// The player's droids are followers, never inventory slots. Each following droid is known by its skin,
// an id into the droid name table; droids working at structures count only as a number.

inline constexpr int kDroidSkins = 108;

// The skins of the following droids, in the order they were gained.
std::vector<int>& FollowingDroids();
int& AssignedDroids();

// Whoever makes the follower instances listens here; it gets the skin of each new droid.
using DroidSpawner = std::function<void(int skin)>;
void SetDroidSpawner(DroidSpawner spawner);

// Gains `count` droids with skins drawn at random, avoiding skins already following while a free one is
// likely to be found (60 draws, then a repeat is accepted).
void GainDroids(int count);

#pragma once

#include <array>
#include <deque>
#include <optional>
#include <string>

#include "engine/base/math.h"

// Feats: the game's 103 long-term goals. Each has a progress in percent and a completed flag. Rules
// all over the game move the progress; the feat step of the world controller's end step turns a met
// goal into a completed one, announces it with a banner and keeps the count. A completed feat unlocks
// its cosmetic and counts toward the total that the extras read.

inline constexpr int kFeatCount = 103;

struct FeatTable {
  // Percent; 100 or more means the goal is met. May be fractional and may pass 100.
  std::array<double, kFeatCount> progress{};
  std::array<bool, kFeatCount> unlocked{};
  int completedFeats = 0;
  // The centre of the nearest open-water cell, while feat 48 is open and any is left.
  std::optional<Vec2> waterproofLocation;
};

FeatTable& Feats();
// A new game's table: nothing met, nothing completed.
void ResetFeats();

bool FeatDone(int feat);
// The feats that a single-island or speed-run game hands out at its start, silently: what the mode
// puts out of reach. They are never completed in play, so never reported as achievements.
inline constexpr std::array kSingleIslandStartFeats{95, 88, 96, 97, 98};
inline constexpr std::array kSpeedRunStartFeats{28, 95, 97, 98};
// The progress writers of the game's rules; both leave a completed feat (or a number out of range)
// alone. Completion is left to the feat step.
void FeatSet(int feat, double progress);
void FeatAdd(int feat, double step);

// Field 0 the feat's name, field 1 its description; anything else has no text.
std::optional<std::string> GetFeatData(int feat, int field);

// The collectors of tools (feat 79) and accessories (feat 80), computed from the local player's gear.
// Each completes its feat on the spot at 100, silently, and returns the tier sum.
int FeatToolCollector();
int FeatAccessoryCollector();

// The feats that an item earns the moment it is gained, into the bag or a store, before it is added:
// royal steel or clothing, a piece of void or of cosmic gear, a sigil, the poop held so far, and one of
// the four greatest rods while all four are worn.
void FeatsOnGain(int item);
// Eating a gem with Calciverous learned.
void FeatsOnUse(int item);
// Whether the local player wears the four greatest rods at once.
bool GreatestRodsWorn();

// The feats that follow what the player holds (the four gems, jelly, poop, the hoards), after an item
// of the world was picked up into the bag or a vault.
void FeatsAfterPickUp(int item);

// The feat banner's record, stepped by the world controller and drawn by the HUD.
struct FeatBanner {
  int feat = -4;
  double framesLeft = 0;
  double scale = 0;
  double flash = 0;
  double opacity = 0;
  double ease = 0;
  // Completed feats waiting for their banner, oldest first.
  std::deque<int> queue;
};
FeatBanner& TheFeatBanner();
// How far down the GUI the banner's band reaches at its full size; screens that stand while a banner
// plays keep their lines below it.
inline constexpr double kFeatBannerBottom = 200;

// What the feat step reads of the running game.
struct FeatFacts {
  bool playerExists = false;
  bool inGameRoom = false;
  int lands = 0;
  double coins = 0;
  double hpMax = 0;
  double playTime = 0;
  bool singleIsland = false;
  bool speedRun = false;
};
FeatFacts CurrentFeatFacts();

// The end step's feat pass: the formula feats, the mode feats, then completion of every met feat in
// increasing order (mod event, banner queue), the recount and the installation's best total. Does
// nothing without a player.
void FeatStep(const FeatFacts& facts);
// One frame of the banner: counts the shown one down, then takes the next from the queue with its sound.
// `held` while a screen stands where the banner shows.
void FeatBannerStep(bool held = false);
void DrawFeatBanner();

// A feat's icon: its emblem on a gold medal when completed, a grey medal and a dark emblem when open.
void DrawFeatIcon(int feat, bool completed, double x, double y, double scale, double alpha);

#pragma once

#include <string>
#include <vector>

// Feats reported to the achievement service of the running platform: trophies on the PlayStation 4,
// achievements on the Xbox One, the stores' game-service achievements on iOS and Android. The posts are
// fire-and-forget; the desktops and the Switch offer no achievements.

// Reports a completed feat (0 to 102).
void UnlockAchievement(int feat);

// The Android store listing's id of each feat, built from the edition's "androidAchievementPrefix".
const std::vector<std::string>& AndroidAchievementIds();

// The phone stores' game services: posts the progress of an achievement. Kept in "achievements.json"
// of the data folder once the service has taken it.
void StorePostAchievement(std::string_view platform, std::string_view id, double percent);
// What the store of `platform` ("ios" or "android") holds as completed.
std::vector<std::string> StoreAchievements(std::string_view platform);

// Once a frame: on the Xbox One every feat the save holds as unlocked is posted again on the first
// frame of play after start-up and after each visit to the main menu.
void AchievementsStep();

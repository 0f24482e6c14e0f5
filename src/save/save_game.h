#pragma once

#include <functional>

// Saving on the events that call for it: a land bought, a menu closed. The menus only say when; how the
// game and the configuration are written belongs to the save system, which installs both writers when
// it starts. Until it has, neither call writes anything.

void SaveGame();
void SaveGameConfig();

// Installs the writers; an empty function removes one.
void SetGameSavers(std::function<void()> saveGame, std::function<void()> saveConfig);

#pragma once

#include <optional>
#include <string>

// Looking at saves without playing them, for the tools that test the game.

// How many saves, full or quick, this run has written.
int SavesWritten();

// Reads a slot's main file and the file of the zone it was saved in whole, as a load would, without
// applying them: the reason the load would refuse it, or nothing when it would load.
std::optional<std::string> SlotUnreadable(int slot);

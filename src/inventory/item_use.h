#pragma once

#include <functional>
#include <string>

class ContentRegistry;

// Using an item: whatever its record's use behaviour says, a function of the game's own or one of a
// mod's. The use routines read the local player's selection and spend its energy themselves; the
// caller only decides when a use may happen.

// Runs a mod's function for an item: the mod's ID, the function's name, the item. True when one item
// was used up. The mod system installs it while mods are loaded.
using ModItemUse = std::function<bool(const std::string& mod, const std::string& function, int item)>;

// The registry whose records name the use behaviours; the game installs it when it builds one, and
// clears it with nullptr before it goes.
void SetItemUseRegistry(const ContentRegistry* registry);
void SetModItemUse(ModItemUse runner);

// Uses `item`; true when one item was used up. An item without a use, an id with no record, or a mod
// function while no mods are loaded does nothing and answers false.
bool UseItem(int item);

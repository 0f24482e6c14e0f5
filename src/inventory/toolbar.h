#pragma once

#include <vector>

// The toolbar: the short row of things the player holds in turn. It is never edited entry by entry but
// rebuilt from two sources: the worn items of the gear categories the player keeps on it, then the held
// items whose ids are flagged in the game-wide whitelist, in slot order, at most 14 entries counting
// gear. The selection indexes the rebuilt list.

inline constexpr int kToolbarMaxEntries = 14;

// The flagged ids. Saved with the character.
std::vector<int>& ToolbarWhitelist();
// Resets the whitelist to the game's defaults: bottles, bombs, potions, scrolls, the early seeds, the key,
// landfill, the nuclear items and everything placeable.
void ToolbarInit();
bool ToolbarItemIsFlagged(int item);
// Neither changes anything while the toolbar is locked; neither rebuilds.
void ToolbarItemFlag(int item);
void ToolbarItemUnflag(int item);

// The rebuild. While locked only a forced rebuild changes anything.
void ToolbarRefresh(bool forced = false);
// Both rebuild afterwards, so an entry keeps its place only when it is flagged and held.
void ToolbarAdd(int item, int index = -1);
void ToolbarRemove(int item);
// The selected item, kNoItem for an empty toolbar; a stale selection is put back on the first entry.
int ToolSelected();
// Selects the item when it stands on the toolbar, and lets the player react.
void ToolbarSelect(int item);

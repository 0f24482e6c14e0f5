#pragma once

// Whether play is in the island room itself rather than a dungeon, the void or a menu room. Vault
// routing and the toolbar's scrolls, seeds and placeables exist only there.
bool InGameRoom();

#pragma once

// Whether a menu is up. Play input is ignored while it is true, and the player opens the player menu
// only while it is false. It answers at the first of these that holds: an instance of `parMenu`; the
// inventory, crafting or build menu; the phone settings screen; the character screen; the phone button
// bar in its buy-land mode; any node-UI manager that counts as a menu (the toolbar and the pinned
// recipe do not).
bool IsMenuOpen();

// The phone button bar registers how to ask whether it is in its buy-land mode; without it the test
// answers false.
void SetBuyLandModeTest(bool (*test)());
// The side panel registers how to ask whether its chat line takes text: the keys type then, and play
// waits.
void SetChatEntryTest(bool (*test)());

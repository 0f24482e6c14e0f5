/*
 * Compares the current room's name with one fixed string.
 */
#include "inventory/game_room.h"

#include "engine/runtime/room.h"

bool InGameRoom() { return CurrentRoomName() == "rmGame"; }

#pragma once

#include <cstdint>
#include <functional>
#include <span>

#include "engine/runtime/kind.h"

class Instance;
class objNetManager;

// The invitation to change room together.
bool enterDungeonHandle(objNetManager& manager);
// True while the host runs an entrance's enter action for an accepted invitation.
bool EnterActionRunning();
void startDungeonBeInvite(objNetManager& manager);
void ReceiveEntrance(objNetManager& manager, std::span<const std::uint8_t> body);
// Marks the one tower of `kind` that an invitation is for, and clears the mark of every other.
void MarkTower(KindId kind, const std::function<bool(const Instance&)>& chosen);
void DrawInviteDialog(objNetManager& manager);
// The invitation dialogs wait for this player's answer: state 2 (own) and 6 (received).
bool isInviteDialogOn(const objNetManager& manager);
bool isBeInviteDialogOn(const objNetManager& manager);
// Either dialog waits in a session: the player stands still and the touch controls hide meanwhile.
bool InviteDialogWaiting();

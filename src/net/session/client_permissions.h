#pragma once

#include "engine/runtime/reflection.h"

// What the host of a two-player game lets the partner do: build, buy lands and use the shared
// storehouse. The host changes them on its settings page; the session sends them to the partner.
struct ClientPermissions {
  bool canBuild = false;
  bool canBuyLand = false;
  bool canUseStorehouse = false;

  TILLWICK_FIELDS(ClientPermissions, NoFields, canBuild, canBuyLand, canUseStorehouse)
};

ClientPermissions& TheClientPermissions();

// Sends the three permissions to the partner; the session manager connects it. Without it the host's
// changes stay on this machine.
using PermissionsSender = void (*)();
void SetPermissionsSender(PermissionsSender sender);
void SyncRoomInfo();

/*
 * Holds the single permissions object and a replaceable sender, through which SyncRoomInfo passes
 * changes on; with no sender set, that call does nothing.
 */
#include "net/session/client_permissions.h"

namespace {

PermissionsSender& Sender() {
  static PermissionsSender sender = nullptr;
  return sender;
}

}  // namespace

ClientPermissions& TheClientPermissions() {
  static ClientPermissions permissions;
  return permissions;
}

TILLWICK_GLOBALS(ClientPermissions, TheClientPermissions());

void SetPermissionsSender(PermissionsSender sender) { Sender() = sender; }

void SyncRoomInfo() {
  if (Sender()) Sender()();
}

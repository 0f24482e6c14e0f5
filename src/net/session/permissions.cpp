/*
 * Keeps the single SessionPermissions object, made at the first call and shared by every caller.
 */
#include "net/session/permissions.h"

SessionPermissions& ThePermissions() {
  static SessionPermissions permissions;
  return permissions;
}

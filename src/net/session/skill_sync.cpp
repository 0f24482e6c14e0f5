/*
 * Keeps one process-wide flag, so repeated requests before a take collapse into one.
 */
#include "net/session/skill_sync.h"

namespace {

bool& Pending() {
  static bool pending = false;
  return pending;
}

}  // namespace

void RequestSkillSync() { Pending() = true; }

bool TakeSkillSyncRequest() {
  const bool was = Pending();
  Pending() = false;
  return was;
}

#include "world/zone_travel.h"

#include <string>

#include "core/game_state.h"
#include "frontend/game_mode.h"
#include "frontend/transition.h"
#include "net/session/objNetManager.h"
#include "save/load/game_save.h"
#include "save/save_files.h"

void ZoneGoTo(Zone zone) {
  const bool current = zone == Zone::Void ? false : zone == Zone::Main ? IsMainZone() : false;
  if (current) return;
  // A host's partner follows it to the new zone.
  if (objNetManager* manager = NetManager()) manager->hostLeavesZone();
  SaveGame();
  const std::string target(zone == Zone::Void ? kVoidZoneSaveId : kMainZoneSaveId);
  TheGameEntry().zoneLoadTarget = target;
  // Back on the island its own music comes again; the void's was started by the portal.
  TransitionToZone(target, zone == Zone::Main);
}

bool ZoneTargetIsVoid() { return TheGameEntry().zoneLoadTarget == kVoidZoneSaveId; }

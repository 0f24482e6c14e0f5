/*
 * Gives a new instance its network id first, so that an announcement finds it already set.
 */
#include "objects/parZOZavObject.h"

#include "net/session/kill_credit.h"
#include "net/session/objNetManager.h"

TILLWICK_KIND(parZOZavObject, {});

void parZOZavObject::OnCreate() {
  zozav_uuid = createZOZavUUID();
  obj_destroy_zozav_player_id = 0;
  if (AnnouncedAtCreation()) AnnounceNetCreation(*this);
}

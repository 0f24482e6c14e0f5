#pragma once

#include <cstdint>

#include "objects/game_object.h"

// The root of everything that both machines of a two-player game hold: it gives each instance the
// network id by which messages name it. Offline the id is handed out all the same, so that a session
// begun later finds every instance named.
class parZOZavObject : public GameObject {
 public:
  std::uint32_t zozav_uuid = 0;
  // The relay id of the player whose reported hit made the host destroy this; 0 for the host's own doing.
  std::int32_t obj_destroy_zozav_player_id = 0;

  // Takes its id and, on the host of a session, announces itself to the partner, unless it waits to
  // be ready (below).
  void OnCreate() override;
  // On the host of a session, tells the partner that it is gone.
  void OnDestroy() override;

  TILLWICK_FIELDS(parZOZavObject, GameObject, zozav_uuid, obj_destroy_zozav_player_id)

 protected:
  // A kind whose look its creator settles after the create event announces itself once it is settled.
  virtual bool AnnouncedAtCreation() const { return true; }
};

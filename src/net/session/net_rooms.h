#pragma once

#include "engine/runtime/instance.h"

// The two rooms a joining player waits in. The loading room shows how much of the host's room has
// arrived; the connection-error room says that the session could not be reached and, once the session
// manager has wound the session down, goes back to the start.
class objNetLoadingControl : public Instance {
 public:
  void OnGui() override;
};

class objNetConnectRoomControl : public Instance {
 public:
  void OnStep() override;
  void OnGui() override;
};

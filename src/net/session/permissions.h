#pragma once

// What the host of a two-player game lets its guest do, as the session last received it. A guest
// without a grant is told so when it tries; the host and a single player are never asked.
struct SessionPermissions {
  bool clientCanBuilding = false;
};

SessionPermissions& ThePermissions();

#pragma once

#include <array>
#include <cstdint>

#include "engine/runtime/reflection.h"

// The game-wide values of a two-player session that the rest of the game reads: what the host lets the
// partner do, and the shared chest that both players reach. The permissions are set true whenever the
// create-room screen opens and changed by the host's settings rows; they are never saved.
struct SharedChestSlot {
  int item = -4;
  int count = 0;
  int lockedItem = -4;
};
struct SharedChestLook {
  int animation = 0;
  double scaleA = 0;
  double scaleB = 0;
  int tint = 16777215;
};

struct SessionGlobals {
  bool ClientCanBuilding = false;
  bool ClientCanBuyIsland = false;
  bool ClientCanUseRepository = false;
  bool SharedRepositoryLocked = false;
  bool SharedRepositoryHave = false;
  std::array<SharedChestSlot, 9> SharedRepository_Slot{};
  std::array<SharedChestLook, 9> SharedRepository_StorageSlot{};

  TILLWICK_FIELDS(SessionGlobals, NoFields, ClientCanBuilding, ClientCanBuyIsland, ClientCanUseRepository,
                  SharedRepositoryLocked, SharedRepositoryHave)
};

SessionGlobals& TheSession();

#pragma once

#include <string>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The store's own leaderboard screen, as the phone store shows it over the game: every board with its
// best ten, until a tap, Interact or B puts it away. It belongs to the store, not to the game's screens,
// and takes the input while it stands.
class objStoreLeaderboard : public Instance {
 public:
  double fade = 0;
  bool closing = false;

  void OnCreate() override;
  void OnBeginStep() override;
  // In the last pass of the GUI, over the game screens' own buttons.
  void OnGuiEnd() override;

  TILLWICK_FIELDS(objStoreLeaderboard, Instance, fade, closing)

 private:
  struct Board {
    std::string name;
    std::vector<std::string> lines;
  };
  std::vector<Board> boards_;
};

// Opens the screen unless it is open already.
void OpenStoreLeaderboard();

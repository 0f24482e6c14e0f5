#pragma once

#include <string>

#include "objects/creatures/parNPC.h"

// The archaeologist who keeps the museum. Until every bundle is complete she talks of the collection;
// once all eight are, her next talk ends in a chest with the ninth seal. To a player who already wears
// the seal she only chats.
class objArchaeologist : public parNPC {
 public:
  std::string quest = "gear";
  std::string state = "notComplete";
  bool rewardPending = false;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnUse() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objArchaeologist, parNPC, quest, state, rewardPending)

 private:
  bool PlayerClose() const;
  bool Speaking() const;
  void Reward();
  double prompt_ = 0;
};

// The lines of a talk in a quest state: the keys in the order they are said.
std::vector<std::string> ArchaeologistLines(const std::string& quest, const std::string& state, int chatter);

#pragma once

#include <functional>
#include <string>

#include "objects/creatures/parNPC.h"

// The people who stand on the islands with quests: each takes its NPC record, its first quest, and the
// rewards of its completion callbacks, and some have a way of their own (night only, fading in, a
// running joke, mining).

class objGoblin : public parNPC {
 public:
  void OnCreate() override;
  void OnQuestCallback(const std::string& name) override;
};

class objPrincess : public parNPC {
 public:
  void OnCreate() override;
  void OnQuestCallback(const std::string& name) override;
};

class objOldMan : public parNPC {
 public:
  void OnCreate() override;
  void OnQuestCallback(const std::string& name) override;
};

// Chatter only.
class objGrumpy : public parNPC {
 public:
  void OnCreate() override;
};

class objEngineer : public parNPC {
 public:
  void OnCreate() override;
  void OnQuestCallback(const std::string& name) override;
};

class objWizard : public parNPC {
 public:
  void OnCreate() override;
  void OnQuestCallback(const std::string& name) override;
};

class objDruid : public parNPC {
 public:
  void OnCreate() override;
  void OnQuestCallback(const std::string& name) override;
};

// Strikes the giant crystal of its land every few seconds, and talks of something else once it is gone.
class objMiner : public parNPC {
 public:
  double toolSwing = 0;
  double swing_timer = 0;

  void OnCreate() override;
  void OnEndStep() override;
  void OnDraw() override;
  // One tick of the miner's work, every 20 frames.
  void MinerTick();

  TILLWICK_FIELDS(objMiner, parNPC, toolSwing, swing_timer)
};
// The world loop's miner phase.
void HandleMiners();
// The giant crystal is gone: every miner talks of that now.
void MinersAfterCrystal();

// Asks for ten bones, then calls up four hexers and fades away.
class objHexerChallenge : public parNPC {
 public:
  bool kill = false;

  void OnCreate() override;
  void OnEndStep() override;
  void OnQuestCallback(const std::string& name) override;
  bool Saved() const override { return !kill; }

  TILLWICK_FIELDS(objHexerChallenge, parNPC, kill)
};

// Waits for the eight museum bundles, then gives the ninth seal.
class objArchaeologist : public parNPC {
 public:
  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnBeginStep() override;
  void OnQuestCallback(const std::string& name) override;
};
// How many of the museum's eight bundles are complete; the museum connects it.
std::function<int()>& MuseumBundlesComplete();

// Only seen right beside it until the first talk.
class objGhost : public parNPC {
 public:
  void OnCreate() override;
  void OnEndStep() override;
  void OnQuestCallback(const std::string& name) override;
};

// Every so often, with the player close by, strikes a pose and leaves a little present.
class objFoxmage : public parNPC {
 public:
  double poopJokeTimer = 0;

  void OnCreate() override;
  void OnEndStep() override;
  void OnAnimationEnd() override;
  void OnQuestCallback(const std::string& name) override;

  TILLWICK_FIELDS(objFoxmage, parNPC, poopJokeTimer)

 private:
  void Dab();
};

// Shows herself only at night.
class objFairyQueen : public parNPC {
 public:
  void OnCreate() override;
  void OnBeginStep() override;
  void OnEndStep() override;
  void OnQuestCallback(const std::string& name) override;
};

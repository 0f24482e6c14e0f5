#pragma once

#include "objects/placed/parSpecialObject.h"
#include "objects/placed/solved_state.h"

// The pillars the player pushes into the ground. Frame 0 is up and the last frame down; a pillar
// part way down already counts as down. Each kind judges its puzzle when a pillar's sinking ends, and
// once a puzzle is solved the later endings of the same push only rest.

// The shared motion of every pillar: sinking forward, rising backward, resting at either end.
class PillarBase : public parSpecialObject {
 public:
  void OnCreate() override;
  void OnDraw() override;

  // Starts to sink or to rise.
  void Sink();
  void Rise();
  // Resting up at frame 0, neither sinking nor rising.
  bool RestingUp() const;
  // Whether this pillar counts as down for its puzzle: anything but resting up.
  bool CountsDown() const { return !RestingUp(); }

 protected:
  // Ends the motion at the frame it was heading for; true when that is the bottom.
  bool RestAfterMotion();
  // The warm glow of an unpushed rune or lava pillar.
  void DrawGlow() const;
};

// Island puzzle of four pillars with four carved looks (template "1"); the looks must go down in order
// 1, 2, 3, 4, which only shows once the fourth is down.
class objPushDownPillar : public PillarBase, public SolvedState {
 public:
  bool solved = false;

  void OnCreate() override;
  void OnStep() override;
  void OnUse() override;
  void OnHit() override;
  void OnAnimationEnd() override;
  bool SavedSolved() const override { return solved; }
  void RestoreSolved(bool isSolved, int) override { solved = isSolved; }
  // 1 to 4, the carving on its face.
  int Look() const;

  TILLWICK_FIELDS(objPushDownPillar, PillarBase, solved)
};

// A pillar carved with a rune. Twelve stand in a ring on an island land (template "h"), ordered by
// their place on the ring; six stand in the fire temple, ordered by the temple's layout.
class objRunicPillar : public PillarBase, public SolvedState {
 public:
  int order = 0;
  bool solved = false;

  void OnCreate() override;
  void OnStep() override;
  void OnUse() override;
  void OnHit() override;
  void OnAnimationEnd() override;
  void OnDraw() override;
  bool SavedSolved() const override { return solved; }
  void RestoreSolved(bool isSolved, int) override { solved = isSolved; }

  TILLWICK_FIELDS(objRunicPillar, PillarBase, order, solved)
};

// The order of a ring pillar from its place on its land: the sides of a five-by-five square without
// its corners, numbered 1 to 12; nothing for a place off the ring.
std::optional<int> RunicRingOrder(double x, double y);

// The lights-out board: pushing a pillar turns it and its four neighbours 48 pixels away. All 16 down
// solves an island board (template "p"), all 36 the volcano tower's.
class objVolcanoPushDownPillar : public PillarBase, public SolvedState {
 public:
  bool down = false;
  bool solved = false;

  void OnCreate() override;
  void OnStep() override;
  void OnUse() override;
  void OnHit() override;
  void OnAnimationEnd() override;
  void OnDraw() override;
  bool SavedSolved() const override { return solved; }
  void RestoreSolved(bool isSolved, int) override { solved = isSolved; }
  // Turns this pillar over: down when it stands at frame 0, else up.
  void Toggle();
  // A layout's pillar that starts pushed down.
  void StartDown();

  TILLWICK_FIELDS(objVolcanoPushDownPillar, PillarBase, down, solved)
};

#pragma once

#include "objects/placed/parHerb.h"
#include "objects/placed/parSpecialObject.h"
#include "objects/placed/solved_state.h"

// The island's numbered puzzles besides the pillars: skull braziers lit by fire, a ring of mushrooms
// struck in the colours of the rainbow beside it, bells rung to a tune, the rune pictures that hint at
// the orders; and the fire temple's braziers.

// Four braziers on a land (template "0"); fire, a blast or the demon pickaxe lights them. The four lit
// pay a chest at the land's centre.
class objSkullBrazier : public parSpecialObject, public SolvedState {
 public:
  // Lit.
  bool solved = false;

  void OnCreate() override;
  void OnHit() override;
  void OnUse() override;
  void OnBurnTick() override;
  void OnAnimationEnd() override;
  bool SavedSolved() const override { return solved; }
  void RestoreSolved(bool isSolved, int) override;

  TILLWICK_FIELDS(objSkullBrazier, parSpecialObject, solved)
};

// Every brazier of the fire temple lit pays three small chests; once paid, all burn on every visit.
class objFireTempleBrazier : public parSpecialObject {
 public:
  // Lit.
  bool solved = false;

  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
  void OnUse() override;
  void OnBurnTick() override;
  void OnAnimationEnd() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objFireTempleBrazier, parSpecialObject, solved)
};

// One of six coloured mushrooms (template "M"); struck in rainbow order, red, orange, yellow, green,
// cyan, magenta, they pay a chest and the solved ring vanishes.
class objMushroom : public parHerb {
 public:
  // 0 red, 1 yellow, 2 magenta, 3 cyan, 4 orange, 5 green.
  int colorIndex = 0;
  // Lit by a strike.
  bool effectActive = false;

  void OnCreate() override;
  void OnBeginStep() override;
  void OnStep() override;
  void OnHit() override;
  void OnDraw() override;
  Color Colour() const;

  TILLWICK_FIELDS(objMushroom, parHerb, colorIndex, effectActive)
};

// The rainbow that keeps its ring whole (template "R"): on its first end of frame it fills in missing
// mushrooms near it and numbers the ring's colours again.
class objRainbow : public parSpecialObject {
 public:
  bool checked = false;

  void OnCreate() override;
  void OnEndStep() override;
  void OnDraw() override;

  TILLWICK_FIELDS(objRainbow, parSpecialObject, checked)
};

// Three bells (template "b"), low, middle and high, rung to an eleven-note tune.
class objBell : public parSpecialObject {
 public:
  // 1, 2 or 3: the note it rings.
  int pitch = 1;

  void OnCreate() override;
  void OnUse() override;
  void OnHit() override;

  TILLWICK_FIELDS(objBell, parSpecialObject, pitch)
};

// The wanted bell at each step of the tune, steps 0 to 10.
int BellWanted(int step);
// The mushroom colour wanted at each step of the ring, steps 0 to 5.
int MushroomWanted(int step);

// A flat rune picture on the ground, drawn in the style of its biome, beside a puzzle or a quest giver.
class objRunicHint : public parSpecialObject {
 public:
  void OnCreate() override;
  void OnStep() override;
  void OnHit() override;
};

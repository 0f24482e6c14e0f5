#pragma once

#include <algorithm>
#include <array>
#include <string>

#include "objects/creatures/parNPC.h"

// Velkin the jester and the trivia show. A talk starts a scripted show of 17 steps: eight questions,
// each with three answer boxes that rise from the bottom of the screen, a comment after each answer and
// a farewell, then a chest and a feat. Every answer is accepted: it is a show, not an exam. The jester
// keeps its step where other NPCs keep a quest, and leaves once the show is over.
class objVelkin : public parNPC {
 public:
  // 0 not started, 1 to 16 the show, 17 over.
  int step = 0;
  bool kill = false;

  void OnCreate() override;
  void OnAlarm(int index) override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnUse() override;
  bool UsableNow() const override { return step == 0 && !kill; }
  bool Saved() const override { return !kill; }
  std::optional<int> QuestNumber() const override { return step; }
  void RestoreQuestNumber(int saved) override;
  void ReceiveQuestNumber(int shown) override { step = std::clamp(shown, 0, 17); }

  TILLWICK_FIELDS(objVelkin, parNPC, step, kill)
};

// The show's screen while it runs: a rainbow backdrop behind the jester and the player, and the three
// answer boxes with their input.
class objVelkinTriviaControl : public Instance {
 public:
  static constexpr int kBoxes = 3;

  Ref<objVelkin> jester;
  bool showAnswers = false;
  double rainbowAlpha = 0;
  int triviaQuestions = 17;
  int buttonSelected = 1;
  double cursorAnim = 0;
  double inputMoveCd = 0;
  bool mouseInput = false;
  bool optionTouch = false;
  std::array<double, kBoxes> anim{};
  std::array<double, kBoxes> scale{};
  std::array<double, kBoxes> flash{};
  std::array<double, kBoxes> hover{};
  std::array<std::string, kBoxes> text{};

  void OnStep() override;
  void OnEndStep() override;
  void OnDraw() override;
  void OnGui() override;

  // The centre of answer box i on the GUI layer.
  Vec2 BoxCentre(int i) const;

  TILLWICK_FIELDS(objVelkinTriviaControl, Instance, jester, showAnswers, rainbowAlpha, triviaQuestions,
                  buttonSelected, cursorAnim, inputMoveCd, mouseInput, optionTouch)

 private:
  void Choose();
  void EndShow();
};

// True while the show runs: the HUD, the night's darkness and the pop-ups stand back.
bool TriviaShowRunning();

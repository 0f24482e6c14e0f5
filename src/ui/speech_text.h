#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "engine/base/asset_ids.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"

// The speech bubble over a talking character or object: it types its line out with a chatter sound,
// waits, then fades to the next line, up to five. A bubble of several lines belongs to a cutscene: the
// player moves it on with the interact input, and its end ends the cutscene. One-line bubbles close on
// their own when the creator arms alarm 0. The bubble follows its owner and goes with it.
class objText : public Instance {
 public:
  Ref<Instance> owner;
  // An empty line ends the dialogue.
  std::array<std::string, 6> dialogue;
  int text = 0;
  // Characters of the current line shown so far.
  double textSpd = 0;
  double dialogueSound = 0;
  bool fade = false;
  bool kill = false;
  double hover = 0;
  // The plain sprite-font style whatever the language (the trivia game's glyph lines).
  bool westernFont = false;
  bool exitsCutscene = false;
  // The speaker's own chatter; the common one when none is set.
  SoundId voice;

  void OnCreate() override;
  void OnStep() override;
  void OnAlarm(int index) override;
  void OnDraw() override;
  void OnDestroy() override;

  TILLWICK_FIELDS(objText, Instance, owner, text, textSpd, dialogueSound, fade, kill, hover, westernFont,
                  exitsCutscene)

  // The current line as the bubble lays it out: broken at spaces into rows when it is wider than the
  // screen, so that a long sign or speech stays readable whole.
  const std::string& Shown() const { return shown_; }

 private:
  const std::string& Line() const { return dialogue[static_cast<std::size_t>(text)]; }
  std::string shown_;
  // A screen stands over the world: the bubble is out of sight and its line waits.
  bool givingWay_ = false;
  bool NextLineExists() const;
  // Fades the line out and starts the next one in 60 frames, or closes the bubble after the last.
  void Advance();
};

// What the bubble tells the rest of the game; each is connected by its owner.
struct SpeechHooks {
  // The speaker's talking flag, set while its bubble moves between lines and cleared when it goes.
  std::function<void(Instance& speaker, bool talking)> setTalking;
  // The end of a cutscene bubble: the camera's cutscene ends and its zoom returns to 1, unless the
  // trivia game is running or another dialogue still holds the cutscene.
  std::function<void(const objText& ending)> endCutscene;
  // The part of the room on screen (left, top, right, bottom); a bubble stays inside it whole. Nothing
  // while no camera is set.
  std::function<std::optional<std::array<double, 4>>()> visibleArea;
  // True while a menu stands over the world. Words drawn in the world would lie half hidden under it, so
  // the bubble fades out until the menu closes; its line stops typing meanwhile.
  std::function<bool()> screenOver;
};
SpeechHooks& TheSpeechHooks();

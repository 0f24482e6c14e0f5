#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/color.h"
#include "engine/runtime/event.h"
#include "engine/runtime/ref.h"

class Instance;
class objExitButton;

// What the two result screens of a run share: the store's leaderboard answer read into rows, the store
// button of the Android store in the middle of the screen, their lines of text, and their fade in and
// out.

struct BoardRow {
  std::string rank;
  std::string name;
  std::string score;
};

// The rows of a board-load answer (a social event with "id" 1004), names lower-cased and cut to 300
// pixels of the main font; nothing when the event is no such answer.
bool ReadBoardAnswer(const AsyncEvent& event, std::vector<BoardRow>& rows);
// Whether the event is the store's answer to a posted score.
bool IsPostAnswer(const AsyncEvent& event);

// The label of the Android store's button: the store's own words, the same in every language.
std::string StoreButtonLabel();

struct StoreButtonBox {
  double left = 0;
  double top = 0;
  double right = 0;
  double bottom = 0;
  double scale = 3;
};
// The button sized to its label at three times the base scale, in the middle of the GUI.
StoreButtonBox StoreButtonPlace();
// Draws it at `alpha`, with a cursor frame 15 pixels around it when `cursor`; returns whether a finger
// or the mouse went down inside it this frame.
bool DrawStoreButton(const StoreButtonBox& box, double alpha, bool cursor);

// A line of a result screen: plain in a Latin font, outlined otherwise.
void DrawResultLine(double x, double y, const std::string& text, Color color, double alpha, double scale);

// A run's result screen, of the void or of a timed run, stands over the world.
bool ResultScreenShown();

// The input method is one of the three pad methods.
bool PadInputMethod();

// The start of a result screen's step: the local player stands still, and the screen fades in, or, once
// it is `leaving`, fades out and goes, an Interact press of that frame taken so that it acts on nothing
// below. False while it is leaving: the rest of the step does nothing.
bool ResultScreenStep(Instance& screen, bool leaving, double& opacity);
// The way out of a result screen: it fades out from its next step, and its exit button goes with it.
void LeaveResultScreen(bool& leaving, const Ref<objExitButton>& exitButton);
// The screen under a result screen darkened at its opacity, and the main font centred for its lines.
void DrawResultBackdrop(double opacity);

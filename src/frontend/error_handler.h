#pragma once

#include <string>
#include <vector>

#include "engine/graphics/draw.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The screen of a caught error on Windows, where the game catches run-time errors instead of stopping.
// It writes the error to "error.log" before anything is shown, shows the last picture of the game
// darkened under a panel, and offers to send a crash report or not; both end the program, sending as
// soon as the report is answered. The game never returns from here: the world controller is gone.
class objErrorHandler : public Instance {
 public:
  double imageAlpha = 0;
  std::string titleString;
  std::string errorString;
  std::string sendString;
  std::string dontSendString;
  // 1 send the report, 0 do not.
  int selectedButton = 1;
  // The report in flight, 0 for none.
  int requestID = 0;
  std::string errorData;
  bool logWritten = false;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;

  TILLWICK_FIELDS(objErrorHandler, Instance, imageAlpha, titleString, errorString, sendString, dontSendString,
                  selectedButton, requestID, errorData, logWritten)

 private:
  void EndProgram();
};

// The last picture before the error, and whether no mod or impure save is in play (only then is a report
// sent). Set by the crash path.
struct ErrorScreenState {
  SurfaceId errorSurf;
  bool isPure = true;
};
ErrorScreenState& TheErrorScreen();

// Every error text the catcher holds, in the order it hands them out; the catcher is empty afterwards.
std::vector<std::string> CatchErrorFullDequeue();

// The world loop's crash path, once a frame after drawing: on Windows, a pending caught error keeps
// the picture, enters the error room and ends the world controller. Returns whether it did.
bool HandleCaughtErrors();

#pragma once

#include <string>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The sign-in screen of the Xbox One, in the sign-in room `rmXboxLogin`: a press on a pad opens the
// console's account picker; the chosen user is registered with the console's services, and once the
// saved files are in memory the start-up goes on. On every other platform the room is passed at once.
class objXboxOneLogin : public Instance {
 public:
  // 0 waiting for a press, 1 picker open, 2 signed in, 3 waiting for the saved files, 4 done.
  int state = 0;
  double anim = 0;
  double scale = 0;
  double yOff = 0;
  double promptScale = 0;
  double opacity = 0;
  std::string promptTextBeforeGlyph;
  std::string promptTextGlyphPlaceholder;
  std::string promptTextAfterGlyph;
  std::string loadingText;
  double textXAdjust = 0;
  double textYAdjust = 0;

  void OnCreate() override;
  void OnStep() override;
  void OnAsync(const AsyncEvent& event) override;
  void OnUserEvent(int number) override;
  void OnGui() override;

  TILLWICK_FIELDS(objXboxOneLogin, Instance, state, anim, scale, yOff, promptScale, opacity,
                  promptTextBeforeGlyph, promptTextGlyphPlaceholder, promptTextAfterGlyph, loadingText)
};

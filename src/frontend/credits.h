#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/instance.h"
#include "engine/runtime/ref.h"
#include "engine/runtime/reflection.h"
#include "frontend/splash_screens.h"

class objExitButton;

// The studio logo with its thanks line, on the way from the title to the credits.
class objVelkinLogo : public SplashScreen {
 public:
  int scaleAnim = 0;
  double imageAngle = 0;
  double aspect = 1;
  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;
  void Finish() override;

  TILLWICK_FIELDS(objVelkinLogo, SplashScreen, scaleAnim, imageAngle)
};
// The thanks line of the studio logo in `language`.
std::string_view VelkinThanks(std::string_view language);

// The logo frame of the language: 1 Chinese, 2 Japanese, 0 every other.
int LogoIndexOf(std::string_view language);

// One line of the credits, as the roll lays it out from the top.
struct CreditsLine {
  enum class Kind { Logo, Heading, Portrait, Pair, Line, Thanks, SmallName, Closing, Dance };
  Kind kind = Kind::Line;
  double y = 0;
  double x = 0;
  std::string text;
  std::string second;
  // Portrait number, or for plain lines their look: 0 white, 1 orange, 2 white at full size.
  int index = 0;
};
// The roll laid out below the logo at `top`, every text read from the language file.
std::vector<CreditsLine> LayoutCredits(double top, double cx);
// A list of the language file: the texts of `prefix`0, `prefix`1, ... up to the first missing one.
std::vector<std::string> CreditsList(std::string_view prefix);

// The credits roll: the logo and the people behind the game, rolling slowly up a dark column. A held
// key (or touch, or pad button) speeds it up; the Menu input or the close button goes back to the title.
class objCredits : public Instance {
 public:
  static constexpr int kPortraits = 10;
  double scroll = 0;
  double fadeIn = 1;
  double initAnim = 0;
  double initScale = 0;
  double danceAnim = 0;
  bool kill = false;
  double hover[kPortraits] = {};
  std::vector<CreditsLine> lines;
  Ref<objExitButton> exitButton;

  void OnCreate() override;
  void OnStep() override;
  void OnGui() override;

  bool SpedUp() const;
  void Leave();

  TILLWICK_FIELDS(objCredits, Instance, scroll, fadeIn, initAnim, danceAnim, kill)
};

#pragma once

#include <string>
#include <string_view>

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The one short notice in the middle of the screen: it springs up to one and a half times its size,
// rises and fades away in about two seconds. The two-player mode tells the player most of its news
// this way. A new notice replaces the one showing at once.
class objDrawMessage : public Instance {
 public:
  std::string msg = "NoMessage";
  double scaleAnim = 0;
  double scale = 0;
  // Black outline on white text; nothing in the game sets it, a mod may.
  bool isOutline = false;

  void OnStep() override;
  void OnGui() override;

  TILLWICK_FIELDS(objDrawMessage, Instance, msg, scaleAnim, scale, isOutline)
};

void DrawMessage(std::string_view text);
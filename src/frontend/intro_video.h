#pragma once

#include "engine/runtime/instance.h"
#include "engine/runtime/reflection.h"

// The publisher's intro film of the start-up chain, shown on the Switch only: six seconds of film, then
// a fade to black and the next room. Every other platform passes its room at once.
class objIntroVideo : public Instance {
 public:
  bool first_frame = true;
  int timer = 360;
  double opacity = 0;
  bool video_playback_finished = false;

  void OnStep() override;
  void OnGui() override;
  TILLWICK_FIELDS(objIntroVideo, Instance, first_frame, timer, opacity, video_playback_finished)
};

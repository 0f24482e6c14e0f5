/*
 * Runs the film as a countdown over steps: the first step opens it, later ones advance it until
 * the timer closes it, and then the rising opacity leads to the next room. A playback failure
 * skips the fade and leaves at once.
 */
#include "frontend/intro_video.h"

#include "core/platform.h"
#include "engine/base/log.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "input/logical_input.h"
#include "platform/video.h"

TILLWICK_KIND(objIntroVideo, {});

void objIntroVideo::OnStep() {
  if (GameInput().platform != Platform::Switch) {
    RoomGotoNext();
    return;
  }
  if (first_frame) {
    first_frame = false;
    VideoOpen(kIntroVideoFile);
    return;
  }
  if (!video_playback_finished && VideoFrameStatus() == VideoStatus::Failed) {
    LogWarning("ERROR: video playback error");
    VideoClose();
    video_playback_finished = true;
    RoomGotoNext();
    return;
  }
  VideoStep();
  // The count stops at -1, so the close at 0 runs once and the fade starts a step later.
  if (timer >= 0) --timer;
  if (timer == 0) VideoClose();
  if (timer < 0) {
    video_playback_finished = true;
    opacity += 0.02;
    if (opacity > 1) RoomGotoNext();
  }
}

void objIntroVideo::OnGui() {
  if (GameInput().platform != Platform::Switch || first_frame) return;
  VideoDrawFrame(video_playback_finished ? opacity : 0);
}

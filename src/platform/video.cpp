/*
 * Plays the intro by stepping through the publisher logo's sprite frames, with one decoder record
 * as the shared state. VideoOpen fills the record, VideoStep advances it, and the status and
 * drawing calls only read it.
 */
#include "platform/video.h"

#include <algorithm>

#include "assets/art/ui.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "platform/platform_services.h"
#include "ui/draw_state.h"

namespace {

struct Decoder {
  std::string file;
  bool open = false;
  bool known = false;
  double frame = 0;
};

Decoder& TheDecoder() {
  static Decoder decoder;
  return decoder;
}

}  // namespace

void VideoOpen(std::string_view file) {
  Decoder& decoder = TheDecoder();
  // Replacing the whole record puts the frame back to 0, so a film opened again starts from its
  // beginning.
  decoder = Decoder{.file = std::string(file), .open = true, .known = file == kIntroVideoFile};
}

void VideoClose() { TheDecoder().open = false; }

void VideoStep() {
  Decoder& decoder = TheDecoder();
  if (!decoder.open || !decoder.known) return;
  const SpriteInfo& logo = GetSprite(sprQuenbyhallLogo);
  // The frame is fractional: a logo at 15 frames per second gains 0.25 a step. It stops at the
  // last frame instead of looping, and the status stays Playing there.
  decoder.frame = std::min<double>(logo.FrameCount() - 1, decoder.frame + logo.framesPerSecond / 60.0);
}

VideoStatus VideoFrameStatus() {
  const Decoder& decoder = TheDecoder();
  if (!decoder.open) return VideoStatus::Closed;
  if (!decoder.known || ServiceFailing(service::kVideo)) return VideoStatus::Failed;
  return VideoStatus::Playing;
}

void VideoDrawFrame(double opacity) {
  const Decoder& decoder = TheDecoder();
  if (!decoder.known) return;
  SetColor(colors::kBlack);
  DrawRectangle(0, 0, GuiWidth(), GuiHeight(), false);
  SetColor(colors::kWhite);
  const double scale = GuiHeight() / 180.0;
  SetTextureFilter(true);
  DrawSpriteExt(sprQuenbyhallLogo, decoder.frame, GuiWidth() / 2.0, GuiHeight() / 2.0, scale, scale, 0,
                colors::kWhite, 1);
  SetTextureFilter(false);
  // The opacity is that of a black cover, not of the film: 0 shows the picture in full and 1 hides
  // it.
  if (opacity > 0) {
    SetColor(colors::kBlack);
    SetAlpha(std::min(1.0, opacity));
    DrawRectangle(0, 0, GuiWidth(), GuiHeight(), false);
  }
  DrawReset();
}

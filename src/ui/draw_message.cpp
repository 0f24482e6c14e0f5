/*
 * Puts a text notice on screen that animates and removes itself. DrawMessage destroys the notices
 * already showing and makes a new one. After that OnStep lowers alpha and springs the scale, and
 * OnGui turns alpha into both opacity and height, so fade and rise stay in step.
 */
#include "ui/draw_message.h"

#include "core/easing.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/world.h"

TILLWICK_KIND(objDrawMessage, {});

namespace {

objDrawMessage& Replace(std::string_view text) {
  // Collected first and destroyed afterwards, so that nothing is destroyed while ForEach is still
  // walking the instances.
  std::vector<Ref<objDrawMessage>> shown;
  TheWorld().ForEach<objDrawMessage>(
      [&](objDrawMessage& message) { shown.push_back(Ref<objDrawMessage>(message)); });
  for (const Ref<objDrawMessage>& message : shown)
    if (message) DestroyInstance(*message);
  objDrawMessage& made = *Create<objDrawMessage>(0, 0, -9999);
  made.msg = std::string(text);
  return made;
}

}  // namespace

void DrawMessage(std::string_view text) { Replace(text); }

void objDrawMessage::OnStep() {
  alpha = Approach(alpha, 0, 0.0085);
  if (scaleAnim < 100) {
    scaleAnim += 1;
    scale = ElasticEaseOutShortcut(0, 1.5, scaleAnim, 60);
  }
  if (alpha <= 0) DestroyInstance(*this);
}

void objDrawMessage::OnGui() {
  const double x = GuiWidth() / 2.0 + 5;
  // Alpha 1 puts the text 1 pixel above the middle, alpha 0 puts it 101 above.
  const double y = GuiHeight() / 2.0 - 101 + 100 * alpha;
  if (isOutline) {
    DrawTextOutlineColorAlpha(x, y, msg, scale, scale, colors::kBlack, colors::kWhite, alpha);
  } else {
    const Color white[4] = {colors::kWhite, colors::kWhite, colors::kWhite, colors::kWhite};
    DrawTextColors(x, y, msg, white, alpha, -1, -1, scale, scale, 0);
  }
  SetColor(colors::kWhite);
}

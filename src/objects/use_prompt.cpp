#include "objects/use_prompt.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/effects.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "frontend/menu_state.h"
#include "input/glyphs.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"
#include "objects/game_object.h"
#include "player/objPlayer.h"
#include "player/selection.h"

namespace {

constexpr double kPromptReach = 8;
constexpr double kPromptFade = 0.1;
constexpr double kPromptSpringFrames = 60;

}  // namespace

bool UsePromptStep(GameObject& self) {
  if (IsMenuOpen() || self.freeze > 0) return false;
  objPlayer* player = LocalPlayer();
  const bool inReach =
      self.usable && player != nullptr && GetSelectionData(0) == self.Id() &&
      BoxGap(player->BoundingBox(), self.BoundingBox()) <= kPromptReach * (1 + self.selectionSize);
  auto& prompt = self.usePrompt;
  if (!inReach) {
    prompt[9] = std::max(0.0, prompt[9] - kPromptFade);
    prompt[10] = 0;
    self.playedPromptSnd = false;
    return false;
  }
  prompt[9] = std::min(1.0, prompt[9] + kPromptFade);
  prompt[10] += 1;
  prompt[4] = ElasticEaseOutShortcut(1.75, 1, prompt[10], kPromptSpringFrames);
  prompt[5] = ElasticEaseOutShortcut(0.5, 1, prompt[10], kPromptSpringFrames);
  if (!self.playedPromptSnd) {
    self.playedPromptSnd = true;
    SoundPlay(sndUiPrompt, {.pitch = CosmeticRange(0.9, 1.1)});
  }
  return InputCheckPressed(LogicalInput::Interact) && player->canMove;
}

void DrawUsePrompt(const GameObject& self, double lift) {
  const double shown = self.usePrompt[9];
  if (shown <= 0) return;
  // By touch the on-screen interact button shows as well, for as long as the prompt does.
  if (GameOptions().inputMethod == InputMethod::Touch) Mobile().showInteract = true;
  const int frame = GlyphFind(LogicalInput::Interact);
  if (frame < 0) return;
  DrawSpriteExt(Glyph(), frame, self.x, self.y + 8 - lift - 16 * shown,
                self.usePrompt[4] * WorldPromptScale(), self.usePrompt[5] * WorldPromptScale(), 0,
                colors::kWhite, shown);
}

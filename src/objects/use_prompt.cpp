/*
 * Runs the interact prompt in two halves: the step changes a thing's prompt array by whether the
 * player is in reach and reports the press, and the draw reads the same array to place the glyph.
 * Fade and spring count calls, not time, so the step belongs in every frame.
 */
#include "objects/use_prompt.h"

#include <algorithm>
#include <cmath>

#include "assets/sound/effects.h"
#include "core/box_gap.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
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

bool PromptInReach(const GameObject& self) {
  const objPlayer* player = LocalPlayer();
  // Reach grows with the thing's selectionSize: at 0 the two boxes may be 8 apart, at 0.5 they may
  // be 12.
  return player != nullptr && GetSelectionData(0) == self.Id() &&
         BoxGap(player->BoundingBox(), self.BoundingBox()) <= kPromptReach * (1 + self.selectionSize);
}

void PromptSpring(std::array<double, 11>& prompt, bool& playedSound, bool inReach) {
  if (!inReach) {
    prompt[9] = std::max(0.0, prompt[9] - kPromptFade);
    // The next approach springs from the start again, while [4] and [5] keep their last scales so
    // that the fading glyph holds its size.
    prompt[10] = 0;
    playedSound = false;
    return;
  }
  prompt[9] = std::min(1.0, prompt[9] + kPromptFade);
  prompt[10] += 1;
  prompt[4] = ElasticEaseOutShortcut(1.75, 1, prompt[10], kPromptSpringFrames);
  prompt[5] = ElasticEaseOutShortcut(0.5, 1, prompt[10], kPromptSpringFrames);
  if (!playedSound) {
    playedSound = true;
    SoundPlay(sndUiPrompt, {.pitch = CosmeticRange(0.9, 1.1)});
  }
}

bool UsePromptStep(GameObject& self, bool silentUse) {
  // An open menu or a freeze holds the prompt as it stands, neither fading nor springing.
  if (IsMenuOpen() || self.freeze > 0) return false;
  const bool inReach = (self.usable || silentUse) && PromptInReach(self);
  // Something a mod alone makes usable reacts in reach but shows no prompt, and makes no sound.
  PromptSpring(self.usePrompt, self.playedPromptSnd, inReach && self.usable);
  const objPlayer* player = LocalPlayer();
  // inReach is true only when there is a local player, so the pointer is not null by the time
  // canMove is read.
  return inReach && InputCheckPressed(LogicalInput::Interact) && player->canMove;
}

void DrawPromptGlyph(const GameObject& self, const std::array<double, 11>& prompt, LogicalInput input,
                     double dx, double lift) {
  const double shown = prompt[9];
  if (shown <= 0) return;
  const int frame = GlyphFind(input);
  if (frame < 0) return;
  const double fit = WorldPromptScale();
  // The glyph climbs 16 pixels as it fades in: with lift 0 it is at y + 8 when barely shown, y at
  // half and y - 8 in full.
  DrawSpriteExt(Glyph(), frame, self.x + dx, self.y + 8 - lift - 16 * shown, prompt[4] * fit, prompt[5] * fit,
                0, colors::kWhite, shown);
}

void DrawUsePrompt(const GameObject& self, double lift, double dx) {
  if (self.usePrompt[9] <= 0) return;
  // By touch the on-screen interact button shows as well, for as long as the prompt does.
  if (GameOptions().inputMethod == InputMethod::Touch) Mobile().showInteract = true;
  DrawPromptGlyph(self, self.usePrompt, LogicalInput::Interact, dx, lift);
}

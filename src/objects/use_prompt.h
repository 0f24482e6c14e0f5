#pragma once

#include <array>

#include "input/logical_input.h"

class GameObject;

// The use prompt of anything the player can use by hand, objects and creatures alike: while the player
// aims at it from close by, the Interact glyph springs up over it, with a soft chime the first time.

// One frame of the prompt; true when the player pressed Interact on it this frame, so the caller uses it.
// With `silentUse` a thing that is not usable itself still reacts in reach, without showing a prompt.
bool UsePromptStep(GameObject& self, bool silentUse = false);
// The glyph, risen `lift` pixels over the thing at full show; on touch screens the HUD's interact
// button shows beside it.
void DrawUsePrompt(const GameObject& self, double lift = 0, double dx = 0);

// What the use prompt and the droid prompt share: the player aims at the thing from within reach of its
// footprint.
bool PromptInReach(const GameObject& self);
// One frame of a prompt held in `prompt` ([4], [5] its springing scales, [9] how far it shows, [10] the
// frames shown): it springs up with a chime while `inReach`, else it fades and the chime is re-armed.
void PromptSpring(std::array<double, 11>& prompt, bool& playedSound, bool inReach);
// The glyph of `input` for a prompt, `dx` pixels aside and risen `lift` pixels at full show.
void DrawPromptGlyph(const GameObject& self, const std::array<double, 11>& prompt, LogicalInput input,
                     double dx, double lift = 0);

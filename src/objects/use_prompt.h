#pragma once

class GameObject;

// The use prompt of anything the player can use by hand, objects and creatures alike: while the player
// aims at it from close by, the Interact glyph springs up over it, with a soft chime the first time.

// One frame of the prompt; true when the player pressed Interact on it this frame, so the caller uses it.
bool UsePromptStep(GameObject& self);
// The glyph, risen `lift` pixels over the thing at full show; on touch screens the HUD's interact
// button shows instead.
void DrawUsePrompt(const GameObject& self, double lift = 0);

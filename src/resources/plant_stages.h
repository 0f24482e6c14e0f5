#pragma once

class parHerb;

// The stages of a plant's sprite: frames 0 and 1 grow, every frame from 2 on is ripe (for bushes and
// flowers each ripe frame is its own look).
inline constexpr double kRipeFrame = 2;

// A ripe frame, any of the sprite's, still and not growing: how wild plants appear.
void PickGrownFrame(parHerb& plant);
// Half size as a sprout, three quarters as a young plant, full size once ripe.
void ScaleByStage(parHerb& plant);

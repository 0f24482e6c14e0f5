#pragma once

// The per-kind creature tick of the scheduler, every 20 frames: the petting rest of the animals and the
// fading of torch bugs at dawn, culled creatures included.
void EntityProcess();

#pragma once

#include <functional>

class parStructure;

// The two 20-frame ticks of structures visit every one of them, culled ones woken for the visit so that
// machines and jobs go on out of sight. `culled` tells the visitor that the structure is out of view.
void ForEachStructureAwake(const std::function<void(parStructure& structure, bool culled)>& visit);

// The machine tick: every 20 frames, in the scheduler's last phase, each structure that works on its
// own (the bank, say) advances by 20 frames' worth of its efficiency.
void ObjectProcess();

#pragma once

// The machine tick: every 20 frames, in the scheduler's last phase, each structure that works on its
// own (the bank, say) advances by 20 frames' worth of its efficiency. Culled structures are woken for
// it, so machines keep working out of sight.
void ObjectProcess();

#pragma once

// The host's request to send its skill states to the partner. The skill window raises it after each
// learn; the session manager takes it in its next frame and sends the states once.
void RequestSkillSync();
// True once per raised request.
bool TakeSkillSyncRequest();

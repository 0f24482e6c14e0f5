#pragma once

#include "engine/audio/audio.h"
#include "engine/base/asset_ids.h"

// The music of the game fades: a new track fades the old one out over a second and then itself in
// over the next. The fader's state belongs to the process, not to the world controller that drives
// it, so a new controller after a restart picks the music up where it was.

enum class MusicState { Silent = 0, FadingIn = 1, Playing = 2, FadingOut = 3 };

struct MusicFader {
  MusicState state = MusicState::Silent;
  double gainMod = 1;
  VoiceId playId;
  // The track that last reached full gain; none until one has.
  SoundId trackCurrent;
  SoundId trackTarget;
};

MusicFader& TheMusicFader();

// Asks for a track: nothing when it is the current one; from silence it starts at once and fades in,
// otherwise whatever sounds fades out first.
void PlayMusic(SoundId track);
// Every sound was stopped, the music's voice with them: the fader falls silent and forgets the track
// that played, so that asking for that track again starts it.
void MusicFaderVoiceStopped();
// One frame of the fader; the voice plays at `musicVolume` times the fade.
void MusicFaderStep(double musicVolume);

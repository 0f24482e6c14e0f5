/*
 * One looping voice moves between silence, fade-in, full gain and fade-out. PlayMusic records the
 * wanted track and either starts it or turns the state to fading out. MusicFaderStep then moves
 * the gain and changes voices once the old one has come down to zero, so two tracks don't overlap.
 */
#include "world/music_fader.h"

MusicFader& TheMusicFader() {
  static MusicFader fader;
  return fader;
}

namespace {

constexpr double kFadeStep = 1.0 / 60;

void StartTarget(MusicFader& fader) {
  fader.playId = SoundPlay(fader.trackTarget, {.loop = true, .gain = 0});
  fader.state = MusicState::FadingIn;
}

}  // namespace

void PlayMusic(SoundId track) {
  MusicFader& fader = TheMusicFader();
  if (track == fader.trackCurrent) return;
  fader.trackTarget = track;
  if (fader.state == MusicState::Silent) {
    StartTarget(fader);
  } else {
    fader.state = MusicState::FadingOut;
  }
}

void MusicFaderVoiceStopped() {
  MusicFader& fader = TheMusicFader();
  fader.state = MusicState::Silent;
  fader.gainMod = 0;
  fader.playId = {};
  fader.trackCurrent = {};
}

void MusicFaderStep(double musicVolume) {
  MusicFader& fader = TheMusicFader();
  switch (fader.state) {
    case MusicState::Silent: fader.gainMod = 0; break;
    case MusicState::FadingIn:
      fader.gainMod += kFadeStep;
      if (fader.gainMod >= 1) {
        fader.gainMod = 1;
        fader.state = MusicState::Playing;
        fader.trackCurrent = fader.trackTarget;
      }
      break;
    case MusicState::Playing: fader.gainMod = 1; break;
    case MusicState::FadingOut:
      // A fade-in cut short falls from the gain it had reached: from 0.5 it takes about 30 steps,
      // not 60.
      fader.gainMod -= kFadeStep;
      if (fader.gainMod <= 0) {
        fader.gainMod = 0;
        VoiceStop(fader.playId);
        fader.playId = {};
        // The asked-for track starts even when no track ever reached full gain before: a second
        // request during the very first fade-in must not leave the game without music.
        if (fader.trackTarget) {
          StartTarget(fader);
          // Set before full gain here, so asking for this track again during its fade-in returns
          // early in PlayMusic.
          fader.trackCurrent = fader.trackTarget;
        } else {
          fader.state = MusicState::Silent;
        }
      }
      break;
  }
  VoiceSetGain(fader.playId, musicVolume * fader.gainMod);
}

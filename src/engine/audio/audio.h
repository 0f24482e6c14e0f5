#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "engine/base/asset_ids.h"
#include "engine/io/io_result.h"

// The game's sound. Effects are decoded whole and played on voices; music is streamed from its file a
// piece at a time. Every sound belongs to a group (effects or music) whose gain the settings set, and
// gain and pitch multiply along the way: group, then sound, then voice.
//
// Time is frames. AudioFrame runs once a step and moves every voice, fade and stream on by 1/60 s.
// What the game asks (is it playing, where is it) is answered from that count and the sound's length,
// never from the device, so the answers are the same with a real device, the null one or none: one
// seed and one script still give one result.

// One playing of a sound. Numbers are never reused, so an old id just reads as stopped.
struct VoiceId {
  std::int64_t number = 0;

  explicit constexpr operator bool() const { return number > 0; }
  friend constexpr bool operator==(VoiceId, VoiceId) = default;
};

enum class SoundKind { Sound, Music };
enum class AudioGroup { Effects, Music };

inline constexpr int kAudioFramesPerSecond = 60;
inline constexpr int kDefaultVoiceLimit = 32;
// An effect plays on at most this many voices at once; one more takes the place of its oldest voice
// of no higher priority, so a crowd making one sound stays a crowd rather than a roar.
inline constexpr int kVoicesPerSound = 4;

// Opens the sound device. Without one there is a single warning and everything else goes on silently.
// Returns whether a device is in use.
bool AudioOpen();
// Opens a device that plays into a .wav file instead of the speakers: each AudioFrame adds 1/60 s of
// what the voices play, as 32-bit floats so that a mix louder than full scale shows as such. One script
// gives one file, on any machine. The file is complete once AudioClose has run. Returns false, with the
// reason, when the file or the device cannot be opened.
bool AudioOpenRecording(const std::filesystem::path& wavFile, std::string& error);
inline constexpr int kRecordingSampleRate = 48000;
// Stops every voice, forgets every sound and lets the device go.
void AudioClose();
bool AudioHasDevice();
// One step of time: fades, voice positions, ends of voices and music streams.
void AudioFrame();

// Reads the baked sound index: one line per sound, "id name kind path", kind "sound" or "music", the
// path relative to the index. Lines that do not fit are warned about and skipped. Returns how many
// sounds were registered.
IoResult<int> SoundLoadIndex(const std::filesystem::path& indexFile);
// Adds a plain .wav or .ogg from the game's folders (as mods do), named by its path. Music is streamed.
// A file that cannot be read gives no sound.
SoundId SoundAdd(std::string_view path, SoundKind kind = SoundKind::Music);
// The same for a file that the caller has found and checked already, such as one in a mod's folder.
SoundId SoundAddFile(const std::filesystem::path& file, SoundKind kind = SoundKind::Music);
// Stops the sound's voices and forgets it; its number is not given out again.
bool SoundRemove(SoundId sound);
SoundId SoundFind(std::string_view name);
bool SoundExists(SoundId sound);
std::string SoundName(SoundId sound);
// Seconds at pitch 1.
double SoundLength(SoundId sound);
// The gain of every voice of the sound, reached over `frames`.
void SoundSetGain(SoundId sound, double gain, int frames = 0);
double SoundGain(SoundId sound);
void SoundSetPitch(SoundId sound, double pitch);
double SoundPitch(SoundId sound);

struct PlayOptions {
  // At the voice limit a new voice takes the place of the lowest priority, the oldest of equals, and is
  // refused when every voice playing has a higher priority than itself.
  int priority = 0;
  bool loop = false;
  double gain = 1;
  double pitch = 1;
  // Seconds into the sound.
  double offset = 0;
};

// No voice when the sound does not exist or cannot be read, or the voice limit refuses it. An effect
// played again in the frame it started gives back the voice it started with.
VoiceId SoundPlay(SoundId sound, const PlayOptions& options = {});
bool SoundPlaying(SoundId sound);
// Whether any voice of the sound is paused.
bool SoundPaused(SoundId sound);
void SoundStop(SoundId sound);
void SoundPause(SoundId sound);
void SoundResume(SoundId sound);
void AudioStopAll();

// Paused voices count as playing, as they hold their place.
bool VoicePlaying(VoiceId voice);
bool VoicePaused(VoiceId voice);
void VoiceStop(VoiceId voice);
void VoicePause(VoiceId voice);
void VoiceResume(VoiceId voice);
// The gain reached over `frames`; 0 frames is at once. A paused voice holds its fade.
void VoiceSetGain(VoiceId voice, double gain, int frames = 0);
double VoiceGain(VoiceId voice);
void VoiceSetPitch(VoiceId voice, double pitch);
double VoicePitch(VoiceId voice);
// Seconds into the sound; a looping voice wraps round.
void VoiceSetPosition(VoiceId voice, double seconds);
double VoicePosition(VoiceId voice);

void AudioGroupSetGain(AudioGroup group, double gain, int frames = 0);
double AudioGroupGain(AudioGroup group);
void AudioSetVoiceLimit(int limit);
int AudioVoiceCount();

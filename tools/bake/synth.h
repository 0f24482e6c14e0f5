#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The voices that sound effects and music are made of: an oscillator or noise with a pitch sweep and
// vibrato, an ADSR envelope, and low- and high-pass filters whose cutoffs may glide. All in mono at
// 44.1 kHz; noise is seeded, so a bake comes out the same each time.

inline constexpr int kSampleRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise, Kick, Snare, Hat };

struct Envelope {
  double attack = 0.005;
  double decay = 0.05;
  double sustain = 0.7;
  double release = 0.05;
};

struct Voice {
  Wave wave = Wave::Sine;
  double frequency = 440;
  double frequencyEnd = 0;  // 0 keeps the pitch; otherwise it glides there over the voice
  double duty = 0.5;        // of a square wave
  double vibratoRate = 0;
  double vibratoDepth = 0;  // in semitones
  Envelope envelope;
  double lowpass = 0;  // Hz, 0 for none
  double lowpassEnd = 0;
  double highpass = 0;
  double highpassEnd = 0;
  double gain = 1;
};

// The wave name as the recipes write it, or false when there is none by that name.
bool WaveNamed(const std::string& name, Wave& wave);

// Renders a voice held for `gate` seconds and then released; the result lasts gate + release.
std::vector<float> RenderVoice(const Voice& voice, double gate, std::uint32_t seed);

// The loudest stretch of about 50 ms, as root mean square.
double LoudestRms(const std::vector<float>& samples, int channels);
double Peak(const std::vector<float>& samples);

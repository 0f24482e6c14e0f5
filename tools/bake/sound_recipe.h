#pragma once

#include <string>
#include <vector>

#include "synth.h"

// The recipes of assets/sound/<topic>/*.sound: each sound is a few layers of synthesised voices with an
// optional echo. Baking evens out the levels, so that every effect sounds about as loud as the next
// unless its recipe asks for more or less, and fades the ends so that nothing clicks. A sound made to
// loop is not faded: its tail is laid over its head instead, so that it comes round without a break.

struct SoundLayer {
  Voice voice;
  double start = 0;  // seconds after the sound begins
  double hold = 0;   // seconds held at the sustain level
};

struct SoundRecipe {
  std::string name;
  std::string file;
  int line = 0;
  double level = 0;  // decibels above or below the common level
  double echoDelay = 0;
  double echoFeedback = 0;
  double loopOverlap = 0;  // seconds of the tail laid over the head; 0 for a sound that plays once
  std::vector<SoundLayer> layers;
};

// Throws a SourceError naming file and line.
std::vector<SoundRecipe> ParseSoundText(const std::string& text, const std::string& file);

// Mono samples from -1 to 1, normalised and faded.
std::vector<float> RenderSound(const SoundRecipe& recipe);

// Scales `samples` so that the loudest 50 ms reach `rms`, then lower again if a peak would pass
// `peak`.
void Normalise(std::vector<float>& samples, int channels, double rms, double peak);

// Reads a Voice setting (adsr, duty, vibrato, lowpass, highpass, gain) into `voice`; false when the
// statement is none of those. Shared with the instruments of music.
class WordReader;
bool ReadVoiceSetting(const std::string& statement, WordReader& words, Voice& voice);

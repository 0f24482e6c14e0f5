#pragma once

#include <string>
#include <vector>

#include "synth.h"

// The tunes of assets/music/*.music: instruments, patterns of notes on a grid of steps, and tracks that
// string patterns together. Every track runs the whole tune; the tune loops seamlessly, because notes
// and echoes that ring past the end come in again at the start.

struct Instrument {
  std::string name;
  Voice voice;
  double pan = 0;   // -1 left to 1 right
  double send = 0;  // how much goes to the echo
};

struct Note {
  int step = 0;
  int length = 1;  // in steps
  double frequency = 0;
  double velocity = 1;
};

struct Pattern {
  std::string name;
  int instrument = 0;
  int steps = 0;
  std::vector<Note> notes;
};

struct Tune {
  std::string name;
  std::string file;
  int line = 0;
  double tempo = 100;  // beats a minute
  int stepsPerBeat = 4;
  double echoDelay = 0;
  double echoFeedback = 0;
  std::vector<Instrument> instruments;
  std::vector<Pattern> patterns;
  std::vector<std::vector<int>> tracks;  // pattern indexes
  int steps = 0;                         // the whole tune

  double Seconds() const { return steps * 60.0 / (tempo * stepsPerBeat); }
};

// Throws a SourceError naming file and line.
Tune ParseMusicText(const std::string& text, const std::string& file);

// Interleaved stereo, exactly Seconds() long, normalised.
std::vector<float> RenderTune(const Tune& tune);

// A note name such as C4, Fs3 or Bb5 in Hz (A4 is 440), or 0 when `name` is none.
double NoteFrequency(const std::string& name);

/*
 * Turns the text of a tune into stereo samples in two stages. ParseMusicText reads the lines in
 * order and builds a Tune whose parts refer to each other by index, so an instrument must come
 * before the patterns that play it, and a pattern before the tracks that name it. RenderTune walks
 * track, pattern and note, mixes the voices into a dry buffer and an echo feed, then adds the echo
 * and evens the loudness. It uses the indexes unchecked and relies on limits the parser enforces,
 * such as a track having at least one step.
 */
#include "music.h"

#include <cmath>

#include "engine/base/math.h"
#include "sound_recipe.h"
#include "source_error.h"
#include "text_lines.h"

namespace {

constexpr double kMusicRms = 0.2;
constexpr double kPeakLimit = 0.89;
// In seconds. The parser's error message spells the same limit out as 10 minutes, so the two must
// change together.
constexpr double kLongestTune = 600;

// Settles three things: whether an instrument line may carry a pitch, whether x and X count as
// steps, and whether a note's written length shapes its sound.
bool IsDrum(Wave wave) { return wave == Wave::Kick || wave == Wave::Snare || wave == Wave::Hat; }

}  // namespace

// Counts semitones up from C, turns them into a MIDI number and that into an equal-tempered pitch:
// A4 gives 12 * 5 + 9 = 69, hence 440 Hz. The accidental may leave the octave, so Cb4 becomes 59,
// the same as B3. No real note comes out as 0, which leaves 0 free to mean failure.
double NoteFrequency(const std::string& name) {
  static constexpr int kSemitones[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return 0;
  int semitone = kSemitones[name[0] - 'A'];
  std::size_t at = 1;
  if (name[at] == 's')
    ++semitone, ++at;  // "#" would start a comment
  else if (name[at] == 'b')
    --semitone, ++at;
  // Exactly one digit must end the name. C10 has a character too many; "As" has none left, and the
  // size test catches that before name[at] is read.
  if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return 0;
  const int midi = 12 * (name[at] - '0' + 1) + semitone;
  return 440 * std::pow(2.0, (midi - 69) / 12.0);
}

Tune ParseMusicText(const std::string& text, const std::string& file) {
  Tune tune;
  tune.file = file;
  // Decides how a line is read when its first word is no top-level statement: as a setting of the
  // last instrument or as a row of the last pattern. A track line ends both.
  enum class In { Nothing, Instrument, Pattern } in = In::Nothing;
  int trackLine = 0;
  const auto findInstrument = [&](const std::string& name) {
    for (std::size_t i = 0; i < tune.instruments.size(); ++i) {
      if (tune.instruments[i].name == name) return static_cast<int>(i);
    }
    return -1;
  };
  const auto findPattern = [&](const std::string& name) {
    for (std::size_t i = 0; i < tune.patterns.size(); ++i) {
      if (tune.patterns[i].name == name) return static_cast<int>(i);
    }
    return -1;
  };
  for (const SourceLine& line : SplitSourceLines(text)) {
    WordReader words(file, line);
    const std::string& statement = line.words[0];
    if (statement != "music" && tune.name.empty()) words.Fail("a tune begins with \"music NAME\"");
    if (statement == "music") {
      if (!tune.name.empty()) words.Fail("one tune a file");
      tune.name = words.TakeWord("the tune's name");
      if (!IsIdentifier(tune.name)) words.Fail("\"" + tune.name + "\" is not a name that code can use");
      tune.line = line.number;
    } else if (statement == "tempo") {
      tune.tempo = words.TakeNumber("beats a minute");
      if (tune.tempo < 20 || tune.tempo > 400) words.Fail("a tempo runs from 20 to 400 beats a minute");
    } else if (statement == "steps") {
      tune.stepsPerBeat = words.TakeInt("steps a beat");
      if (tune.stepsPerBeat < 1 || tune.stepsPerBeat > 16) words.Fail("a beat has 1 to 16 steps");
    } else if (statement == "echo") {
      tune.echoDelay = words.TakeNumber("an echo delay in seconds");
      tune.echoFeedback = words.TakeNumber("an echo feedback");
      if (tune.echoDelay <= 0 || tune.echoDelay > 2) words.Fail("an echo delay runs up to 2 s");
      if (tune.echoFeedback <= 0 || tune.echoFeedback >= 0.95)
        words.Fail("an echo feedback lies between 0 and 0.95");
    } else if (statement == "instrument") {
      Instrument instrument;
      instrument.name = words.TakeWord("the instrument's name");
      if (findInstrument(instrument.name) >= 0) words.Fail("\"" + instrument.name + "\" is defined already");
      const std::string wave = words.TakeWord("a wave");
      if (!WaveNamed(wave, instrument.voice.wave)) words.Fail("\"" + wave + "\" is no wave");
      // Only a drum takes a pitch here, which its x and X steps then use. For other waves an extra
      // word is left unread and ExpectEnd sees it.
      if (IsDrum(instrument.voice.wave))
        instrument.voice.frequency = words.Done() ? 60 : words.TakeNumber("a pitch");
      tune.instruments.push_back(instrument);
      in = In::Instrument;
    } else if (statement == "pattern") {
      Pattern pattern;
      pattern.name = words.TakeWord("the pattern's name");
      if (findPattern(pattern.name) >= 0) words.Fail("\"" + pattern.name + "\" is defined already");
      const std::string instrument = words.TakeWord("an instrument");
      // An index stays valid because instruments are only ever appended while parsing.
      pattern.instrument = findInstrument(instrument);
      if (pattern.instrument < 0) words.Fail("no instrument \"" + instrument + "\" comes before this line");
      tune.patterns.push_back(pattern);
      in = In::Pattern;
    } else if (statement == "track") {
      std::vector<int> track;
      while (!words.Done()) {
        std::string word = words.TakeWord("a pattern");
        int repeats = 1;
        // "intro*4" is split into the pattern "intro" and 4 repeats. atoi gives 0 when no number
        // follows the star, and the range check refuses that.
        if (const auto star = word.find('*'); star != std::string::npos) {
          repeats = std::atoi(word.c_str() + star + 1);
          if (repeats < 1 || repeats > 999) words.Fail("\"" + word + "\" repeats a pattern 1 to 999 times");
          word.resize(star);
        }
        const int pattern = findPattern(word);
        if (pattern < 0) words.Fail("no pattern \"" + word + "\" comes before this line");
        if (tune.patterns[pattern].steps == 0) words.Fail("\"" + word + "\" has no steps");
        track.insert(track.end(), repeats, pattern);
      }
      if (track.empty()) words.Fail("a track names its patterns");
      int steps = 0;
      for (int pattern : track) steps += tune.patterns[pattern].steps;
      // The first track sets the length of the tune and later ones must match it, since the
      // renderer lays them all over the same frames.
      if (!tune.tracks.empty() && steps != tune.steps) {
        words.Fail("this track runs " + std::to_string(steps) + " steps, the one on line " +
                   std::to_string(trackLine) + " " + std::to_string(tune.steps));
      }
      // Seconds() reads tune.steps, so this comes before the length check. At the default tempo
      // and grid, 128 steps last 128 * 60 / 400 = 19.2 s.
      tune.steps = steps;
      if (tune.Seconds() > kLongestTune) words.Fail("a tune runs at most 10 minutes");
      trackLine = line.number;
      tune.tracks.push_back(std::move(track));
      in = In::Nothing;
    } else if (in == In::Instrument) {
      Instrument& instrument = tune.instruments.back();
      if (statement == "pan") {
        instrument.pan = words.TakeNumber("a pan");
        if (instrument.pan < -1 || instrument.pan > 1) words.Fail("a pan runs from -1 to 1");
      } else if (statement == "send") {
        instrument.send = words.TakeNumber("an echo send");
        if (instrument.send < 0 || instrument.send > 1) words.Fail("an echo send runs from 0 to 1");
      } else if (!ReadVoiceSetting(statement, words, instrument.voice)) {
        words.Fail("\"" + statement + "\" is not a setting of instruments");
      }
    } else if (in == In::Pattern) {
      // Steps: a note or a drum hit (x, or X for an accent) starts, "-" holds it, "." rests, "|" is
      // only for the eye.
      Pattern& pattern = tune.patterns.back();
      const bool drum = IsDrum(tune.instruments[pattern.instrument].voice.wave);
      // Goes through the whole line, since the first word of a row is a step too. Steps add up
      // across rows, so a hold may continue a note from the row above.
      for (const std::string& word : line.words) {
        if (word == "|") continue;
        if (word == "-") {
          // The last note must end exactly where the pattern now stands. After "C4 ." the note
          // ends at step 1 but the pattern is at 2, so a "-" there is an error.
          if (pattern.notes.empty() ||
              pattern.notes.back().step + pattern.notes.back().length != pattern.steps) {
            words.Fail("\"-\" holds nothing here");
          }
          ++pattern.notes.back().length;
        } else if (word != ".") {
          Note note{pattern.steps, 1, 0, 0.8};
          // A drum also accepts a note name, which replaces the instrument's pitch for that hit
          // and plays at the ordinary velocity of 0.8.
          if (drum && (word == "x" || word == "X")) {
            note.frequency = tune.instruments[pattern.instrument].voice.frequency;
            note.velocity = word == "X" ? 1.0 : 0.7;
          } else {
            note.frequency = NoteFrequency(word);
            if (note.frequency == 0) words.Fail("\"" + word + "\" is not a note such as C4, Fs3 or Bb5");
          }
          pattern.notes.push_back(note);
        }
        ++pattern.steps;
      }
      // The row was read from line.words and not through the reader, so ExpectEnd must be skipped:
      // it would find words left over.
      continue;
    } else {
      words.Fail("\"" + statement + "\" is not a statement of music");
    }
    words.ExpectEnd();
  }
  // Reached only when the text has no statements at all, as the loop already refuses any other
  // first statement.
  if (tune.name.empty()) throw SourceError(file, 1, "a tune begins with \"music NAME\"");
  if (tune.tracks.empty()) throw SourceError(file, tune.line, "\"" + tune.name + "\" has no tracks");
  return tune;
}

std::vector<float> RenderTune(const Tune& tune) {
  const double stepSeconds = 60.0 / (tune.tempo * tune.stepsPerBeat);
  // The wrapping below divides by this count, so it must not be 0; the parser refuses a tune
  // without tracks and a track over an empty pattern.
  const std::size_t frames = static_cast<std::size_t>(Round(tune.Seconds() * kSampleRate));
  std::vector<float> dry(frames * 2), wet(frames * 2);
  std::uint32_t seed = 1;
  for (const std::vector<int>& track : tune.tracks) {
    int at = 0;
    for (int index : track) {
      const Pattern& pattern = tune.patterns[index];
      const Instrument& instrument = tune.instruments[pattern.instrument];
      // Equal-power panning: the squares of both gains add up to 1, so loudness holds as a voice
      // moves. The centre gives 0.707 on each side, and -1 gives 1 and 0.
      const double left = std::cos((instrument.pan + 1) * kPi / 4),
                   right = std::sin((instrument.pan + 1) * kPi / 4);
      for (const Note& note : pattern.notes) {
        Voice voice = instrument.voice;
        voice.frequency = note.frequency;
        voice.gain *= note.velocity;
        // A hair of silence between notes keeps repeated notes apart.
        const double gate = IsDrum(voice.wave) ? voice.envelope.attack + voice.envelope.decay
                                               : note.length * stepSeconds - 0.01;
        // The floor matters on fast grids: at 400 beats and 16 steps a beat, a step lasts 0.0094 s
        // and the gate would be negative. Each note takes a new seed, in a fixed order.
        const std::vector<float> samples = RenderVoice(voice, std::max(gate, 0.005), seed++);
        // Computed from the step count and not by adding up rounded lengths, so tracks do not
        // drift apart.
        const std::size_t start =
            static_cast<std::size_t>(Round((at + note.step) * stepSeconds * kSampleRate));
        for (std::size_t s = 0; s < samples.size(); ++s) {
          const std::size_t frame = (start + s) % frames;  // what rings past the end wraps to the start
          dry[frame * 2] += static_cast<float>(samples[s] * left);
          dry[frame * 2 + 1] += static_cast<float>(samples[s] * right);
          wet[frame * 2] += static_cast<float>(samples[s] * left * instrument.send);
          wet[frame * 2 + 1] += static_cast<float>(samples[s] * right * instrument.send);
        }
      }
      at += pattern.steps;
    }
  }
  if (tune.echoDelay > 0) {
    // A circular echo, the left repeats going right and the right ones left; the second pass brings
    // in the echoes of the tune's end at its start.
    const std::size_t delay = static_cast<std::size_t>(Round(tune.echoDelay * kSampleRate)) % frames;
    std::vector<float> echo(frames * 2);
    for (int pass = 0; pass < 2; ++pass) {
      for (std::size_t f = 0; f < frames; ++f) {
        // Adding frames first keeps the unsigned subtraction from going below zero. With 10 frames
        // and a delay of 3, frame 0 reads from frame 7.
        const std::size_t from = (f + frames - delay) % frames;
        echo[f * 2] = static_cast<float>(tune.echoFeedback * (wet[from * 2 + 1] + echo[from * 2 + 1]));
        echo[f * 2 + 1] = static_cast<float>(tune.echoFeedback * (wet[from * 2] + echo[from * 2]));
      }
    }
    for (std::size_t i = 0; i < dry.size(); ++i) dry[i] += echo[i];
  }
  // Comes after the echo is mixed in, so the limits hold for the finished sum; instrument gains
  // matter only relative to each other.
  Normalise(dry, 2, kMusicRms, kPeakLimit);
  return dry;
}

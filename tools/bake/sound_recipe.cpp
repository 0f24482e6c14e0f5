/*
 * Reads sound effects from text and renders each to mono samples. ParseSoundText builds recipes
 * from lines that apply to the latest sound or its latest layer, while ReadVoiceSetting handles
 * the voice settings that tunes share. RenderSound mixes the layers, adds the echo, and then
 * either folds the result into a loop or fades its ends. Normalise brings sounds and music alike
 * to a chosen loudness. The order of those steps matters, as each works on the length and level
 * the one before it left.
 */
#include "sound_recipe.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"
#include "source_error.h"
#include "text_lines.h"

namespace {

constexpr double kEvenRms = 0.2;
constexpr double kPeakLimit = 0.89;  // about -1 dB below full scale
constexpr double kFadeIn = 0.001;
constexpr double kFadeOut = 0.012;

double Frequency(WordReader& words) {
  const double value = words.TakeNumber("a frequency in Hz");
  if (value <= 0 || value > 20000) words.Fail("a frequency runs above 0 up to 20000 Hz");
  return value;
}

constexpr double kLongest = 30;  // seconds: no effect, and no layer of one, runs longer

// The description of the expected value also begins the error message, so it has to read well
// before "cannot be negative".
double NonNegative(WordReader& words, std::string_view what) {
  const double value = words.TakeNumber(what);
  if (value < 0) words.Fail(std::string(what) + " cannot be negative");
  return value;
}

double Seconds(WordReader& words, std::string_view what) {
  const double value = NonNegative(words, what);
  if (value > kLongest)
    words.Fail(std::string(what) + " runs at most " + std::to_string(ToInt(kLongest)) + " s");
  return value;
}

constexpr double kLoopSearch = 0.025;  // seconds: the loop's end may come this much earlier, for a cycle

// Lays the tail of a looping sound over its head and cuts it off the end, so that the last sample runs
// on into the first as it ran into the tail: the loop comes round with neither a jump nor a dip. The
// cut is moved up to a low voice's cycle earlier where the tail best matches the head, and the fade
// keeps the loudness even for what the two have in common (a held tone) and for what they do not
// (noise).
void FoldLoop(const SoundRecipe& recipe, std::vector<float>& mix) {
  const std::size_t overlap = static_cast<std::size_t>(Round(recipe.loopOverlap * kSampleRate));
  // 25 ms holds a whole cycle of any tone from 40 Hz up.
  const std::size_t search = static_cast<std::size_t>(Round(kLoopSearch * kSampleRate));
  // Keeps head and tail apart even at the earliest cut, and keeps the unsigned subtractions below
  // from wrapping round.
  if (mix.size() < 2 * overlap + search) {
    throw SourceError(recipe.file, recipe.line,
                      "\"" + recipe.name + "\" runs shorter than twice its loop's overlap");
  }
  // Compares the head with the stretch beginning at `at`, regardless of loudness: 1 for the same
  // shape, 0 for unrelated ones, -1 for opposite ones. Silence on either side counts as 0, which
  // avoids dividing by zero.
  const auto correlation = [&](std::size_t at) {
    double both = 0, head = 0, tail = 0;
    for (std::size_t s = 0; s < overlap; ++s) {
      both += static_cast<double>(mix[s]) * mix[at + s];
      head += static_cast<double>(mix[s]) * mix[s];
      tail += static_cast<double>(mix[at + s]) * mix[at + s];
    }
    return head > 0 && tail > 0 ? both / std::sqrt(head * tail) : 0.0;
  };
  std::size_t length = mix.size() - overlap;
  double alike = correlation(length);
  // Tries each earlier cut within the search range. The strict comparison below keeps the full
  // length when nothing matches better.
  for (std::size_t at = mix.size() - overlap - search; at < mix.size() - overlap; ++at) {
    const double r = correlation(at);
    if (r > alike) {
      alike = r;
      length = at;
    }
  }
  // A negative likeness could bring the sum under the root below close to zero and blow up the
  // gain.
  alike = std::clamp(alike, 0.0, 1.0);
  for (std::size_t s = 0; s < overlap; ++s) {
    const double in = (static_cast<double>(s) + 0.5) / static_cast<double>(overlap);
    const double out = 1 - in;
    // Halfway through the fade both weights are 0.5. Identical signals (alike 1) need a factor of
    // 1, while unrelated ones (alike 0) add up to less power and need 1.41.
    const double even = 1 / std::sqrt(in * in + out * out + 2 * alike * in * out);
    // At the start this is almost purely the tail, which carries on from the last sample kept; by
    // the end it is almost purely the head. The tail lies beyond the overlap, so no sample is read
    // after being changed.
    mix[s] = static_cast<float>((mix[s] * in + mix[length + s] * out) * even);
  }
  mix.resize(length);
  // A loop may start anywhere in itself: it starts where its wave crosses zero, so that the first
  // sample it plays steps up from silence as gently as the start of any other sound.
  std::size_t quiet = 0;
  for (std::size_t s = 1; s < std::min(search, mix.size()); ++s) {
    if ((mix[s - 1] < 0) != (mix[s] < 0)) {
      // Of the two samples around the crossing, the one nearer zero becomes the first. Without a
      // crossing in range the loop keeps its start.
      quiet = std::abs(mix[s - 1]) < std::abs(mix[s]) ? s - 1 : s;
      break;
    }
  }
  std::rotate(mix.begin(), mix.begin() + static_cast<std::ptrdiff_t>(quiet), mix.end());
}

}  // namespace

// Returns false for a word it does not know without taking anything from the reader, so that each
// caller can word its own error.
bool ReadVoiceSetting(const std::string& statement, WordReader& words, Voice& voice) {
  if (statement == "adsr") {
    voice.envelope.attack = Seconds(words, "an attack time");
    voice.envelope.decay = Seconds(words, "a decay time");
    voice.envelope.sustain = NonNegative(words, "a sustain level");
    voice.envelope.release = Seconds(words, "a release time");
    if (voice.envelope.sustain > 1) words.Fail("the sustain level runs from 0 to 1");
  } else if (statement == "duty") {
    voice.duty = words.TakeNumber("a duty cycle");
    if (voice.duty <= 0 || voice.duty >= 1) words.Fail("the duty cycle lies between 0 and 1");
  } else if (statement == "vibrato") {
    voice.vibratoRate = NonNegative(words, "a vibrato rate in Hz");
    if (voice.vibratoRate > 100) words.Fail("a vibrato runs at most 100 Hz");
    voice.vibratoDepth = NonNegative(words, "a vibrato depth in semitones");
  } else if (statement == "lowpass") {
    voice.lowpass = Frequency(words);
    // A single frequency sets the end to 0, which also clears an end given by an earlier line.
    voice.lowpassEnd = words.Done() ? 0 : Frequency(words);
  } else if (statement == "highpass") {
    voice.highpass = Frequency(words);
    voice.highpassEnd = words.Done() ? 0 : Frequency(words);
  } else if (statement == "gain") {
    voice.gain = NonNegative(words, "a gain");
  } else {
    return false;
  }
  return true;
}

std::vector<SoundRecipe> ParseSoundText(const std::string& text, const std::string& file) {
  std::vector<SoundRecipe> recipes;
  // Whether a sound has layers is known only once it is over, so this runs at the next "sound"
  // line and again after the last line.
  const auto finish = [&] {
    if (!recipes.empty() && recipes.back().layers.empty()) {
      throw SourceError(file, recipes.back().line, "\"" + recipes.back().name + "\" has no layers");
    }
  };
  for (const SourceLine& line : SplitSourceLines(text)) {
    WordReader words(file, line);
    const std::string& statement = line.words[0];
    if (statement == "sound") {
      finish();
      SoundRecipe recipe;
      recipe.name = words.TakeWord("the sound's name");
      if (!IsIdentifier(recipe.name)) words.Fail("\"" + recipe.name + "\" is not a name that code can use");
      for (const SoundRecipe& other : recipes) {
        if (other.name == recipe.name)
          words.Fail("\"" + recipe.name + "\" is defined already on line " + std::to_string(other.line));
      }
      recipe.file = file;
      recipe.line = line.number;
      recipes.push_back(std::move(recipe));
    } else if (recipes.empty()) {
      words.Fail("\"" + statement + "\" comes before any sound");
    } else if (statement == "level") {
      recipes.back().level = words.TakeNumber("a level in decibels");
    } else if (statement == "echo") {
      recipes.back().echoDelay = words.TakeNumber("an echo delay in seconds");
      recipes.back().echoFeedback = words.TakeNumber("an echo feedback");
      if (recipes.back().echoDelay <= 0 || recipes.back().echoDelay > 2)
        words.Fail("an echo delay runs up to 2 s");
      if (recipes.back().echoFeedback <= 0 || recipes.back().echoFeedback >= 0.95) {
        words.Fail("an echo feedback lies between 0 and 0.95");
      }
    } else if (statement == "loop") {
      // Level, echo and loop belong to the whole sound and are matched before the layer check, so
      // they may stand before, between or after its layers.
      recipes.back().loopOverlap = Seconds(words, "a loop's overlap");
      if (recipes.back().loopOverlap <= 0) words.Fail("a loop's overlap runs longer than 0 s");
    } else if (statement == "layer") {
      SoundLayer layer;
      const std::string wave = words.TakeWord("a wave");
      if (!WaveNamed(wave, layer.voice.wave)) {
        words.Fail("a wave is sine, square, saw, triangle, noise, kick, snare or hat, not \"" + wave + "\"");
      }
      if (!words.Done()) layer.voice.frequency = Frequency(words);
      if (!words.Done()) layer.voice.frequencyEnd = Frequency(words);
      // The lines that follow change this stored layer through layers.back().
      recipes.back().layers.push_back(layer);
    } else if (recipes.back().layers.empty()) {
      words.Fail("\"" + statement + "\" belongs to a layer, and none has begun");
    } else if (statement == "at") {
      recipes.back().layers.back().start = Seconds(words, "a start time");
    } else if (statement == "hold") {
      recipes.back().layers.back().hold = Seconds(words, "a hold time");
    } else if (!ReadVoiceSetting(statement, words, recipes.back().layers.back().voice)) {
      words.Fail("\"" + statement + "\" is not a statement of sounds");
    }
    words.ExpectEnd();
  }
  finish();
  return recipes;
}

// Scales by a single factor, so the balance within the sound stays as it was. Near silence is left
// alone, as there is nothing to bring up.
void Normalise(std::vector<float>& samples, int channels, double rms, double peak) {
  const double loudest = LoudestRms(samples, channels);
  if (loudest <= 1e-9) return;
  double scale = rms / loudest;
  // The peak limit wins over the loudness. A sound with a loudest RMS of 0.1 and a peak of 0.6
  // would need a factor of 2 to reach 0.2, but gets 0.89 / 0.6 = 1.48.
  scale = std::min(scale, peak / std::max(Peak(samples), 1e-9));
  for (float& s : samples) s = static_cast<float>(s * scale);
}

std::vector<float> RenderSound(const SoundRecipe& recipe) {
  std::vector<float> mix;
  for (std::size_t i = 0; i < recipe.layers.size(); ++i) {
    const SoundLayer& layer = recipe.layers[i];
    const Envelope& e = layer.voice.envelope;
    // Adding the layer's index gives two noise layers of one sound different seeds.
    const std::uint32_t seed = static_cast<std::uint32_t>(std::hash<std::string>{}(recipe.name) + i);
    const std::vector<float> voice = RenderVoice(layer.voice, e.attack + e.decay + layer.hold, seed);
    const std::size_t offset = static_cast<std::size_t>(Round(layer.start * kSampleRate));
    // The mix grows to the end of the latest layer, and the new samples start at zero.
    if (mix.size() < offset + voice.size()) mix.resize(offset + voice.size());
    for (std::size_t s = 0; s < voice.size(); ++s) mix[offset + s] += voice[s];
  }
  if (recipe.echoDelay > 0) {
    const std::size_t delay = static_cast<std::size_t>(Round(recipe.echoDelay * kSampleRate));
    // Repeats until they fall below 1 %.
    const int repeats = static_cast<int>(std::ceil(std::log(0.01) / std::log(recipe.echoFeedback)));
    mix.resize(mix.size() + delay * repeats);
    // Runs forwards in place, so the sample read already contains its own echoes and one addition
    // produces the whole chain of repeats.
    for (std::size_t s = delay; s < mix.size(); ++s)
      mix[s] += static_cast<float>(mix[s - delay] * recipe.echoFeedback);
  }
  if (recipe.loopOverlap > 0) {
    // Folding comes after the echo, whose tail is then carried over into the start, and before the
    // levelling, because it changes the samples. A loop gets no fades: they would be heard as a
    // dip on every round.
    FoldLoop(recipe, mix);
    Normalise(mix, 1, kEvenRms * std::pow(10.0, recipe.level / 20), kPeakLimit);
    return mix;
  }
  // The level is relative to the common loudness: -6 dB gives about 0.2 * 0.5 = 0.1.
  Normalise(mix, 1, kEvenRms * std::pow(10.0, recipe.level / 20), kPeakLimit);
  const std::size_t fadeIn = std::min(mix.size(), static_cast<std::size_t>(kFadeIn * kSampleRate));
  const std::size_t fadeOut = std::min(mix.size(), static_cast<std::size_t>(kFadeOut * kSampleRate));
  // Both fades reach exactly 0 at the outermost sample, so the sound starts and stops without a
  // click. A sound shorter than a fade gets a fade of its own length.
  for (std::size_t s = 0; s < fadeIn; ++s) mix[s] *= static_cast<float>(s) / fadeIn;
  for (std::size_t s = 0; s < fadeOut; ++s) mix[mix.size() - 1 - s] *= static_cast<float>(s) / fadeOut;
  return mix;
}

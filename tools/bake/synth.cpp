/*
 * Turns a voice description into mono samples. A tone, noise or drum sound runs sample by sample
 * through optional low- and high-pass filters and is then scaled by gain and envelope. RenderVoice
 * drives the loop and keeps phase, noise state and filter memory in locals, so calls share nothing
 * and equal arguments give equal samples. Pitch and cutoffs glide over the whole length, release
 * included, while the envelope follows the gate. Finished buffers can then be measured for
 * loudness and peak.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

#include "engine/base/math.h"

namespace {

// A two-pole state-variable filter in its trapezoidal form, steady however fast the cutoff moves.
class Filter {
 public:
  // Returns the low-pass and the high-pass output for one sample.
  void Run(float input, double cutoff, float& low, float& high) {
    // The tangent runs off to infinity at half the sample rate, so the cutoff is held between 10
    // Hz and 0.45 of the rate, 19845 Hz.
    const double g = std::tan(kPi * std::clamp(cutoff, 10.0, kSampleRate * 0.45) / kSampleRate);
    const double k = 1.2;  // a little under critical damping: soft, no ringing
    const double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    const double v3 = input - ic2_;
    const double v1 = a1 * ic1_ + a2 * v3;
    const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2 * v1 - ic1_;
    ic2_ = 2 * v2 - ic2_;
    low = static_cast<float>(v2);
    // The high-pass is what remains of the input once the damped band (k * v1) and the low-pass
    // are taken away.
    high = static_cast<float>(input - k * v1 - v2);
  }

 private:
  // Filter memory carried from sample to sample, so one instance must serve one signal only.
  double ic1_ = 0;
  double ic2_ = 0;
};

// Moves by equal ratios, not equal steps: from 200 to 800, t = 0.5 gives 400. An end of 0 or less
// returns the start value, which is how an end left at 0 means "no glide".
double Glide(double from, double to, double t) {
  if (to <= 0 || from <= 0) return from;
  return from * std::pow(to / from, t);
}

// Release fades from the level reached when the gate closed, not from sustain. With an attack of
// 0.1 and a gate of 0.05 the note has only climbed to 0.5, and fades from there without a jump.
double Level(const Envelope& e, double time, double gate) {
  const auto held = [&](double t) {
    if (t < e.attack) return t / std::max(e.attack, 1e-6);
    if (t < e.attack + e.decay) return 1 - (1 - e.sustain) * (t - e.attack) / std::max(e.decay, 1e-6);
    return e.sustain;
  };
  if (time < gate) return held(time);
  const double released = time - gate;
  if (released >= e.release) return 0;
  return held(gate) * (1 - released / std::max(e.release, 1e-6));
}

}  // namespace

// Matches exact lower-case names; `wave` keeps its old value when nothing matches.
bool WaveNamed(const std::string& name, Wave& wave) {
  static const std::pair<const char*, Wave> kNames[] = {
      {"sine", Wave::Sine},   {"square", Wave::Square}, {"saw", Wave::Saw},     {"triangle", Wave::Triangle},
      {"noise", Wave::Noise}, {"kick", Wave::Kick},     {"snare", Wave::Snare}, {"hat", Wave::Hat}};
  for (const auto& [text, value] : kNames) {
    if (name == text) {
      wave = value;
      return true;
    }
  }
  return false;
}

std::vector<float> RenderVoice(const Voice& voice, double gate, std::uint32_t seed) {
  const double length = gate + voice.envelope.release;
  // A gate of 0.1 with a release of 0.05 gives 6615 samples; even a zero length yields one.
  const int count = std::max(1, Round(length * kSampleRate));
  std::vector<float> out(static_cast<std::size_t>(count));
  Filter lowFilter, highFilter, drumFilter;
  // The xorshift steps below can never leave a state of zero; the added constant keeps seed 0 from
  // starting there.
  std::uint32_t noise = seed * 2654435761u + 12345u;
  const auto white = [&] {
    noise ^= noise << 13;
    noise ^= noise >> 17;
    noise ^= noise << 5;
    return static_cast<float>(static_cast<std::int32_t>(noise) / 2147483648.0);
  };
  double phase = 0;
  for (int i = 0; i < count; ++i) {
    const double time = static_cast<double>(i) / kSampleRate;
    const double along = time / length;
    double frequency = Glide(voice.frequency, voice.frequencyEnd, along);
    if (voice.vibratoDepth > 0) {
      frequency *= std::pow(2.0, voice.vibratoDepth / 12 * std::sin(2 * kPi * voice.vibratoRate * time));
    }
    // Phase is summed step by step rather than computed from time, so a changing frequency bends
    // the wave without a click. Wrapping to 0..1 is what the square, saw and triangle formulas
    // rely on.
    phase += frequency / kSampleRate;
    phase -= std::floor(phase);
    float sample = 0;
    switch (voice.wave) {
      case Wave::Sine: sample = static_cast<float>(std::sin(2 * kPi * phase)); break;
      case Wave::Square: sample = phase < voice.duty ? 0.8f : -0.8f; break;
      case Wave::Saw: sample = static_cast<float>(2 * phase - 1) * 0.8f; break;
      case Wave::Triangle: sample = static_cast<float>(phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase); break;
      case Wave::Noise: sample = white(); break;
      case Wave::Kick: {
        // A sine that falls fast from a thump to a low boom.
        const double drop = 1 - std::exp(-time * 30);
        const double f = voice.frequency * (2.5 - 1.5 * drop);
        // The common step above has already added `frequency`; adding the difference makes the net
        // step `f`. A 100 Hz kick starts at 250 Hz and settles towards 100, whatever glide or
        // vibrato is set.
        phase += (f - frequency) / kSampleRate;
        sample = static_cast<float>(std::sin(2 * kPi * phase) * std::exp(-time * 9));
        break;
      }
      case Wave::Snare: {
        float low = 0, high = 0;
        drumFilter.Run(white(), 1800, low, high);
        sample = static_cast<float>(high * std::exp(-time * 22) +
                                    0.5 * std::sin(2 * kPi * phase) * std::exp(-time * 35));
        break;
      }
      case Wave::Hat: {
        float low = 0, high = 0;
        drumFilter.Run(white(), 7000, low, high);
        sample = static_cast<float>(high * std::exp(-time * 60));
        break;
      }
    }
    float low = 0, high = 0;
    if (voice.lowpass > 0) {
      lowFilter.Run(sample, Glide(voice.lowpass, voice.lowpassEnd, along), low, high);
      sample = low;
    }
    if (voice.highpass > 0) {
      highFilter.Run(sample, Glide(voice.highpass, voice.highpassEnd, along), low, high);
      sample = high;
    }
    out[i] = static_cast<float>(sample * voice.gain * Level(voice.envelope, time, gate));
  }
  return out;
}

// Slides a window of 2205 frames over interleaved samples, adding the new square and dropping the
// oldest. Clips shorter than the window are averaged over their own length, and an empty one gives
// 0.
double LoudestRms(const std::vector<float>& samples, int channels) {
  const std::size_t window = static_cast<std::size_t>(kSampleRate / 20) * channels;
  double sum = 0, loudest = 0;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    sum += static_cast<double>(samples[i]) * samples[i];
    if (i >= window) sum -= static_cast<double>(samples[i - window]) * samples[i - window];
    const double n = static_cast<double>(std::min(samples.size(), window));
    // Rounding in the running sum can leave it slightly below zero, where the square root would
    // give NaN.
    loudest = std::max(loudest, std::sqrt(std::max(0.0, sum) / n));
  }
  return loudest;
}

double Peak(const std::vector<float>& samples) {
  double peak = 0;
  for (float s : samples) peak = std::max(peak, static_cast<double>(std::fabs(s)));
  return peak;
}

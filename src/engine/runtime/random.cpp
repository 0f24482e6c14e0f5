/*
 * Turns one 64-bit seed into a repeatable stream of integers and fractions, and keeps two separate
 * streams of it for the whole program. Fractions and bounded integers are shaped from NextBits, so
 * the order and number of draws decide what later calls return.
 */
#include "engine/runtime/random.h"

#include <cmath>

#include "engine/runtime/clock.h"

namespace {

std::uint64_t SplitMix(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t value, int bits) { return value << bits | value >> (64 - bits); }

}  // namespace

void RandomSource::SetSeed(std::uint64_t seed) {
  // Expanding the seed through SplitMix gives distinct words even for seed 0. Four zero words
  // would make NextBits return 0 forever.
  seed_ = seed;
  std::uint64_t mix = seed;
  for (std::uint64_t& word : state_) word = SplitMix(mix);
}

std::uint64_t RandomSource::NextBits() {
  const std::uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
  const std::uint64_t shifted = state_[1] << 17;
  state_[2] ^= state_[0];
  state_[3] ^= state_[1];
  state_[1] ^= state_[2];
  state_[0] ^= state_[3];
  state_[2] ^= shifted;
  state_[3] = RotateLeft(state_[3], 45);
  return result;
}

// Keeps the top 53 bits, as many as a double holds exactly, so the largest result is 1 - 2^-53.
double RandomSource::Next() { return static_cast<double>(NextBits() >> 11) * 0x1p-53; }

std::int64_t RandomSource::Int(std::int64_t n) {
  // Returns without drawing, so the stream does not advance.
  if (n == 0) return 0;
  const std::uint64_t span = static_cast<std::uint64_t>(n < 0 ? -n : n) + 1;
  // Rejection keeps every value equally likely.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t bits = NextBits();
  while (bits >= limit) bits = NextBits();
  const auto value = static_cast<std::int64_t>(bits % span);
  return n < 0 ? -value : value;
}

double RandomSource::Range(double low, double high) {
  if (high < low) std::swap(low, high);
  return low + Next() * (high - low);
}

std::int64_t RandomSource::IntRange(std::int64_t low, std::int64_t high) {
  if (high < low) std::swap(low, high);
  // For 3 and 7, Int(4) gives 0 to 4, hence 3 to 7.
  return low + Int(high - low);
}

RandomSource& Rng() {
  static RandomSource source;
  return source;
}

RandomSource& CosmeticRng() {
  static RandomSource source;
  return source;
}

void SetRandomSeed(std::uint64_t seed) {
  Rng().SetSeed(seed);
  // The altered seed keeps the two streams from repeating each other.
  CosmeticRng().SetSeed(seed ^ 0x636f736d65746963);
}

void Randomize() {
  RandomSource& source = Rng();
  // Mixing in a draw makes repeated calls within one clock reading differ.
  source.SetSeed(source.NextBits() ^ static_cast<std::uint64_t>(Clock().Milliseconds() * 1000));
}

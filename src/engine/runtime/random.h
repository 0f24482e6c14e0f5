#pragma once

#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The engine's random source. Everything that draws chance in the game goes through it, so one seed
// gives one result: the drive tool's --seed, a monkey run and a save all rely on that. The generator is
// our own (xoshiro256** seeded by splitmix64), so every platform draws the same numbers.
class RandomSource {
 public:
  explicit RandomSource(std::uint64_t seed = 0) { SetSeed(seed); }

  void SetSeed(std::uint64_t seed);
  std::uint64_t Seed() const { return seed_; }

  std::uint64_t NextBits();
  // In [0, 1).
  double Next();
  // In [0, n); negative n gives (n, 0].
  double Real(double n) { return Next() * n; }
  // A whole number from 0 to n, both included; negative n counts down.
  std::int64_t Int(std::int64_t n);
  // In [low, high), whichever order they come in.
  double Range(double low, double high);
  // From low to high, both included.
  std::int64_t IntRange(std::int64_t low, std::int64_t high);

  // One of the values, each as likely; the default value for none.
  template <class T>
  T Choose(std::span<const T> values) {
    if (values.empty()) return T{};
    return values[static_cast<std::size_t>(Int(static_cast<std::int64_t>(values.size()) - 1))];
  }
  template <class T>
  void Shuffle(std::vector<T>& values) {
    for (std::size_t i = values.size(); i > 1; --i) {
      std::swap(values[i - 1], values[static_cast<std::size_t>(Int(static_cast<std::int64_t>(i) - 1))]);
    }
  }

 private:
  std::uint64_t seed_ = 0;
  std::uint64_t state_[4] = {};
};

RandomSource& Rng();

inline double Random(double n) { return Rng().Real(n); }
inline std::int64_t IRandom(std::int64_t n) { return Rng().Int(n); }
inline double RandomRange(double low, double high) { return Rng().Range(low, high); }
inline std::int64_t IRandomRange(std::int64_t low, std::int64_t high) { return Rng().IntRange(low, high); }
template <class T>
T Choose(std::initializer_list<T> values) {
  return Rng().Choose(std::span<const T>(values.begin(), values.size()));
}
template <class T>
void Shuffle(std::vector<T>& values) {
  Rng().Shuffle(values);
}
// The dice of what only sounds or looks a little different each time (a click's pitch): kept apart
// from the game's own, so that moving through menus never changes what the world deals out.
RandomSource& CosmeticRng();
inline double CosmeticRange(double low, double high) { return CosmeticRng().Range(low, high); }
// Seeds both dice.
void SetRandomSeed(std::uint64_t seed);
// A new seed from the engine clock: under the drive tool that is the frame count, so it stays
// repeatable.
void Randomize();

#include "core/sound_throttle.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/io/temp_folder.h"

namespace {

// Writes a short silent WAV and registers it as an effect.
void MakeSound(const TempFolder& folder, const std::string& name) {
  const std::string path = (folder.Path() / (name + ".wav")).string();
  std::ofstream out(path, std::ios::binary);
  const auto put = [&](std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(static_cast<char>(value >> (8 * i)));
  };
  const std::uint32_t samples = 4410;
  out << "RIFF";
  put(36 + samples * 2, 4);
  out << "WAVEfmt ";
  put(16, 4), put(1, 2), put(1, 2), put(44100, 4), put(88200, 4), put(2, 2), put(16, 2);
  out << "data";
  put(samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) put(0, 2);
  out.close();
  std::ofstream index(folder.Path() / "sounds.index", std::ios::app);
  static int id = 0;
  index << id++ << ' ' << name << " sound " << name << ".wav\n";
}

}  // namespace

TEST(SoundThrottle, EachSoundStartsOnceBetweenClearingsAtAVariedPitch) {
  AudioOpen();
  TempFolder folder;
  MakeSound(folder, "sndHit");
  MakeSound(folder, "sndCoin");
  ASSERT_TRUE(SoundLoadIndex(folder.Path() / "sounds.index"));
  const SoundId hit = SoundFind("sndHit");
  const SoundId coin = SoundFind("sndCoin");
  ASSERT_TRUE(SoundExists(hit));

  const auto first = PlaySoundBalanced(hit);
  ASSERT_TRUE(first);
  EXPECT_FALSE(PlaySoundBalanced(hit));
  EXPECT_TRUE(PlaySoundBalanced(coin));
  PlaySoundProcess();
  EXPECT_TRUE(PlaySoundBalanced(hit));

  double low = 2;
  double high = 0;
  for (int i = 0; i < 200; ++i) {
    PlaySoundProcess();
    AudioStopAll();
    const auto voice = PlaySoundBalanced(hit);
    ASSERT_TRUE(voice);
    low = std::min(low, VoicePitch(*voice));
    high = std::max(high, VoicePitch(*voice));
  }
  EXPECT_GE(low, 0.9);
  EXPECT_LE(high, 1.1);
  EXPECT_LT(low, 0.92);
  EXPECT_GT(high, 1.08);
  AudioClose();
}

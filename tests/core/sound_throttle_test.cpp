/*
 * Checks that a sound can start only once until PlaySoundProcess clears the record of started
 * sounds, and that each start varies its pitch. The audio device must be open before the index is
 * loaded.
 */
#include "core/sound_throttle.h"

#include <gtest/gtest.h>

#include "core/silent_sound.h"
#include "engine/io/temp_folder.h"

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

  // Both start outside the possible range, so the first pitch replaces them.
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
  // With pitches spread evenly, 200 draws practically always reach the outer tenth at each end.
  EXPECT_LT(low, 0.92);
  EXPECT_GT(high, 1.08);
  AudioClose();
}

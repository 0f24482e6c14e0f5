/*
 * Plays tones with known lengths through the audio engine and checks what the engine reports about
 * them. The fixture writes WAV files and an index into a temporary folder and loads them; a test
 * then starts voices and steps time with AudioFrame, so no test waits on a real clock. Sounds,
 * voices and gains are reached through free functions rather than an object, so what one step
 * leaves behind is there for the next. Plays of one sound within a frame can share a voice, which
 * is why many tests step a frame between plays.
 */
#include "engine/audio/audio.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/base/log.h"
#include "engine/fresh_process.h"
#include "engine/io/files.h"
#include "engine/io/temp_folder.h"

namespace fs = std::filesystem;

namespace {

// A 16-bit PCM WAV of a quiet tone: the smallest file the decoder takes.
void WriteWav(const fs::path& file, int sampleRate, int channels, int frames) {
  fs::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary);
  // The integers go out as they lie in memory, which matches WAV's little-endian fields only on a
  // little-endian machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t dataSize = static_cast<std::uint32_t>(frames * channels * 2);
  out << "RIFF";
  // The RIFF size leaves out its own 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for the
  // data header make 36.
  u32(36 + dataSize);
  out << "WAVEfmt ";
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(channels));
  u32(static_cast<std::uint32_t>(sampleRate));
  u32(static_cast<std::uint32_t>(sampleRate * channels * 2));
  u16(static_cast<std::uint16_t>(channels * 2));
  u16(16);
  out << "data";
  u32(dataSize);
  for (int i = 0; i < frames * channels; ++i) {
    // A peak of 3000 out of 32767 is about 0.09 of full scale, well above the 0.01 the recording
    // test listens for.
    u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(3000 * std::sin(i * 0.05))));
  }
}

// Sounds whose lengths come out in whole frames: the effect lasts 30 frames, the tune 60.
class Audio : public testing::Test {
 protected:
  void SetUp() override {
    // 11025 frames at 22050 Hz are half a second, 30 audio frames; the tune's 44100 at 44100 Hz
    // are one second.
    WriteWav(baked() / "sound" / "stone.wav", 22050, 1, 11025);
    WriteWav(baked() / "music" / "meadow.wav", 44100, 2, 44100);
    // The sounds must exist before the index is loaded, since an entry whose file is missing is
    // skipped. The temporary stream closes at the end of the statement, so the load reads the
    // whole text.
    std::ofstream(baked() / "sounds.index") << "# id name kind path\n"
                                            << "0 sndStone sound sound/stone.wav\n"
                                            << "3 musMeadow music music/meadow.wav\n";
    ASSERT_TRUE(FilesOpen(temp_.Path() / "data", ""));
    ASSERT_EQ(*SoundLoadIndex(baked() / "sounds.index"), 2);
  }
  void TearDown() override { AudioClose(); }
  fs::path baked() const { return temp_.Path() / "baked"; }
  static void Frames(int count) {
    for (int i = 0; i < count; ++i) AudioFrame();
  }

  // These ids repeat the first column of the index written in SetUp; change both together.
  SoundId stone{0};
  SoundId meadow{3};
  TempFolder temp_;
};

}  // namespace

TEST_F(Audio, TheIndexNamesSoundsAndSkipsWhatDoesNotFit) {
  EXPECT_EQ(SoundFind("sndStone"), stone);
  EXPECT_EQ(SoundFind("musMeadow"), meadow);
  EXPECT_EQ(SoundName(meadow), "musMeadow");
  EXPECT_EQ(SoundLength(stone), 0.5);
  // The ids 0 and 3 leave a gap, which this loader accepts.
  EXPECT_FALSE(SoundExists(SoundId{1}));

  int warnings = 0;
  const LogListener listening =
      AddLogListener([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
  // Only sndWood fits. An unknown kind, a path outside the folder, a missing file and an id that
  // is no number warn once each; the blank line passes silently.
  std::ofstream(baked() / "more.index") << "5 sndWood sound sound/stone.wav\n"
                                        << "6 sndBad noise sound/stone.wav\n"
                                        << "7 sndOut sound ../outside.wav\n"
                                        << "8 sndGone sound sound/missing.wav\n"
                                        << "nine sndWord sound sound/stone.wav\n"
                                        << "\n";
  EXPECT_EQ(*SoundLoadIndex(baked() / "more.index"), 1);
  EXPECT_EQ(warnings, 4);
  EXPECT_TRUE(SoundExists(SoundId{5}));
  // An index that cannot be read gives no count at all, unlike one whose lines were all skipped.
  EXPECT_FALSE(SoundLoadIndex(baked() / "missing.index"));
}

// The two pitches multiply, and the length is divided by the product: 30 / (1 x 2) is 15 frames,
// 30 / (0.5 x 1) is 60. Stopping one frame short and then stepping once pins the end to the exact
// frame.
TEST_F(Audio, AVoicePlaysForTheSoundsLengthAtItsPitch) {
  AudioOpen();
  const struct {
    double soundPitch;
    double voicePitch;
    int frames;
  } cases[] = {{1, 1, 30}, {1, 2, 15}, {2, 0.5, 30}, {0.5, 1, 60}};
  for (const auto& c : cases) {
    SoundSetPitch(stone, c.soundPitch);
    const VoiceId voice = SoundPlay(stone, {.pitch = c.voicePitch});
    ASSERT_TRUE(voice);
    Frames(c.frames - 1);
    EXPECT_TRUE(VoicePlaying(voice)) << c.soundPitch << " x " << c.voicePitch;
    EXPECT_TRUE(SoundPlaying(stone));
    AudioFrame();
    EXPECT_FALSE(VoicePlaying(voice)) << c.soundPitch << " x " << c.voicePitch;
    EXPECT_FALSE(SoundPlaying(stone));
  }
}

TEST_F(Audio, LoopsWrapPausesHoldAndSeeksMove) {
  AudioOpen();
  const VoiceId loop = SoundPlay(stone, {.loop = true});
  Frames(100);
  EXPECT_TRUE(VoicePlaying(loop));
  // 100 frames are 1.667 seconds, three whole rounds of 0.5 and 0.167 into the fourth.
  EXPECT_DOUBLE_EQ(VoicePosition(loop), std::fmod(100 / 60.0, 0.5));

  VoicePause(loop);
  const double held = VoicePosition(loop);
  Frames(10);
  EXPECT_TRUE(VoicePaused(loop));
  EXPECT_TRUE(SoundPaused(stone));
  // A paused voice still counts as playing; only its position stands still.
  EXPECT_TRUE(VoicePlaying(loop));
  EXPECT_EQ(VoicePosition(loop), held);
  VoiceResume(loop);

  const VoiceId once = SoundPlay(stone);
  // Half the sound is left, 15 frames, so it outlasts 14 and ends on the next.
  VoiceSetPosition(once, 0.25);
  Frames(14);
  EXPECT_TRUE(VoicePlaying(once));
  AudioFrame();
  EXPECT_FALSE(VoicePlaying(once));

  VoiceSetPosition(loop, 1.75);  // wraps to 0.25
  EXPECT_DOUBLE_EQ(VoicePosition(loop), 0.25);
  // Starting at 0.4 leaves 0.1 seconds, exactly 6 frames.
  const VoiceId late = SoundPlay(stone, {.offset = 0.4});
  Frames(6);
  EXPECT_FALSE(VoicePlaying(late));
}

TEST_F(Audio, FadesMoveGainOverFramesAndStopsEndVoices) {
  AudioOpen();
  const VoiceId voice = SoundPlay(stone, {.loop = true, .gain = 0.8});
  // The fade is linear from the current gain: 0.8 loses 0.04 a frame and stands at 0.4 halfway.
  VoiceSetGain(voice, 0, 20);
  Frames(10);
  EXPECT_DOUBLE_EQ(VoiceGain(voice), 0.4);
  Frames(10);
  EXPECT_EQ(VoiceGain(voice), 0);
  EXPECT_TRUE(VoicePlaying(voice));  // silent is not stopped
  // Without a frame count the gain changes at once.
  VoiceSetGain(voice, 1);
  EXPECT_EQ(VoiceGain(voice), 1);

  // The music group drops 0.125 a frame and the stone 0.375, so one frame leaves 0.875 and 0.625.
  AudioGroupSetGain(AudioGroup::Music, 0.5, 4);
  SoundSetGain(stone, 0.25, 2);
  AudioFrame();
  EXPECT_DOUBLE_EQ(AudioGroupGain(AudioGroup::Music), 0.875);
  EXPECT_DOUBLE_EQ(SoundGain(stone), 0.625);
  Frames(3);
  EXPECT_EQ(AudioGroupGain(AudioGroup::Music), 0.5);
  EXPECT_EQ(AudioGroupGain(AudioGroup::Effects), 1);

  const VoiceId other = SoundPlay(stone);
  VoiceStop(voice);
  EXPECT_FALSE(VoicePlaying(voice));
  EXPECT_TRUE(VoicePlaying(other));
  SoundStop(stone);
  EXPECT_FALSE(VoicePlaying(other));
  EXPECT_EQ(AudioVoiceCount(), 0);
  EXPECT_NE(SoundPlay(stone), voice);  // numbers are never given out twice
}

// No device is opened here: the limit is kept by the engine's own count of voices.
TEST_F(Audio, TheVoiceLimitGivesWayByPriority) {
  AudioSetVoiceLimit(2);
  const VoiceId low = SoundPlay(stone, {.priority = 1});
  Frames(1);
  const VoiceId high = SoundPlay(stone, {.priority = 5});
  Frames(1);
  // Both voices outrank priority 0, so the newcomer is refused. An equal priority is enough to end
  // the weakest voice, as the next play shows.
  EXPECT_FALSE(SoundPlay(stone, {.priority = 0}));
  const VoiceId equal = SoundPlay(stone, {.priority = 1});
  EXPECT_TRUE(equal);
  EXPECT_FALSE(VoicePlaying(low));
  EXPECT_TRUE(VoicePlaying(high));
  const VoiceId higher = SoundPlay(meadow, {.priority = 9});
  EXPECT_FALSE(VoicePlaying(equal));
  // Lowering the limit ends voices already playing, the lower priority first.
  AudioSetVoiceLimit(1);
  EXPECT_FALSE(VoicePlaying(high));
  EXPECT_TRUE(VoicePlaying(higher));
  EXPECT_FALSE(SoundPlay(SoundId{42}));
}

TEST_F(Audio, OneSoundStacksNeitherInOneFrameNorBeyondItsVoices) {
  // A swing into a crowd: every copy in the frame is the one voice.
  const VoiceId first = SoundPlay(stone, {.priority = 1});
  EXPECT_EQ(SoundPlay(stone), first);
  EXPECT_EQ(SoundPlay(stone, {.priority = 1}), first);
  EXPECT_EQ(AudioVoiceCount(), 1);
  // Frame after frame the copies pile up to the sound's own limit; the next one ends the oldest.
  std::vector<VoiceId> voices{first};
  // The first voice must outlast the pile: at the check below it is kVoicesPerSound frames old, so
  // that constant has to stay under the stone's 30 frames.
  for (int i = 1; i < kVoicesPerSound; ++i) {
    Frames(1);
    voices.push_back(SoundPlay(stone, {.priority = 1}));
  }
  EXPECT_EQ(AudioVoiceCount(), kVoicesPerSound);
  Frames(1);
  EXPECT_FALSE(SoundPlay(stone)) << "every voice of the sound outranks it";
  const VoiceId newest = SoundPlay(stone, {.priority = 1});
  EXPECT_TRUE(newest);
  EXPECT_FALSE(VoicePlaying(first));
  EXPECT_TRUE(VoicePlaying(voices[1]));
  EXPECT_EQ(AudioVoiceCount(), kVoicesPerSound);
  // Another sound has voices of its own.
  EXPECT_TRUE(SoundPlay(meadow));
  EXPECT_EQ(AudioVoiceCount(), kVoicesPerSound + 1);
}

TEST_F(Audio, ARecordingHoldsAFramesWorthOfSamplesForEachFrame) {
  const fs::path file = temp_.Path() / "heard.wav";
  std::string error;
  ASSERT_TRUE(AudioOpenRecording(file, error)) << error;
  SoundPlay(stone);
  Frames(30);
  // Closing comes before reading, so that the recording is complete; TearDown then closes a second
  // time, which must do no harm.
  AudioClose();
  SF_INFO info{};
  SNDFILE* heard = sf_open(file.c_str(), SFM_READ, &info);
  ASSERT_NE(heard, nullptr);
  EXPECT_EQ(info.samplerate, kRecordingSampleRate);
  EXPECT_EQ(info.channels, 2);
  // Half a second of sound, whatever the sample rate. Multiplying before dividing keeps the
  // integer sum exact.
  EXPECT_EQ(info.frames, 30 * kRecordingSampleRate / kAudioFramesPerSecond);
  std::vector<float> samples(static_cast<std::size_t>(info.frames * 2));
  sf_readf_float(heard, samples.data(), info.frames);
  sf_close(heard);
  float loudest = 0;
  for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
  EXPECT_GT(loudest, 0.01F) << "the stone is heard";
  EXPECT_FALSE(AudioOpenRecording(temp_.Path() / "no-such-folder" / "x.wav", error));
  EXPECT_NE(error.find("no-such-folder"), std::string::npos);
}

TEST_F(Audio, MusicStreamsAndLoops) {
  ASSERT_TRUE(AudioOpen()) << "the tests run with the null device";
  const VoiceId tune = SoundPlay(meadow, {.loop = true});
  // Started in the same frame as the loop, yet a voice of its own: this one ends after 60 frames
  // while the loop goes on.
  const VoiceId once = SoundPlay(meadow);
  Frames(59);
  EXPECT_TRUE(VoicePlaying(once));
  AudioFrame();
  EXPECT_FALSE(VoicePlaying(once));
  Frames(100);
  EXPECT_TRUE(VoicePlaying(tune));
  // The first 60 frames brought the loop back to 0; these 100 wrap it once more, to 0.667.
  EXPECT_DOUBLE_EQ(VoicePosition(tune), 100 / 60.0 - 1);
  VoiceSetPosition(tune, 0.5);
  Frames(30);
  // 0.5 plus 30 frames lands exactly on the end, which reads as 0 and not as 1.
  EXPECT_DOUBLE_EQ(VoicePosition(tune), 0);

  // A tune that has run its length may still be sounding its last samples; forgetting its sound then
  // must not leave the device holding anything of it.
  VoiceStop(tune);
  SoundPlay(meadow);
  Frames(60);
  EXPECT_FALSE(SoundPlaying(meadow));
  EXPECT_TRUE(SoundRemove(meadow));
  // These frames give the engine the chance to touch the removed sound, should anything still
  // refer to it.
  Frames(2);
}

TEST_F(Audio, AddedFilesComeFromTheGamesFolders) {
  WriteWav(temp_.Path() / "data" / "mods" / "bell" / "ring.wav", 8000, 1, 800);
  // The path is relative to the data folder opened in SetUp and also becomes the sound's name.
  const SoundId ring = SoundAdd("mods/bell/ring.wav");
  ASSERT_TRUE(ring);
  EXPECT_EQ(SoundFind("mods/bell/ring.wav"), ring);
  EXPECT_DOUBLE_EQ(SoundLength(ring), 0.1);
  const VoiceId voice = SoundPlay(ring);
  EXPECT_TRUE(SoundRemove(ring));
  EXPECT_FALSE(VoicePlaying(voice));
  EXPECT_FALSE(SoundExists(ring));
  EXPECT_FALSE(SoundAdd("mods/bell/missing.ogg"));
  EXPECT_FALSE(SoundAdd("../../baked/sound/stone.wav"));
}

// The game's questions get the same answers whether or not a device plays the sound.
TEST_F(Audio, AnswersDoNotDependOnTheDevice) {
  // At pitch 1.3 the stone ends within the run, while the looping tune changes pitch, pauses and
  // resumes, so every frame's answers go into the list.
  auto run = [this] {
    std::vector<double> seen;
    const VoiceId a = SoundPlay(stone, {.pitch = 1.3});
    const VoiceId b = SoundPlay(meadow, {.loop = true, .pitch = 0.7});
    for (int frame = 0; frame < 90; ++frame) {
      if (frame == 20) VoiceSetPitch(b, 1.9);
      if (frame == 40) VoicePause(b);
      if (frame == 45) VoiceResume(b);
      AudioFrame();
      seen.push_back(VoicePlaying(a) + VoicePosition(a) * 10 + VoicePosition(b) * 1000);
    }
    return seen;
  };
  const std::vector<double> silent = run();
  // The tune still loops after the first run and would otherwise play on into the second.
  AudioStopAll();
  ASSERT_TRUE(AudioOpen());
  EXPECT_EQ(run(), silent);
}

// The library reads its backends once in a process, so this runs where no device was opened before.
TEST(AudioWithoutDevice, OneWarningAndTheGameGoesOn) {
  InFreshProcess([] {
    // Only backends that do not exist: the library finds no device at all.
    setenv("ALSOFT_DRIVERS", "nothing-here", 1);
    std::vector<std::string> warnings;
    const LogListener listening = AddLogListener([&](LogLevel level, std::string_view line) {
      if (level == LogLevel::Warning) warnings.emplace_back(line);
    });
    EXPECT_FALSE(AudioOpen());
    // A failed open warns once, and the frame and close after it must still work.
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_FALSE(AudioHasDevice());
    AudioFrame();
    AudioClose();
  });
}

TEST_F(Audio, ATrackWithALoopPlaysItsOpeningOnce) {
  ASSERT_TRUE(AudioOpen());
  WriteWav(baked() / "music" / "tune.wav", 44100, 2, 44100);
  // The loop runs from a quarter of a second to the end; a loop outside the sound is refused.
  std::ofstream(baked() / "more.index") << "5 musTune music music/tune.wav 11025 44100\n"
                                        << "6 musWide music music/tune.wav 0 99999\n";
  // The bad loop costs musWide only its loop points, not its entry, so both lines count.
  ASSERT_EQ(*SoundLoadIndex(baked() / "more.index"), 2);
  const VoiceId tune = SoundPlay(SoundId{5}, {.loop = true});
  Frames(66);
  // 66 frames run 0.1 seconds past the end. The tune returns to 0.25 and reads 0.35; the refused
  // loop restarts from 0 and reads 0.1.
  EXPECT_NEAR(VoicePosition(tune), 0.25 + (66 / 60.0 - 1), 1e-9);
  const VoiceId wide = SoundPlay(SoundId{6}, {.loop = true});
  Frames(66);
  EXPECT_NEAR(VoicePosition(wide), 66 / 60.0 - 1, 1e-9);
}

/*
 * Takes sound recipes and tunes from text to samples, and a folder of sounds from sources to a
 * numbered index. Most tests parse a short text written in place, then check the parsed values,
 * the rendered samples, or the line and message of the SourceError that a faulty text raises.
 * Rendered audio is judged by measures such as peak, loudness and the step between neighbouring
 * samples, not against stored samples. Two tests go to the disk: one reads the shipped tunes, the
 * other bakes a folder of its own under the temporary directory.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "music.h"
#include "sound_recipe.h"
#include "sound_topic.h"
#include "source_error.h"

namespace {

TEST(SoundRecipe, LayersRenderEvenAndFaded) {
  const std::vector<SoundRecipe> recipes = ParseSoundText(R"(
sound sndLoud
layer square 220
  adsr 0 0.1 1 0      # starts at full level: the fade must catch the click
  gain 5
sound sndQuiet
level -6
layer sine 440 880
  adsr 0.01 0.05 0.5 0.05
  gain 0.01
  lowpass 2000 500
layer noise
  at 0.05
  adsr 0.001 0.02 0 0.01
  highpass 3000
  gain 0.01
echo 0.05 0.3
)",
                                                          "fx.sound");
  ASSERT_EQ(recipes.size(), 2u);
  EXPECT_EQ(recipes[1].layers[1].start, 0.05);
  const std::vector<float> loud = RenderSound(recipes[0]);
  // The sine's stages add up to 0.01 + 0.05 + 0.05 = 0.11 s and the noise ends sooner, at 0.081 s,
  // so the length asked for below is reached only with the echo's delay of 0.05 s.
  const std::vector<float> quiet = RenderSound(recipes[1]);
  EXPECT_LE(Peak(loud), 0.9);
  EXPECT_EQ(loud.front(), 0.0f);
  EXPECT_EQ(loud.back(), 0.0f);
  // A level of -6 dB is a factor of 10^(-6/20), about 0.501, so the quiet sound comes out at half
  // the loud one's RMS although their gains are 5 and 0.01.
  EXPECT_NEAR(LoudestRms(quiet, 1) / LoudestRms(loud, 1), std::pow(10.0, -6 / 20.0), 0.05);
  // Gain in the recipe makes no difference to the level that comes out; the echo adds a tail.
  EXPECT_GT(quiet.size(), static_cast<std::size_t>(0.15 * kSampleRate));
}

// A looping hiss and a looping hum each come round as if they played on: no jump between the last
// sample and the first, and no dip in loudness about the join.
TEST(SoundRecipe, LoopsComeRoundWithoutABreak) {
  const std::vector<SoundRecipe> recipes = ParseSoundText(R"(
sound sndHiss
loop 0.2
layer noise
  adsr 0.01 0 1 0.01
  hold 1.2
  lowpass 4000
  highpass 800
sound sndHum
loop 0.1
layer sine 220
  adsr 0.001 0 1 0.001
  hold 0.9
  vibrato 5 0.1
layer triangle 330
  adsr 0.001 0 1 0.001
  hold 0.9
  gain 0.4
)",
                                                          "loops.sound");
  // The caller must keep from + count within the samples; nothing here checks it.
  const auto rms = [](const std::vector<float>& samples, std::size_t from, std::size_t count) {
    double sum = 0;
    for (std::size_t s = from; s < from + count; ++s) sum += static_cast<double>(samples[s]) * samples[s];
    return std::sqrt(sum / static_cast<double>(count));
  };
  ASSERT_EQ(recipes.size(), 2u);
  // Attack, decay, hold and release added up: 0.01 + 0 + 1.2 + 0.01 for the hiss, 0.001 + 0 + 0.9
  // + 0.001 for both layers of the hum.
  const double rendered[] = {1.22, 0.902};  // seconds of the layers before the tail is laid over the head
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    const SoundRecipe& recipe = recipes[i];
    SCOPED_TRACE(recipe.name);
    const std::vector<float> loop = RenderSound(recipe);
    // Shorter by the overlap, and by at most a low voice's cycle more where the join fits best.
    const double seconds = static_cast<double>(loop.size()) / kSampleRate;
    // For the hiss the bounds are 1.22 - 0.2 + 0.001 = 1.021 s and 1.22 - 0.2 - 0.026 = 0.994 s.
    EXPECT_LE(seconds, rendered[i] - recipe.loopOverlap + 0.001);
    EXPECT_GE(seconds, rendered[i] - recipe.loopOverlap - 0.026);
    std::vector<float> steps;
    for (std::size_t s = 1; s < loop.size(); ++s) steps.push_back(std::abs(loop[s] - loop[s - 1]));
    std::sort(steps.begin(), steps.end());
    // The jump at the join is held to the 99.9th percentile of the loop's own steps, so the bar
    // suits hiss and hum alike and a few extreme steps do not raise it.
    EXPECT_LE(std::abs(loop.front() - loop.back()), steps[steps.size() * 999 / 1000]);
    // The first sample must also lie within such a step of zero, since the first playing starts
    // from silence.
    EXPECT_LE(std::abs(loop.front()), steps[steps.size() * 999 / 1000]);
    // Played twice over, the 20 ms on either side of the join are as loud as the middle.
    const std::size_t window = static_cast<std::size_t>(0.02 * kSampleRate);
    const double middle = rms(loop, loop.size() / 2 - window, 2 * window);
    // Two copies end to end let a window straddle the join, which lies at index loop.size().
    std::vector<float> twice = loop;
    twice.insert(twice.end(), loop.begin(), loop.end());
    // Windows of 20 ms start from 80 ms before the join to 60 ms after it, each half a window on
    // from the last, so a short dip cannot fall between two of them.
    for (std::size_t at = loop.size() - 4 * window; at <= loop.size() + 3 * window; at += window / 2) {
      // 2.5 dB either way lets a window's RMS run from about 0.75 to 1.33 times the middle's.
      EXPECT_NEAR(20 * std::log10(rms(twice, at, window) / middle), 0, 2.5) << "at " << at;
    }
    EXPECT_LE(Peak(loop), 0.9);
  }
  // The text itself parses; it is RenderSound that refuses it. Parsing stands outside
  // EXPECT_THROW, so a fault raised there would fail the test instead of passing for the expected
  // one.
  const std::vector<SoundRecipe> tooShort =
      ParseSoundText("sound sndBlip\nloop 0.2\nlayer sine\nhold 0.3\n", "x.sound");
  EXPECT_THROW(RenderSound(tooShort[0]), SourceError);
}

TEST(SoundRecipe, FaultsNameTheFileAndLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const Case cases[] = {
      {"layer sine\n", 1, "comes before any sound"},
      {"sound sndA\nadsr 0 0 0 0\n", 2, "belongs to a layer"},
      {"sound sndA\nlayer buzz\n", 2, "not \"buzz\""},
      {"sound sndA\nlayer sine 0\n", 2, "a frequency runs above 0"},
      {"sound sndA\nlayer sine\nadsr 0 0 2 0\n", 3, "the sustain level runs from 0 to 1"},
      {"sound sndA\nlayer sine\nsound sndA\n", 3, "defined already on line 1"},
      {"sound sndA\n\nsound sndB\nlayer sine\n", 1, "\"sndA\" has no layers"},
      {"sound sndA\nlayer sine\necho 0.1 1\n", 3, "feedback"},
      {"sound sndA\nlayer sine\nhold 1e9\n", 3, "a hold time runs at most 30 s"},
      {"sound sndA\nloop 0\nlayer sine\n", 2, "a loop's overlap runs longer than 0 s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseSoundText(c.text, "fx.sound");
      ADD_FAILURE() << "no fault found";
    } catch (const SourceError& error) {
      EXPECT_EQ(error.Line(), c.line);
      // Only a part of the message is looked for, so the wording around it may change freely.
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

TEST(Music, TracksLoopSeamlessly) {
  const Tune tune = ParseMusicText(R"(
music musTest
tempo 120
steps 2
instrument lead square
  adsr 0.01 0.1 0.5 0.4
instrument kick kick
pattern a lead
  C4 - | E4 . G4 - - Bb4
pattern k kick
  X . x .
track a*2
track k*4
)",
                                   "test.music");
  // The bar sign takes no step, so pattern a has 8 steps and a*2 makes 16, as k*4 does with its 4.
  // At tempo 120 with 2 steps to the beat a step lasts 0.25 s, hence 4 s in all.
  EXPECT_EQ(tune.steps, 16);
  EXPECT_DOUBLE_EQ(tune.Seconds(), 4.0);
  ASSERT_EQ(tune.patterns[0].notes.size(), 4u);
  // Each "-" lengthens the note before it by a step: C4 runs 2 steps and G4 runs 3, while the "."
  // after E4 is a rest and adds nothing.
  EXPECT_EQ(tune.patterns[0].notes[0].length, 2);
  EXPECT_EQ(tune.patterns[0].notes[2].length, 3);
  EXPECT_NEAR(tune.patterns[0].notes[3].frequency, 466.16, 0.01);
  const std::vector<float> samples = RenderTune(tune);
  // Two channels are interleaved, so samples[0] and samples[size - 2] below are the same channel
  // in the first and the last frame.
  ASSERT_EQ(samples.size(), static_cast<std::size_t>(4 * kSampleRate * 2));
  // The last note's release rings on into the start, so the loop has no gap and no jump.
  EXPECT_NE(samples[2], 0.0f);
  EXPECT_NEAR(samples[0], samples[samples.size() - 2], 0.1);
  EXPECT_LE(Peak(samples), 0.9);
}

// Every shipped tune plays long enough before its loop that a player does not hear it come round
// after a few bars.
TEST(Music, ShippedTunesRunAtLeast45Seconds) {
  // Counted so that a folder without tunes fails instead of passing unchecked.
  int tunes = 0;
  for (const auto& entry : std::filesystem::directory_iterator(TILLWICK_SOURCE_DIR "/assets/music")) {
    if (entry.path().extension() != ".music") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::ifstream in(entry.path());
    // The extra parentheses round the first iterator keep this from being read as the declaration
    // of a function.
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_GE(ParseMusicText(text, entry.path().string()).Seconds(), 45.0);
    ++tunes;
  }
  EXPECT_GT(tunes, 0);
}

TEST(SoundTopic, RecipesAndStandInFilesBakeIntoOneList) {
  const auto root = std::filesystem::temp_directory_path() / "tillwick-sound-topic";
  // Clears what an earlier run left behind: a failed ASSERT returns before the removal at the end.
  std::filesystem::remove_all(root);
  const auto sources = root / "effects", output = root / "out";
  std::filesystem::create_directories(sources);
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // bake reads it.
  std::ofstream(sources / "clicks.sound") << "sound sndTick\nlayer sine 900\nadsr 0 0.02 0 0.01\n";
  WriteAudio((sources / "sndBell.wav").string(), std::vector<float>(441, 0.25f), 1, SoundKind::Sound);
  const std::vector<BakedSound> sounds = BakeSoundTopic(sources.string(), SoundKind::Sound, output.string());
  ASSERT_EQ(sounds.size(), 2u);
  // Recipes come before ready-made files in the list, whatever their names.
  EXPECT_EQ(sounds[0].name, "sndTick");
  EXPECT_EQ(sounds[1].name, "sndBell");
  EXPECT_EQ(sounds[1].path, "sound/sndBell.wav");
  EXPECT_TRUE(std::filesystem::exists(output / sounds[0].path));
  EXPECT_TRUE(std::filesystem::exists(output / sounds[1].path));

  const auto numbers = NumberSounds({sounds});
  // Ids follow the names, not the list: sndBell is second in the list but gets 0, and the index is
  // written in the order of the ids.
  EXPECT_EQ(numbers.at("sndBell"), 0);
  EXPECT_EQ(SoundIndex({sounds}, numbers),
            "# id name kind path [loop-start loop-end, in sample frames]\n"
            "0 sndBell sound sound/sndBell.wav\n1 sndTick sound sound/sndTick.wav\n");
  // One name in two topics is a fault.
  EXPECT_THROW(NumberSounds({sounds, {sounds[0]}}), SourceError);
  std::filesystem::remove_all(root);
}

TEST(Music, FaultsNameTheFileAndLine) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // The last case has steps of 3 s at tempo 20, so a pattern of 10 steps lasts 30 s and 999 of
  // them 29970 s, far beyond 10 minutes.
  const Case cases[] = {
      {"tempo 90\n", 1, "a tune begins with"},
      {"music musA\npattern p lead\n", 2, "no instrument \"lead\""},
      {"music musA\ninstrument lead sine\npattern p lead\nC4 H4\n", 4, "\"H4\" is not a note"},
      {"music musA\ninstrument lead sine\npattern p lead\n- C4\n", 4, "\"-\" holds nothing"},
      {"music musA\ninstrument lead sine\npattern p lead\nC4 .\npattern q lead\nC4\ntrack p\ntrack q\n", 8,
       "this track runs 1 steps, the one on line 7 2"},
      {"music musA\ninstrument lead sine\npattern p lead\nC4\ntrack p*0\n", 5, "1 to 999 times"},
      {"music musA\ninstrument lead sine\n", 1, "has no tracks"},
      {"music musA\ntempo 20\nsteps 1\ninstrument lead sine\npattern p lead\nC4 - - - - - - - - -\ntrack "
       "p*999\n",
       7, "at most 10 minutes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      ParseMusicText(c.text, "a.music");
      ADD_FAILURE() << "no fault found";
    } catch (const SourceError& error) {
      EXPECT_EQ(error.Line(), c.line);
      EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
  }
}

}  // namespace

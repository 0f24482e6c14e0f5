#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "atlas.h"
#include "baked_topic.h"
#include "output_file.h"
#include "sheet.h"
#include "sound_topic.h"

// The asset baker, run by the build. Each command is one step of it:
//   art FOLDER PALETTE TOPIC PART HEADER SHEET   one topic of pictures
//   atlas OUTPUT GENERATED PART...               the atlas pages, the sprite bank and the id numbers
//   sound FOLDER sound|music TOPIC OUTPUT PART HEADER   one topic of sounds or music
//   sounds OUTPUT GENERATED PART...              the sound index and the id numbers
// TOPIC is the topic's path below the checkout, such as assets/art/terrain.

namespace {

int Usage() {
  std::fputs("usage: tillwick-bake art FOLDER PALETTE TOPIC PART HEADER SHEET\n"
             "       tillwick-bake atlas OUTPUT GENERATED PART...\n"
             "       tillwick-bake sound FOLDER sound|music TOPIC OUTPUT PART HEADER\n"
             "       tillwick-bake sounds OUTPUT GENERATED PART...\n",
             stderr);
  return 2;
}

void BakeArt(const std::vector<std::string>& args) {
  const Palette palette = Palette::Load(args[1]);
  const std::string topicPath = args[2];
  const BakedTopic topic =
      BakeTopic(std::filesystem::path(topicPath).filename().string(), LoadTopic(args[0], palette));
  std::filesystem::create_directories(std::filesystem::path(args[3]).parent_path());
  std::filesystem::create_directories(std::filesystem::path(args[5]).parent_path());
  SaveBakedTopic(topic, args[3]);
  WriteIfChanged(args[4], TopicHeader(topicPath, topic));
  SavePng(ContactSheet(topic), args[5]);
}

void BakeAtlas(const std::vector<std::string>& args) {
  std::vector<BakedTopic> topics;
  for (std::size_t i = 2; i < args.size(); ++i) topics.push_back(LoadBakedTopic(args[i]));
  const AtlasNumbers numbers = NumberSprites(topics);
  WriteAtlas(topics, numbers, args[0]);
  for (const BakedTopic& topic : topics) {
    const std::string topicPath = "assets/art/" + topic.name;
    WriteIfChanged((std::filesystem::path(args[1]) / (topicPath + ".cpp")).string(),
                   TopicNumbers(topicPath, topic, numbers));
  }
}

void BakeSound(const std::vector<std::string>& args) {
  const SoundKind kind = args[1] == "music" ? SoundKind::Music : SoundKind::Sound;
  const std::vector<BakedSound> sounds = BakeSoundTopic(args[0], kind, args[3]);
  SaveSoundPart(args[2], sounds, args[4]);
  WriteIfChanged(args[5], SoundHeader(args[2], sounds));
}

void BakeSoundIndex(const std::vector<std::string>& args) {
  std::vector<std::vector<BakedSound>> topics;
  std::vector<std::string> paths;
  for (std::size_t i = 2; i < args.size(); ++i)
    topics.push_back(LoadSoundPart(args[i], paths.emplace_back()));
  const auto numbers = NumberSounds(topics);
  WriteIfChanged((std::filesystem::path(args[0]) / kSoundIndexFile).string(), SoundIndex(topics, numbers));
  for (std::size_t i = 0; i < topics.size(); ++i) {
    WriteIfChanged((std::filesystem::path(args[1]) / (paths[i] + ".cpp")).string(),
                   SoundNumbers(paths[i], topics[i], numbers));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  const std::string command = argv[1];
  const std::vector<std::string> args(argv + 2, argv + argc);
  try {
    if (command == "art" && args.size() == 6) {
      BakeArt(args);
    } else if (command == "atlas" && args.size() >= 2) {
      BakeAtlas(args);
    } else if (command == "sound" && args.size() == 6 && (args[1] == "sound" || args[1] == "music")) {
      BakeSound(args);
    } else if (command == "sounds" && args.size() >= 2) {
      BakeSoundIndex(args);
    } else {
      return Usage();
    }
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
    return 1;
  }
  return 0;
}

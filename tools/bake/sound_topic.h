#pragma once

#include <map>
#include <string>
#include <vector>

// One topic of sounds or music baked into files: recipes (*.sound) and tunes (*.music) are
// synthesised, and a WAV or Ogg file in the folder stands in as it is under its own name. The last
// step numbers every sound of every topic by sorted name and writes the index the audio module reads.

enum class SoundKind { Sound, Music };

struct BakedSound {
  std::string name;
  SoundKind kind = SoundKind::Sound;
  std::string path;  // below the output folder
  long loopStart = 0;
  long loopEnd = 0;  // in sample frames; 0 for sounds that do not loop
  std::string file;  // the source, for messages
  int line = 0;
};

inline constexpr char kSoundIndexFile[] = "sounds.index";

// Writes the files into `output`/sound or `output`/music. Throws a SourceError for a broken source and
// std::runtime_error when a file cannot be written.
std::vector<BakedSound> BakeSoundTopic(const std::string& folder, SoundKind kind, const std::string& output);

// The list of a baked topic, kept between the build steps with the topic's path (assets/music).
void SaveSoundPart(const std::string& topicPath, const std::vector<BakedSound>& sounds,
                   const std::string& path);
std::vector<BakedSound> LoadSoundPart(const std::string& path, std::string& topicPath);

// Throws a SourceError when a name comes in two topics.
std::map<std::string, int> NumberSounds(const std::vector<std::vector<BakedSound>>& topics);
std::string SoundIndex(const std::vector<std::vector<BakedSound>>& topics,
                       const std::map<std::string, int>& numbers);
std::string SoundHeader(const std::string& topicPath, const std::vector<BakedSound>& sounds);
std::string SoundNumbers(const std::string& topicPath, const std::vector<BakedSound>& sounds,
                         const std::map<std::string, int>& numbers);

// 16-bit WAV for effects, Ogg Vorbis for music; `samples` interleaved. Throws std::runtime_error.
void WriteAudio(const std::string& path, const std::vector<float>& samples, int channels, SoundKind kind);

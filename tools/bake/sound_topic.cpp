/*
 * Bakes the sources of one topic into audio files, gives back a record for each sound, and carries
 * those records between build steps as text. BakeSoundTopic fills the records, SaveSoundPart and
 * LoadSoundPart write and read them, and NumberSounds takes the lists of all topics together to
 * hand out ids. SoundIndex and SoundNumbers both look ids up in that map, so both need the map
 * made from the same topics, or the index and the generated code would disagree. SoundHeader uses
 * no ids, so it stays the same when another topic gains a sound.
 */
#include "sound_topic.h"

#include <sndfile.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "music.h"
#include "output_file.h"
#include "sound_recipe.h"
#include "source_error.h"
#include "text_lines.h"

namespace fs = std::filesystem;

void WriteAudio(const std::string& path, const std::vector<float>& samples, int channels, SoundKind kind) {
  SF_INFO info{};
  info.samplerate = kSampleRate;
  info.channels = channels;
  info.format =
      kind == SoundKind::Music ? (SF_FORMAT_OGG | SF_FORMAT_VORBIS) : (SF_FORMAT_WAV | SF_FORMAT_PCM_16);
  fs::create_directories(fs::path(path).parent_path());
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  if (!file) throw std::runtime_error("cannot write " + path + ": " + sf_strerror(nullptr));
  if (kind == SoundKind::Music) {
    double quality = 0.6;
    // libsndfile takes this as a double from 0 to 1, and it must be set before the first samples
    // are written.
    sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
  }
  // In blocks: the Vorbis encoder cannot take a whole tune at once.
  const sf_count_t frames = static_cast<sf_count_t>(samples.size() / channels);
  constexpr sf_count_t kBlock = 4096;
  sf_count_t written = 0;
  // For 10000 frames the blocks are 4096, 4096 and 1808. A short write leaves the loop early; the
  // count is compared only after sf_close, so the handle is closed on that path too.
  while (written < frames) {
    const sf_count_t count = std::min(kBlock, frames - written);
    const sf_count_t done = sf_writef_float(file, samples.data() + written * channels, count);
    if (done != count) break;
    written += done;
  }
  sf_close(file);
  if (written != frames) throw std::runtime_error("cannot write all of " + path);
}

namespace {

long FramesOf(const std::string& path) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
    throw SourceError(path, 0, std::string("is no sound file that can be read: ") + sf_strerror(nullptr));
  sf_close(file);
  return static_cast<long>(info.frames);
}

// The word is the output subfolder and also the kind in part files and in the index. LoadSoundPart
// compares with "music", so the two must change together.
const char* KindName(SoundKind kind) { return kind == SoundKind::Music ? "music" : "sound"; }

}  // namespace

std::vector<BakedSound> BakeSoundTopic(const std::string& folder, SoundKind kind, const std::string& output) {
  // Directory order is unspecified; the sorted set keeps the records, and which of two clashing
  // names is reported, the same from run to run.
  std::set<fs::path> files;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(entry.path());
  }
  std::vector<BakedSound> sounds;
  // Catches clashes within this topic, such as coin.wav beside a recipe named coin. NumberSounds
  // catches those between topics.
  const auto add = [&](BakedSound sound) {
    for (const BakedSound& other : sounds) {
      if (other.name == sound.name) {
        throw SourceError(
            sound.file, sound.line,
            "\"" + sound.name + "\" is defined already at " + other.file + ":" + std::to_string(other.line));
      }
    }
    sounds.push_back(std::move(sound));
  };
  const std::string subfolder = KindName(kind);
  for (const fs::path& path : files) {
    const std::string extension = path.extension().string();
    if (extension == ".sound") {
      for (const SoundRecipe& recipe : ParseSoundText(ReadSourceFile(path.string()), path.string())) {
        const std::string relative = subfolder + "/" + recipe.name + ".wav";
        const std::vector<float> samples = RenderSound(recipe);
        // The kind is fixed to Sound so that the format matches the .wav name even in a music
        // topic. Such a recipe still gets a loop end below; being mono, its sample count is its
        // frame count.
        WriteAudio((fs::path(output) / relative).string(), samples, 1, SoundKind::Sound);
        add({recipe.name, kind, relative, 0, kind == SoundKind::Music ? static_cast<long>(samples.size()) : 0,
             recipe.file, recipe.line});
      }
    } else if (extension == ".music") {
      const Tune tune = ParseMusicText(ReadSourceFile(path.string()), path.string());
      const std::string relative = subfolder + "/" + tune.name + ".ogg";
      const std::vector<float> samples = RenderTune(tune);
      WriteAudio((fs::path(output) / relative).string(), samples, 2, SoundKind::Music);
      // Two interleaved channels: 88200 samples make 44100 frames.
      add({tune.name, kind, relative, 0, static_cast<long>(samples.size() / 2), tune.file, tune.line});
    } else if (extension == ".wav" || extension == ".ogg") {
      const std::string name = path.stem().string();
      // SoundHeader declares a variable of this name, so the file's stem has to be an identifier.
      if (!IsIdentifier(name))
        throw SourceError(path.string(), 0, "\"" + name + "\" is not a name that code can use");
      const std::string relative = subfolder + "/" + path.filename().string();
      fs::create_directories(fs::path(output) / subfolder);
      fs::copy_file(path, fs::path(output) / relative, fs::copy_options::overwrite_existing);
      const long frames = FramesOf(path.string());
      add({name, kind, relative, 0, kind == SoundKind::Music ? frames : 0, path.string(), 0});
    }
  }
  return sounds;
}

void SaveSoundPart(const std::string& topicPath, const std::vector<BakedSound>& sounds,
                   const std::string& path) {
  std::ostringstream out;
  out << topicPath << "\n";
  for (const BakedSound& s : sounds) {
    // The source path goes last because it may contain spaces; the reader takes the rest of the
    // line for it.
    out << s.name << ' ' << KindName(s.kind) << ' ' << s.path << ' ' << s.loopStart << ' ' << s.loopEnd << ' '
        << s.line << ' ' << s.file << "\n";
  }
  WriteIfChanged(path, out.str());
}

std::vector<BakedSound> LoadSoundPart(const std::string& path, std::string& topicPath) {
  std::ifstream in(path);
  if (!in || !std::getline(in, topicPath)) throw std::runtime_error("cannot read " + path);
  std::vector<BakedSound> sounds;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    BakedSound sound;
    std::string kind;
    // std::ws drops the space before the source path, which getline would otherwise keep as its
    // first character.
    words >> sound.name >> kind >> sound.path >> sound.loopStart >> sound.loopEnd >> sound.line >> std::ws;
    std::getline(words, sound.file);
    if (!words && !words.eof()) throw std::runtime_error(path + " is damaged; bake it again");
    sound.kind = kind == "music" ? SoundKind::Music : SoundKind::Sound;
    sounds.push_back(std::move(sound));
  }
  return sounds;
}

std::map<std::string, int> NumberSounds(const std::vector<std::vector<BakedSound>>& topics) {
  std::map<std::string, int> numbers;
  // Points into `topics`, which outlives the map, so that the message can name the first
  // definition.
  std::map<std::string, const BakedSound*> seen;
  for (const auto& topic : topics) {
    for (const BakedSound& sound : topic) {
      const auto [found, fresh] = seen.emplace(sound.name, &sound);
      if (!fresh) {
        throw SourceError(sound.file, sound.line,
                          "\"" + sound.name + "\" is defined already at " + found->second->file + ":" +
                              std::to_string(found->second->line));
      }
      numbers[sound.name] = 0;
    }
  }
  // The map iterates by name, so coin, jump and theme get 0, 1 and 2 whatever topic each is in. A
  // new name moves the ids of those sorted after it.
  int next = 0;
  for (auto& [name, number] : numbers) number = next++;
  return numbers;
}

std::string SoundIndex(const std::vector<std::vector<BakedSound>>& topics,
                       const std::map<std::string, int>& numbers) {
  // The ids run from 0 without gaps, so each slot gets a sound as long as `numbers` was made from
  // these topics.
  std::vector<const BakedSound*> ordered(numbers.size());
  for (const auto& topic : topics) {
    for (const BakedSound& sound : topic) ordered[numbers.at(sound.name)] = &sound;
  }
  std::string text = "# id name kind path [loop-start loop-end, in sample frames]\n";
  for (std::size_t id = 0; id < ordered.size(); ++id) {
    const BakedSound& s = *ordered[id];
    text += std::to_string(id) + ' ' + s.name + ' ' + KindName(s.kind) + ' ' + s.path;
    if (s.kind == SoundKind::Music)
      text += ' ' + std::to_string(s.loopStart) + ' ' + std::to_string(s.loopEnd);
    text += '\n';
  }
  return text;
}

std::string SoundHeader(const std::string& topicPath, const std::vector<BakedSound>& sounds) {
  std::string text = "#pragma once\n\n// Made by tools/bake from " + topicPath +
                     "; edit the sources there.\n\n#include \"engine/base/asset_ids.h\"\n\n";
  for (const BakedSound& sound : sounds) text += "extern const SoundId " + sound.name + ";\n";
  return text;
}

std::string SoundNumbers(const std::string& topicPath, const std::vector<BakedSound>& sounds,
                         const std::map<std::string, int>& numbers) {
  // The header comes first for a reason: a const at namespace scope is private to its source file
  // unless an extern declaration was seen before it.
  std::string text = "// Made by tools/bake from " + topicPath + ".\n\n#include \"" + topicPath + ".h\"\n\n";
  for (const BakedSound& sound : sounds) {
    text += "const SoundId " + sound.name + "{" + std::to_string(numbers.at(sound.name)) + "};\n";
  }
  return text;
}

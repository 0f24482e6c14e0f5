#pragma once

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/io/temp_folder.h"

// Writes a short silent WAV into `folder` and lists it as an effect in the folder's "sounds.index",
// for SoundLoadIndex to register under `name`.
inline void MakeSound(const TempFolder& folder, const std::string& name) {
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

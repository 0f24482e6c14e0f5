/*
 * Compares the bytes on disk with the new text and returns early on a match; the inner scope
 * closes the reading stream before the same path is opened for writing.
 */
#include "output_file.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

void WriteIfChanged(const std::string& path, const std::string& text) {
  {
    std::ifstream in(path, std::ios::binary);
    if (in) {
      std::ostringstream old;
      old << in.rdbuf();
      if (old.str() == text) return;
    }
  }
  const auto parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  if (!out.flush()) throw std::runtime_error("cannot write " + path);
}

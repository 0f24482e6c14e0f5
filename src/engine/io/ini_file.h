#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/io_result.h"

// An INI file of sections and keys, as the hidden switches and the cloud and statistics files keep
// them. Values are text; what a number means is up to the reader. Sections and keys keep the order in
// which they were first met or set.
class IniFile {
 public:
  IniFile();
  ~IniFile();
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;

  // Reads a file of the game's folders; a missing file is an error, so the caller can tell.
  static IoResult<IniFile> Load(std::string_view path);
  static IoResult<IniFile> Parse(std::string_view text);
  // Writes the whole file through the safe replace.
  IoStatus Save(std::string_view path) const;
  std::string Text() const;

  std::optional<std::string> Get(std::string_view section, std::string_view key) const;
  std::string Get(std::string_view section, std::string_view key, std::string_view fallback) const;
  void Set(std::string_view section, std::string_view key, std::string_view value);
  bool HasSection(std::string_view section) const;
  bool HasKey(std::string_view section, std::string_view key) const;
  bool RemoveKey(std::string_view section, std::string_view key);
  bool RemoveSection(std::string_view section);
  std::vector<std::string> Sections() const;
  std::vector<std::string> Keys(std::string_view section) const;

 private:
  struct Document;
  std::unique_ptr<Document> document_;
};

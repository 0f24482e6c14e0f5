/*
 * Wraps a SimpleIni document that lives behind a pointer, so the library is used only in this
 * source file. Loading and saving go through the game's file functions: a bundled file can be
 * read, but saving puts it in the data folder. Lookups and edits work on the document in memory,
 * and nothing reaches the disk until Save is called.
 */
#include "engine/io/ini_file.h"

// Plain UTF-8 text in and out, and the template's code compiled here rather than taken from the
// packaged library, which would drag a Unicode library in with it.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include "engine/io/files.h"

// CSimpleIniA compares section and key names without regard to ASCII case, so "Width" and "width"
// are the same key.
struct IniFile::Document {
  // Keys may repeat in hand-edited files; the last one wins, as a person reading top down expects.
  CSimpleIniA ini{/*isUtf8=*/true, /*multiKey=*/false, /*multiLine=*/false};
};

namespace {

// Puts the names in the order in which they entered the document. The strings are copied because
// the entries only point into the document's storage, which later edits may change.
std::vector<std::string> InLoadOrder(CSimpleIniA::TNamesDepend names) {
  names.sort(CSimpleIniA::Entry::LoadOrder());
  std::vector<std::string> result;
  for (const auto& entry : names) result.emplace_back(entry.pItem);
  return result;
}

}  // namespace

IniFile::IniFile() : document_(std::make_unique<Document>()) {}
// The destructor and moves are defined here because destroying the pointer needs the complete
// Document type. A moved-from IniFile has no document, so it may only be destroyed or assigned to.
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

IoResult<IniFile> IniFile::Load(std::string_view path) {
  auto text = FileReadText(path);
  if (!text) return IoResult<IniFile>::Fail(text.error);
  return Parse(*text);
}

IoResult<IniFile> IniFile::Parse(std::string_view text) {
  IniFile file;
  // SimpleIni's error codes are negative; its success codes are zero or above.
  if (file.document_->ini.LoadData(text.data(), text.size()) < 0) {
    return IoResult<IniFile>::Fail("the INI text cannot be read");
  }
  return file;
}

std::string IniFile::Text() const {
  std::string text;
  document_->ini.Save(text);
  return text;
}

IoStatus IniFile::Save(std::string_view path) const { return FileWriteText(path, Text()); }

std::optional<std::string> IniFile::Get(std::string_view section, std::string_view key) const {
  // A `string_view` need not end in a zero byte, so the names are copied into strings, which live
  // until the call is over.
  const char* value =
      document_->ini.GetValue(std::string(section).c_str(), std::string(key).c_str(), nullptr);
  // Null means that the key is missing. A key with nothing after "=" gives an empty string
  // instead, so the overload with a fallback returns "" for it, not the fallback.
  if (!value) return std::nullopt;
  return std::string(value);
}

std::string IniFile::Get(std::string_view section, std::string_view key, std::string_view fallback) const {
  return Get(section, key).value_or(std::string(fallback));
}

void IniFile::Set(std::string_view section, std::string_view key, std::string_view value) {
  // Creates the section and key if they are missing and replaces the value otherwise.
  document_->ini.SetValue(std::string(section).c_str(), std::string(key).c_str(), std::string(value).c_str());
}

bool IniFile::HasSection(std::string_view section) const {
  return document_->ini.GetSection(std::string(section).c_str()) != nullptr;
}

bool IniFile::HasKey(std::string_view section, std::string_view key) const {
  return Get(section, key).has_value();
}

bool IniFile::RemoveKey(std::string_view section, std::string_view key) {
  // Removing the last key leaves its section in place, empty. The result is false when there was
  // nothing to remove.
  return document_->ini.Delete(std::string(section).c_str(), std::string(key).c_str());
}

bool IniFile::RemoveSection(std::string_view section) {
  // A null key tells SimpleIni to delete the whole section with its keys.
  return document_->ini.Delete(std::string(section).c_str(), nullptr);
}

std::vector<std::string> IniFile::Sections() const {
  CSimpleIniA::TNamesDepend names;
  document_->ini.GetAllSections(names);
  return InLoadOrder(std::move(names));
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  CSimpleIniA::TNamesDepend names;
  // For an unknown section `names` stays empty, so the caller gets an empty list; HasSection tells
  // the two cases apart.
  document_->ini.GetAllKeys(std::string(section).c_str(), names);
  return InLoadOrder(std::move(names));
}

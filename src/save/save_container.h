#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/io_result.h"
#include "save/save_value.h"

// Every save file is one container: a table of named chunks, each a run of typed records, every record
// keyed by a (name, type) pair that is interned in one key table per file and stored as the chunk
// "KEYS". Items are written as their SaveIDs and translated back on reading, so saves survive
// renumbered content and mods.
//
// The layout, little-endian throughout:
//   u32 magic "cndr", u16 version 3, u32 chunk count N (KEYS included),
//   N table entries of 12 bytes: 3 name bytes, the fourth name byte in bits 0-6 with bit 7 set for
//   zlib data, u32 stored size, u32 offset from the file's start,
//   the chunks' bytes back to back in table order, then two zero bytes.
// A record is a u16 key index and its value; the value's layout follows the key's code (SaveCode).
//
// Nothing read from a file is trusted: counts, offsets, unpacked sizes, key indexes, codes, string ends
// and list nesting are all checked, and a damaged file is an error that says what is wrong.

class ContentRegistry;

struct SaveKey {
  std::string name;
  SaveCode code = SaveCode::U8;
  friend bool operator==(const SaveKey&, const SaveKey&) = default;
};

// The key table of one container. A name used with two codes is two keys.
class SaveKeyTable {
 public:
  static constexpr std::size_t kMaxKeys = 65536;
  // The index of (name, code), appended when new; nothing when the table is full.
  std::optional<std::uint16_t> Intern(std::string_view name, SaveCode code);
  const std::vector<SaveKey>& Keys() const { return keys_; }
  void Assign(std::vector<SaveKey> keys) { keys_ = std::move(keys); }

 private:
  std::vector<SaveKey> keys_;
};

// Ceilings on what one file may ask for while it is read. A real save is well under a megabyte; these
// leave room for large modded worlds while a hostile file cannot make a load eat the memory.
inline constexpr std::size_t kMaxChunkUnpacked = 16u << 20;
inline constexpr std::size_t kMaxContainerUnpacked = 64u << 20;

// One chunk: its four-letter name, whether it is stored packed, and its unpacked bytes. Records are
// appended through the Write operations. A write that cannot be stored (a count past its 16 bits, a
// list element of more than 255 fields) marks the chunk as failed, and the container then refuses to
// encode, so a save is never quietly cut short.
class SaveChunk {
 public:
  SaveChunk(std::string name, bool compress, SaveKeyTable* keys, const ContentRegistry* content);

  const std::string& Name() const { return name_; }
  bool Compressed() const { return compress_; }
  bool Loaded() const { return loaded_; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  const std::string& Error() const { return error_; }

  // Numbers are cut toward zero and held within the code's range (NaN is 0); a float is stored as is.
  void Write(std::string_view key, SaveCode code, double value);
  void WriteText(std::string_view key, std::string_view text);
  // `elementCode` is a scalar number code; Item translates each element from an item id.
  void WriteArray(std::string_view key, SaveCode elementCode, std::span<const double> values);
  void WriteTextArray(std::string_view key, std::span<const std::string> values);
  void WriteItem(std::string_view key, int item);
  void WriteFlags(std::string_view key, const std::vector<bool>& flags);
  // The head of a list. Each element is BeginElement, its field records, EndElement. Returns where the
  // list's count is stored.
  std::size_t WriteList(std::string_view key, std::size_t count);
  void BeginElement();
  void EndElement();

  // The records, by name. Items are translated through the registry's item SaveIDs; one that no longer
  // exists reads as -4.
  IoResult<SaveFields> Parse() const;

 private:
  friend class SaveContainer;
  void Fail(std::string text);
  bool Head(std::string_view key, SaveCode code);
  void PutU16Count(std::size_t count);
  void PutScalar(SaveCode code, double value);
  void PutString(std::string_view text);
  std::string ItemSaveId(int item) const;

  std::string name_;
  bool compress_ = false;
  bool loaded_ = false;
  std::vector<std::uint8_t> bytes_;
  SaveKeyTable* keys_ = nullptr;
  const ContentRegistry* content_ = nullptr;
  std::string error_;
  // The open list element: where its field count goes, and how many fields it has so far.
  std::optional<std::size_t> elementPlace_;
  std::size_t elementFields_ = 0;
};

class SaveContainer {
 public:
  static constexpr std::uint32_t kMagic = 0x72646E63;
  static constexpr std::uint16_t kVersion = 3;

  explicit SaveContainer(const ContentRegistry& content);
  SaveContainer(SaveContainer&&) noexcept;
  SaveContainer& operator=(SaveContainer&&) noexcept;
  ~SaveContainer();

  // The whole file; `wanted` keeps only the named chunks (and KEYS), passing the others over unread.
  static IoResult<SaveContainer> Load(std::span<const std::uint8_t> bytes, const ContentRegistry& content,
                                      std::span<const std::string_view> wanted = {});

  // A new empty chunk named by the first four letters of `name`, upper-cased, appended in order. Gives
  // nullptr when a chunk of that name is there already (delete it first) or the name is not four
  // plain letters or digits.
  SaveChunk* CreateChunk(std::string_view name, bool compress);
  SaveChunk* Find(std::string_view name);
  const SaveChunk* Find(std::string_view name) const;
  bool DeleteChunk(std::string_view name);
  std::vector<std::string> ChunkNames() const;
  const SaveKeyTable& Keys() const { return *keys_; }

  // The file's bytes: KEYS first, then the chunks in order. Fails when a chunk failed.
  IoResult<std::vector<std::uint8_t>> Encode() const;
  // Parses every chunk, so that a file is known to read whole before anything of it is used.
  IoStatus Validate() const;

 private:
  const ContentRegistry* content_;
  std::unique_ptr<SaveKeyTable> keys_;
  std::vector<std::unique_ptr<SaveChunk>> chunks_;
};

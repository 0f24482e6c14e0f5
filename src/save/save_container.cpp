/*
 * Turns named groups of key-value records into one save file and back. A SaveChunk gathers its
 * records as raw bytes, each headed by an index into the key table that the chunks of one
 * container share. Encode packs those bytes behind the table; Load splits a file into chunks again
 * but leaves their records unread until Parse goes through them with RecordReader, which must
 * mirror the Write methods byte for byte. Errors while writing are kept in the chunk and make
 * Encode refuse the container. An index means something only with its own table, so keys may be
 * appended but not reordered or dropped.
 */
#include "save/save_container.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

#include "content/content_registry.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/io/byte_buffer.h"
#include "engine/io/compress.h"

namespace {

// The head is 4 bytes of magic, 2 of version and 4 of chunk count; an entry is 4 bytes of name, 4
// of size and 4 of offset. Encode and Load both compute positions from these sizes, so they must
// change together with the writes and reads there.
constexpr std::size_t kHeaderSize = 10;
constexpr std::size_t kEntrySize = 12;
// The largest count that the two count bytes of an array, a list or a flag set can hold.
constexpr std::size_t kMaxCount = 65535;
// A list element stores its number of fields in a single byte.
constexpr std::size_t kMaxFields = 255;
constexpr std::string_view kKeysChunk = "KEYS";

// A whole number within the range of an integer code; NaN is 0 and the fraction is cut toward zero.
double Saturate(double value, double low, double high) {
  if (std::isnan(value)) return 0;
  return std::clamp(std::trunc(value), low, high);
}

// Brings a name to the form the file stores: the first four characters in upper case, so
// "playerData" becomes "PLAY". A name under four characters, or one with a space, control or
// non-ASCII character among the four, gives nothing. What passes stays below 0x80, which leaves
// the top bit of the fourth byte free for the compression flag.
std::optional<std::string> NormalizeName(std::string_view name) {
  if (name.size() < 4) return std::nullopt;
  std::string result(name.substr(0, 4));
  for (char& c : result) {
    if (c <= ' ' || c > '~') return std::nullopt;
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

// Reads the records of one chunk. Lists go one level deep: a list element holds no list.
class RecordReader {
 public:
  RecordReader(const std::vector<std::uint8_t>& bytes, const std::vector<SaveKey>& keys,
               const ContentRegistry* content)
      : buffer_(ByteBuffer::FromBytes(bytes)), keys_(keys), content_(content) {}

  // Records follow each other with no count and no separator, so one misread length would shift
  // everything behind it. The first failure therefore gives up the whole chunk, including the
  // fields already read.
  IoResult<SaveFields> ReadAll() {
    SaveFields fields;
    // A chunk of one byte or none holds no records.
    if (buffer_.Size() <= 1) return fields;
    while (buffer_.Tell() < buffer_.Size()) {
      if (!ReadRecord(fields, false)) return IoResult<SaveFields>::Fail(error_);
    }
    return fields;
  }

 private:
  // The position is where the reader stands after the failed read, which can lie behind the start
  // of the damaged record. Returning false lets ReadRecord pass the failure on in one statement.
  bool Fail(std::string text) {
    error_ = Format("at byte {}: {}", buffer_.Tell(), text);
    return false;
  }

  bool ReadRecord(SaveFields& into, bool insideList) {
    const auto index = buffer_.ReadU16();
    if (!index) return Fail("a record is cut off");
    if (*index >= keys_.size()) return Fail(Format("key index {} is past the {} keys", *index, keys_.size()));
    const SaveKey& key = keys_[*index];
    // This also bounds the recursion from ReadRecord through ReadValue and ReadList back to
    // ReadRecord, whatever the bytes say.
    if (key.code == SaveCode::List && insideList) return Fail("a list inside a list element");
    auto value = ReadValue(key.code);
    if (!value) return false;
    // A key that comes twice keeps its last value. Fields go by name alone, so two table entries
    // with one name and different codes meet in the same field.
    into.values[key.name] = std::move(*value);
    return true;
  }

  // Reads one text up to its zero byte. String values and the elements of text arrays come through
  // here as well as item ids.
  std::optional<std::string> ReadItemId() {
    auto saveId = buffer_.ReadString();
    if (!saveId) {
      Fail("a text has no end");
      return std::nullopt;
    }
    return saveId;
  }

  // An id the registry does not know, or a missing registry, gives -4 and not a failure, so one
  // unknown item does not cost the rest of the chunk.
  double TranslateItem(const std::string& saveId) const {
    if (!content_) return -4;
    return content_->itemIdTranslations.Find(saveId).value_or(-4);
  }

  // Numbers of each width come back as double. A code that is no number leaves `number` empty and
  // ends in the same failure as missing bytes.
  std::optional<double> ReadNumber(SaveCode code) {
    std::optional<double> number;
    switch (code) {
      case SaveCode::U8: number = buffer_.ReadU8(); break;
      case SaveCode::S8: number = buffer_.ReadS8(); break;
      case SaveCode::U16: number = buffer_.ReadU16(); break;
      case SaveCode::S16: number = buffer_.ReadS16(); break;
      case SaveCode::U32: number = buffer_.ReadU32(); break;
      case SaveCode::S32: number = buffer_.ReadS32(); break;
      case SaveCode::F32: number = buffer_.ReadF32(); break;
      case SaveCode::Bool: {
        const auto byte = buffer_.ReadU8();
        // Any byte other than 0 counts as true and becomes exactly 1.
        if (byte) number = *byte != 0 ? 1 : 0;
        break;
      }
      default: break;
    }
    if (!number) Fail("a number is cut off");
    return number;
  }

  std::optional<SaveValue> ReadValue(SaveCode code) {
    switch (code) {
      case SaveCode::String: {
        auto text = ReadItemId();
        if (!text) return std::nullopt;
        return SaveValue{std::move(*text)};
      }
      case SaveCode::Item: {
        auto saveId = ReadItemId();
        if (!saveId) return std::nullopt;
        return SaveValue{TranslateItem(*saveId)};
      }
      case SaveCode::Array: return ReadArray();
      case SaveCode::List: return ReadList();
      case SaveCode::Flags: return ReadFlags();
      default: {
        // Strings and the compound codes are handled above, and ReadKeys lets no unknown code into
        // the table, so what arrives here is a number or a Bool.
        auto number = ReadNumber(code);
        if (!number) return std::nullopt;
        return SaveValue{*number};
      }
    }
  }

  // Behind the key index stand one byte of element code, two of count and then the bare elements.
  // A U16 array of 1 and 2 has the count 02 00 and the elements 01 00 02 00.
  std::optional<SaveValue> ReadArray() {
    const auto elementCode = buffer_.ReadU8();
    const auto count = buffer_.ReadU16();
    if (!elementCode || !count) {
      Fail("an array head is cut off");
      return std::nullopt;
    }
    const auto code = static_cast<SaveCode>(*elementCode);
    // Arrays, lists and flags cannot be elements. Item is not a scalar code, so it has to be let
    // in by name.
    if (!IsKnownCode(*elementCode) || (!IsScalarCode(code) && code != SaveCode::Item)) {
      Fail(Format("an array of code {}", *elementCode));
      return std::nullopt;
    }
    if (code == SaveCode::String) {
      SaveValue::Texts texts;
      for (std::size_t i = 0; i < *count; ++i) {
        auto text = ReadItemId();
        if (!text) return std::nullopt;
        texts.push_back(std::move(*text));
      }
      return SaveValue{std::move(texts)};
    }
    SaveValue::Numbers numbers;
    // Every element takes a byte at least, so the count cannot promise more than the chunk holds.
    if (*count > buffer_.Size() - buffer_.Tell()) {
      Fail(Format("an array of {} elements in {} bytes", *count, buffer_.Size() - buffer_.Tell()));
      return std::nullopt;
    }
    numbers.reserve(*count);
    for (std::size_t i = 0; i < *count; ++i) {
      if (code == SaveCode::Item) {
        auto saveId = ReadItemId();
        if (!saveId) return std::nullopt;
        numbers.push_back(TranslateItem(*saveId));
      } else {
        auto number = ReadNumber(code);
        if (!number) return std::nullopt;
        numbers.push_back(*number);
      }
    }
    return SaveValue{std::move(numbers)};
  }

  // Each element is one byte of field count and then that many full records, key indexes included.
  // An element with no fields is valid and takes just its count byte.
  std::optional<SaveValue> ReadList() {
    const auto count = buffer_.ReadU16();
    if (!count) {
      Fail("a list head is cut off");
      return std::nullopt;
    }
    SaveValue::List elements;
    for (std::size_t i = 0; i < *count; ++i) {
      const auto fieldCount = buffer_.ReadU8();
      if (!fieldCount) {
        Fail(Format("list element {} of {} is missing", i, *count));
        return std::nullopt;
      }
      SaveFields element;
      for (std::size_t field = 0; field < *fieldCount; ++field) {
        if (!ReadRecord(element, true)) return std::nullopt;
      }
      elements.push_back(std::move(element));
    }
    return SaveValue{std::move(elements)};
  }

  std::optional<SaveValue> ReadFlags() {
    const auto count = buffer_.ReadU16();
    if (!count) {
      Fail("a flag count is cut off");
      return std::nullopt;
    }
    SaveValue::Numbers flags(*count);
    // Rounded up to whole bytes: 10 flags take (10 + 7) / 8 = 2 bytes, and no flags take none.
    const std::size_t byteCount = (*count + 7) / 8;
    for (std::size_t byte = 0; byte < byteCount; ++byte) {
      const auto bits = buffer_.ReadU8();
      if (!bits) {
        Fail("flags are cut off");
        return std::nullopt;
      }
      // The lowest bit comes first, so flag 9 is bit 1 of byte 1. The second condition drops the
      // padding bits of the last byte, which would otherwise be written past the end of `flags`.
      for (std::size_t bit = 0; bit < 8 && byte * 8 + bit < *count; ++bit) {
        flags[byte * 8 + bit] = (*bits >> bit) & 1;
      }
    }
    return SaveValue{std::move(flags)};
  }

  ByteBuffer buffer_;
  const std::vector<SaveKey>& keys_;
  const ContentRegistry* content_;
  std::string error_;
};

IoResult<std::vector<SaveKey>> ReadKeys(const std::vector<std::uint8_t>& bytes) {
  using Result = IoResult<std::vector<SaveKey>>;
  ByteBuffer buffer = ByteBuffer::FromBytes(bytes);
  const auto count = buffer.ReadU32();
  if (!count) return Result::Fail("the key table is cut off");
  // A key takes two bytes at least: an empty name's end and its code.
  if (*count > SaveKeyTable::kMaxKeys || *count > (bytes.size() - 4) / 2) {
    return Result::Fail(Format("the key table claims {} keys in {} bytes", *count, bytes.size()));
  }
  std::vector<SaveKey> keys;
  keys.reserve(*count);
  for (std::uint32_t i = 0; i < *count; ++i) {
    auto name = buffer.ReadString();
    const auto code = buffer.ReadU8();
    if (!name || !code) return Result::Fail(Format("key {} is cut off", i));
    // A record does not state its own length; it follows from the key's code. With an unknown code
    // the reader could not find the next record, so the table is refused here.
    if (!IsKnownCode(*code)) return Result::Fail(Format("key {} has the unknown code {}", i, *code));
    keys.push_back({std::move(*name), static_cast<SaveCode>(*code)});
  }
  return keys;
}

}  // namespace

// String counts as scalar, so code that needs a number must exclude it separately, as Write and
// WriteArray do.
bool IsScalarCode(SaveCode code) {
  switch (code) {
    case SaveCode::U8:
    case SaveCode::S8:
    case SaveCode::U16:
    case SaveCode::S16:
    case SaveCode::U32:
    case SaveCode::S32:
    case SaveCode::F32:
    case SaveCode::Bool:
    case SaveCode::String: return true;
    default: return false;
  }
}

// A new code has to be added here as well, or ReadKeys refuses every file whose table uses it.
bool IsKnownCode(std::uint8_t code) {
  const auto typed = static_cast<SaveCode>(code);
  return IsScalarCode(typed) || typed == SaveCode::Array || typed == SaveCode::List ||
         typed == SaveCode::Item || typed == SaveCode::Flags;
}

// A key is the pair of name and code: the same name written with another code gets a second index.
// Existing entries keep their places, so indexes already written into chunks stay valid. Nothing
// comes back when a new key finds the table full.
std::optional<std::uint16_t> SaveKeyTable::Intern(std::string_view name, SaveCode code) {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (keys_[i].code == code && keys_[i].name == name) return static_cast<std::uint16_t>(i);
  }
  if (keys_.size() >= kMaxKeys) return std::nullopt;
  keys_.push_back({std::string(name), code});
  return static_cast<std::uint16_t>(keys_.size() - 1);
}

SaveChunk::SaveChunk(std::string name, bool compress, SaveKeyTable* keys, const ContentRegistry* content)
    : name_(std::move(name)), compress_(compress), keys_(keys), content_(content) {}

// The first error stays, since later ones may only be its consequences.
void SaveChunk::Fail(std::string text) {
  if (error_.empty()) error_ = Format("chunk {}: {}", name_, text);
}

// Starts a record with its key index, low byte first: index 300 is stored as 2C 01. It also counts
// the record towards the open list element, which is why each field writer has to pass through
// here. On false nothing was written, and the value must be left out too.
bool SaveChunk::Head(std::string_view key, SaveCode code) {
  const auto index = keys_->Intern(key, code);
  if (!index) {
    Fail("more than 65536 keys");
    return false;
  }
  bytes_.push_back(static_cast<std::uint8_t>(*index & 0xFF));
  bytes_.push_back(static_cast<std::uint8_t>(*index >> 8));
  if (code != SaveCode::List && elementPlace_) ++elementFields_;
  return true;
}

// Too large a count is recorded as an error but still stored as 65535. The array and flag writers
// cut their loops at the same limit, so count and contents agree even then.
void SaveChunk::PutU16Count(std::size_t count) {
  if (count > kMaxCount) Fail(Format("{} elements where 65535 fit", count));
  const auto stored = static_cast<std::uint16_t>(std::min(count, kMaxCount));
  bytes_.push_back(static_cast<std::uint8_t>(stored & 0xFF));
  bytes_.push_back(static_cast<std::uint8_t>(stored >> 8));
}

// Integers are cut to whole numbers and held at the ends of their range, so 300 as U8 is stored as
// 255 and -1.7 as S8 as -1. F32 gets no such treatment and keeps NaN, while a NaN Bool becomes 0.
void SaveChunk::PutScalar(SaveCode code, double value) {
  auto putLittle = [this](std::uint64_t bits, int count) {
    for (int i = 0; i < count; ++i) bytes_.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
  };
  switch (code) {
    case SaveCode::U8: putLittle(static_cast<std::uint64_t>(Saturate(value, 0, 255)), 1); break;
    case SaveCode::S8:
      // The signed value passes through the unsigned type of its own width, so -1 becomes 0xFF.
      // The 16 and 32 bit cases do the same.
      putLittle(static_cast<std::uint8_t>(static_cast<std::int8_t>(Saturate(value, -128, 127))), 1);
      break;
    case SaveCode::U16: putLittle(static_cast<std::uint64_t>(Saturate(value, 0, 65535)), 2); break;
    case SaveCode::S16:
      putLittle(static_cast<std::uint16_t>(static_cast<std::int16_t>(Saturate(value, -32768, 32767))), 2);
      break;
    case SaveCode::U32: putLittle(static_cast<std::uint64_t>(Saturate(value, 0, 4294967295.0)), 4); break;
    case SaveCode::S32:
      putLittle(
          static_cast<std::uint32_t>(static_cast<std::int32_t>(Saturate(value, -2147483648.0, 2147483647.0))),
          4);
      break;
    case SaveCode::F32: {
      const float single = static_cast<float>(value);
      std::uint32_t bits = 0;
      std::memcpy(&bits, &single, 4);
      putLittle(bits, 4);
      break;
    }
    case SaveCode::Bool: bytes_.push_back(value != 0 && !std::isnan(value) ? 1 : 0); break;
    default: Fail(Format("code {} is not a number", static_cast<int>(code))); break;
  }
}

// "ab" becomes 61 62 00 and an empty text a single 00. A text with a zero byte inside is shortened
// without an error.
void SaveChunk::PutString(std::string_view text) {
  // The file ends a text at its first zero byte, so that is where it is cut.
  text = text.substr(0, text.find('\0'));
  bytes_.insert(bytes_.end(), text.begin(), text.end());
  bytes_.push_back(0);
}

// Items are stored by their save id and not by number, so a save does not depend on the numbering
// of the registry. Without a record or a registry the text is ".".
std::string SaveChunk::ItemSaveId(int item) const {
  if (!content_) return ".";
  const ItemRecord* record = ItemGet(*content_, item);
  return record ? record->saveId : ".";
}

void SaveChunk::Write(std::string_view key, SaveCode code, double value) {
  // Refused before Head, so neither a key nor half a record is left behind.
  if (!IsScalarCode(code) || code == SaveCode::String) {
    Fail(Format("{} written with code {}", key, static_cast<int>(code)));
    return;
  }
  if (Head(key, code)) PutScalar(code, value);
}

void SaveChunk::WriteText(std::string_view key, std::string_view text) {
  if (Head(key, SaveCode::String)) PutString(text);
}

void SaveChunk::WriteArray(std::string_view key, SaveCode elementCode, std::span<const double> values) {
  if (elementCode == SaveCode::String || (!IsScalarCode(elementCode) && elementCode != SaveCode::Item)) {
    Fail(Format("{} is an array of code {}", key, static_cast<int>(elementCode)));
    return;
  }
  if (!Head(key, SaveCode::Array)) return;
  bytes_.push_back(static_cast<std::uint8_t>(elementCode));
  PutU16Count(values.size());
  for (std::size_t i = 0; i < std::min(values.size(), kMaxCount); ++i) {
    if (elementCode == SaveCode::Item) {
      // The element is a double and must be brought into the range of int before the cast, which
      // would be undefined outside it. Values below -4 become -4, and NaN becomes 0.
      PutString(ItemSaveId(static_cast<int>(Saturate(values[i], -4, 2147483647.0))));
    } else {
      PutScalar(elementCode, values[i]);
    }
  }
}

void SaveChunk::WriteTextArray(std::string_view key, std::span<const std::string> values) {
  if (!Head(key, SaveCode::Array)) return;
  bytes_.push_back(static_cast<std::uint8_t>(SaveCode::String));
  PutU16Count(values.size());
  for (std::size_t i = 0; i < std::min(values.size(), kMaxCount); ++i) PutString(values[i]);
}

void SaveChunk::WriteItem(std::string_view key, int item) {
  if (Head(key, SaveCode::Item)) PutString(ItemSaveId(item));
}

// Packs eight flags to a byte, lowest bit first, as ReadFlags unpacks them: with only flags 0 and
// 9 of 10 set, the bytes are 01 02.
void SaveChunk::WriteFlags(std::string_view key, const std::vector<bool>& flags) {
  if (!Head(key, SaveCode::Flags)) return;
  PutU16Count(flags.size());
  const std::size_t count = std::min(flags.size(), kMaxCount);
  for (std::size_t byte = 0; byte < (count + 7) / 8; ++byte) {
    std::uint8_t bits = 0;
    for (std::size_t bit = 0; bit < 8 && byte * 8 + bit < count; ++bit) {
      if (flags[byte * 8 + bit]) bits |= static_cast<std::uint8_t>(1u << bit);
    }
    bytes_.push_back(bits);
  }
}

// Writes just the head. The caller must follow it with `count` pairs of BeginElement and
// EndElement, because ReadList expects exactly that many elements. The returned place is the
// offset of the two count bytes in the chunk.
std::size_t SaveChunk::WriteList(std::string_view key, std::size_t count) {
  if (elementPlace_) Fail(Format("list {} inside a list element", key));
  Head(key, SaveCode::List);
  const std::size_t place = bytes_.size();
  PutU16Count(count);
  return place;
}

void SaveChunk::BeginElement() {
  if (elementPlace_) Fail("a list element opened inside another");
  // Kept as an offset and not as a pointer, since the bytes move when the vector grows. The 0
  // pushed below holds the place of the field count until EndElement knows it.
  elementPlace_ = bytes_.size();
  elementFields_ = 0;
  bytes_.push_back(0);
}

void SaveChunk::EndElement() {
  if (!elementPlace_) {
    Fail("a list element closed that was never opened");
    return;
  }
  if (elementFields_ > kMaxFields) Fail(Format("a list element of {} fields", elementFields_));
  // Fills in the byte that BeginElement reserved. Clearing the place afterwards makes later
  // records top-level ones again and lets Encode see that the element was closed.
  bytes_[*elementPlace_] = static_cast<std::uint8_t>(std::min(elementFields_, kMaxFields));
  elementPlace_.reset();
  elementFields_ = 0;
}

// Works on a finished or a freshly loaded chunk alike and changes nothing, so it can be repeated.
// The container's key table must already be in place.
IoResult<SaveFields> SaveChunk::Parse() const {
  auto fields = RecordReader(bytes_, keys_->Keys(), content_).ReadAll();
  if (!fields) return IoResult<SaveFields>::Fail(Format("chunk {} {}", name_, fields.error));
  return fields;
}

// Chunks keep a plain pointer to the key table. The table lives on the heap, so moving the
// container moves its ownership but not its address, and the pointers stay good. The registry is
// held by pointer too and must outlive the container.
SaveContainer::SaveContainer(const ContentRegistry& content)
    : content_(&content), keys_(std::make_unique<SaveKeyTable>()) {}
SaveContainer::SaveContainer(SaveContainer&&) noexcept = default;
SaveContainer& SaveContainer::operator=(SaveContainer&&) noexcept = default;
SaveContainer::~SaveContainer() = default;

// Null for an unusable name, for the reserved "KEYS" and for a name already taken. Since four
// characters count, "player" and "playground" collide as "PLAY". The pointer survives the creation
// of further chunks, as the vector holds owners and not the chunks themselves.
SaveChunk* SaveContainer::CreateChunk(std::string_view name, bool compress) {
  auto normalized = NormalizeName(name);
  if (!normalized || *normalized == kKeysChunk || Find(*normalized)) return nullptr;
  chunks_.push_back(std::make_unique<SaveChunk>(std::move(*normalized), compress, keys_.get(), content_));
  return chunks_.back().get();
}

// Compares the name as given, without normalizing it: a chunk created as "player" is found under
// "PLAY" only. DeleteChunk does the same.
SaveChunk* SaveContainer::Find(std::string_view name) {
  for (auto& chunk : chunks_) {
    if (chunk->Name() == name) return chunk.get();
  }
  return nullptr;
}

const SaveChunk* SaveContainer::Find(std::string_view name) const {
  return const_cast<SaveContainer*>(this)->Find(name);
}

bool SaveContainer::DeleteChunk(std::string_view name) {
  const auto found =
      std::find_if(chunks_.begin(), chunks_.end(), [&](const auto& chunk) { return chunk->Name() == name; });
  if (found == chunks_.end()) return false;
  // Ends the life of the chunk, so pointers from CreateChunk or Find to it become invalid. Its
  // keys stay in the table, because removing them would shift the indexes other chunks use.
  chunks_.erase(found);
  return true;
}

std::vector<std::string> SaveContainer::ChunkNames() const {
  std::vector<std::string> names;
  for (const auto& chunk : chunks_) names.push_back(chunk->Name());
  return names;
}

IoResult<std::vector<std::uint8_t>> SaveContainer::Encode() const {
  using Result = IoResult<std::vector<std::uint8_t>>;
  // Errors met while writing surface here, before any packing. An element left open would have a
  // field count of 0 in front of its records, and the reader would take those for something else.
  for (const auto& chunk : chunks_) {
    if (!chunk->Error().empty()) return Result::Fail(chunk->Error());
    if (chunk->elementPlace_)
      return Result::Fail(Format("chunk {} has a list element left open", chunk->Name()));
  }

  ByteBuffer keys;
  keys.WriteU32(static_cast<std::uint32_t>(keys_->Keys().size()));
  for (const SaveKey& key : keys_->Keys()) {
    keys.WriteString(key.name);
    keys.WriteU8(static_cast<std::uint8_t>(key.code));
  }

  struct Stored {
    std::string_view name;
    bool compress;
    std::vector<std::uint8_t> bytes;
  };
  std::vector<Stored> stored;
  auto pack = [](bool compress, std::span<const std::uint8_t> bytes) {
    // An empty chunk is stored with no stream at all, even when it is flagged.
    if (!compress || bytes.empty()) return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
    return ZlibCompress(bytes);
  };
  // The table takes the first place in the file and is counted as a chunk like the others.
  stored.push_back({kKeysChunk, true, pack(true, keys.Bytes())});
  for (const auto& chunk : chunks_) {
    stored.push_back({chunk->Name(), chunk->Compressed(), pack(chunk->Compressed(), chunk->Bytes())});
  }

  // With the table and one more chunk the data starts at 10 + 12 * 2 = 34, and the total is 36
  // plus the data of both.
  std::size_t total = kHeaderSize + kEntrySize * stored.size() + 2;
  for (const Stored& chunk : stored) total += chunk.bytes.size();
  // Sizes and offsets are stored in 32 bits. Once the total passes this test, none of the casts
  // below can lose anything.
  if (total > std::numeric_limits<std::uint32_t>::max()) return Result::Fail("the save passes 4 GiB");

  ByteBuffer file(total, BufferKind::Fixed);
  file.WriteU32(kMagic);
  file.WriteU16(kVersion);
  file.WriteU32(static_cast<std::uint32_t>(stored.size()));
  std::size_t offset = kHeaderSize + kEntrySize * stored.size();
  for (const Stored& chunk : stored) {
    file.WriteU8(static_cast<std::uint8_t>(chunk.name[0]));
    file.WriteU8(static_cast<std::uint8_t>(chunk.name[1]));
    file.WriteU8(static_cast<std::uint8_t>(chunk.name[2]));
    // The compression flag shares a byte with the last character of the name; Load masks it off
    // with 0x7F.
    file.WriteU8(static_cast<std::uint8_t>(chunk.name[3] | (chunk.compress ? 0x80 : 0)));
    file.WriteU32(static_cast<std::uint32_t>(chunk.bytes.size()));
    file.WriteU32(static_cast<std::uint32_t>(offset));
    offset += chunk.bytes.size();
  }
  std::vector<std::uint8_t> bytes(file.Bytes().begin(), file.Bytes().end());
  offset = kHeaderSize + kEntrySize * stored.size();
  for (const Stored& chunk : stored) {
    std::copy(chunk.bytes.begin(), chunk.bytes.end(), bytes.begin() + static_cast<std::ptrdiff_t>(offset));
    offset += chunk.bytes.size();
  }
  return bytes;
}

// An empty `wanted` loads everything; otherwise the named chunks and the key table are kept.
// Chunks left out are absent from the container, so encoding it again writes a file without them.
// Success says nothing about the records, which Validate or Parse must check.
IoResult<SaveContainer> SaveContainer::Load(std::span<const std::uint8_t> bytes,
                                            const ContentRegistry& content,
                                            std::span<const std::string_view> wanted) {
  using Result = IoResult<SaveContainer>;
  ByteBuffer file = ByteBuffer::FromBytes(bytes);
  const auto magic = file.ReadU32();
  if (!magic || *magic != kMagic) return Result::Fail("not a save file (the first four bytes are wrong)");
  const auto version = file.ReadU16();
  const auto count = file.ReadU32();
  if (!version || !count) return Result::Fail("the file's head is cut off");
  // Reading version and count has shown that the 10 head bytes exist, so the subtraction cannot
  // wrap. The test also guarantees that the whole directory is there, which is what allows the
  // unchecked dereferences in the loop.
  if (*count > (bytes.size() - kHeaderSize) / kEntrySize) {
    return Result::Fail(Format("the file claims {} chunks in {} bytes", *count, bytes.size()));
  }

  SaveContainer container(content);
  std::optional<std::vector<std::uint8_t>> keyBytes;
  std::size_t unpackedTotal = 0;
  for (std::uint32_t i = 0; i < *count; ++i) {
    std::array<std::uint8_t, 4> name{};
    for (auto& byte : name) byte = *file.ReadU8();
    const std::uint32_t size = *file.ReadU32();
    const std::uint32_t offset = *file.ReadU32();
    const bool compress = (name[3] & 0x80) != 0;
    std::string chunkName{static_cast<char>(name[0]), static_cast<char>(name[1]), static_cast<char>(name[2]),
                          static_cast<char>(name[3] & 0x7F)};
    const bool isKeys = chunkName == kKeysChunk;
    // The key table is loaded even when not asked for, since no record can be read without it.
    // Skipping comes before the bounds check, so damage to an unwanted chunk's entry does not stop
    // the others from loading.
    if (!isKeys && !wanted.empty() && std::find(wanted.begin(), wanted.end(), chunkName) == wanted.end()) {
      continue;
    }
    // Testing the offset first keeps the subtraction from wrapping, and subtracting avoids a sum
    // of offset and size that could overflow.
    if (offset > bytes.size() || size > bytes.size() - offset) {
      return Result::Fail(Format("chunk {} reaches past the end of the file", chunkName));
    }
    std::vector<std::uint8_t> data(bytes.begin() + offset, bytes.begin() + offset + size);
    if (compress && size > 0) {
      // What may be unpacked is the smaller of the limit per chunk and what is left of the limit
      // for the file. The check after each chunk keeps the total within bounds, so this difference
      // does not go below zero.
      const std::size_t room = std::min(kMaxChunkUnpacked, kMaxContainerUnpacked - unpackedTotal);
      auto unpacked = ZlibDecompress(data, room);
      if (!unpacked) return Result::Fail(Format("chunk {} does not unpack: {}", chunkName, unpacked.error));
      data = std::move(*unpacked);
    }
    unpackedTotal += data.size();
    if (unpackedTotal > kMaxContainerUnpacked) return Result::Fail("the file unpacks to too much");
    LogDebug("{}: {{Name: '{}', Size: {}, Compress: {}}}", wanted.empty() ? "ReadChunk" : "ReadChunkPart",
             chunkName, data.size(), compress ? "True" : "False");
    if (isKeys) {
      // Only set aside for now: the directory may list the table at any place, and the chunks
      // refer to it by a pointer that is already valid.
      keyBytes = std::move(data);
      continue;
    }
    // A later chunk of a name replaces an earlier one.
    auto chunk = std::make_unique<SaveChunk>(chunkName, compress, container.keys_.get(), container.content_);
    chunk->bytes_ = std::move(data);
    chunk->loaded_ = true;
    if (SaveChunk* old = container.Find(chunkName)) {
      for (auto& slot : container.chunks_) {
        if (slot.get() == old) slot = std::move(chunk);
      }
    } else {
      container.chunks_.push_back(std::move(chunk));
    }
  }
  // Without a table the container still loads, but its key list is empty and a chunk with records
  // fails in Parse. With one, later writes find the loaded keys again or append behind them, so
  // the loaded bytes stay readable.
  if (keyBytes) {
    auto keys = ReadKeys(*keyBytes);
    if (!keys) return Result::Fail(keys.error);
    container.keys_->Assign(std::move(*keys));
  }
  return container;
}

// Parses each chunk and throws the fields away, stopping at the first that fails. This costs as
// much as reading the whole save.
IoStatus SaveContainer::Validate() const {
  for (const auto& chunk : chunks_) {
    if (auto parsed = chunk->Parse(); !parsed) return IoStatus::Fail(parsed.error);
  }
  return {};
}

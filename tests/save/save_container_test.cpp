/*
 * Holds SaveContainer to one hand-made file from both sides: encoding the same content must
 * reproduce its bytes, and loading it must give back its values. The round trip runs through
 * CreateChunk, the Write calls, Encode, Load, Find and Parse, and the parsed fields are compared
 * with what went in. Containers are given a ContentRegistry, which turns item numbers into save
 * ids and back. The last tests feed in writes that do not fit, damaged tables and flipped bits,
 * where failure has to come back as a result with an error text.
 */
#include "save/save_container.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "content/content_registry.h"
#include "engine/base/format.h"
#include "engine/io/compress.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Characters that are not hex digits are dropped before pairing, so spaces and line breaks in the
// literals are free layout: "0300 04" gives the bytes 03 00 04. A lone last digit gives no byte,
// so both digits of a byte must be written out.
Bytes Hex(std::string_view text) {
  Bytes bytes;
  std::string digits;
  for (const char c : text) {
    // isxdigit is defined only for unsigned char values and EOF, so a char that may be negative is
    // cast first.
    if (std::isxdigit(static_cast<unsigned char>(c))) digits += c;
  }
  for (std::size_t i = 0; i + 1 < digits.size(); i += 2) {
    bytes.push_back(static_cast<std::uint8_t>(std::stoi(digits.substr(i, 2), nullptr, 16)));
  }
  return bytes;
}

// A small save made by hand, byte by byte: KEYS (a stored zlib block), INFO plain, DATA plain, MODS
// flagged packed but empty.
const Bytes kFixture = Hex(R"(
  636e6472 0300 04000000
  4b4559d3 3b000000 3a000000
  494e464f 0a000000 75000000
  44415441 29000000 7f000000
  4d4f44d3 00000000 a8000000
  7801013000cfff 07000000
    5361766556657273696f6e00 0b  4c6576656c00 01  466c61677300 13  4c00 11  6100 04  506f7300 10
    4974656d00 12
    32f30c26
  0000 322e333000  0100 07
  0200 0900 0d01
  0300 0200
    03 0400 ffff  0500 08 0200 0000c03f 000000c0  0600 2e00
    02 0400 0500  0600 2e00
  0000)");

// The KEYS chunk of the fixture, unpacked.
const Bytes kFixtureKeys = Hex(R"(07000000
  5361766556657273696f6e00 0b  4c6576656c00 01  466c61677300 13  4c00 11  6100 04  506f7300 10
  4974656d00 12)");

// Finds a chunk through the table: ten bytes of head, then twelve per entry for the name, the
// stored size and the offset from the start of the file, little-endian. Entry 1 of the fixture
// starts at 10 + 12 = 22; its size at 26 reads 10 and its offset at 30 reads 117. The span points
// into the file, which must outlive it, and the entry must exist because nothing is checked here.
std::span<const std::uint8_t> ChunkBytes(const Bytes& file, int entry) {
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(file[at] | file[at + 1] << 8 | file[at + 2] << 16 | file[at + 3] << 24);
  };
  const std::size_t base = 10 + 12 * static_cast<std::size_t>(entry);
  return std::span(file).subspan(u32(base + 8), u32(base + 4));
}

// Keys are numbered in order of first use, so the calls must stay in this order for the index
// bytes to match: SaveVersion is 0, Level 1, Flags 2, and so on to Item at 6. Chunk names are
// brought to four capitals, so "info" and "DATAMORE" stand in the table as INFO and DATA.
void FillLikeFixture(SaveContainer& container) {
  SaveChunk* info = container.CreateChunk("info", false);
  info->WriteText("SaveVersion", "2.30");
  info->Write("Level", SaveCode::U8, 7);
  SaveChunk* data = container.CreateChunk("DATAMORE", false);
  // Flags are packed eight to a byte from the lowest bit up: the first eight give 0d (bits 0, 2
  // and 3) and the ninth gives 01. The count 0900 in front tells how many bits are meant.
  const std::vector<bool> flags = {true, false, true, true, false, false, false, false, true};
  data->WriteFlags("Flags", flags);
  // The number of elements is written ahead of them, so two pairs of BeginElement and EndElement
  // must follow. An element opens with a byte for its number of fields, 03 and 02 here.
  data->WriteList("L", 2);
  data->BeginElement();
  data->Write("a", SaveCode::S16, -1);
  const double position[] = {1.5, -2};
  data->WriteArray("Pos", SaveCode::F32, position);
  // An item goes out as text. Both -4 and the 12345 below, which the empty registry does not know,
  // become "." (2e00).
  data->WriteItem("Item", -4);
  data->EndElement();
  data->BeginElement();
  data->Write("a", SaveCode::S16, 5);
  data->WriteItem("Item", 12345);
  data->EndElement();
  container.CreateChunk("MODS", true);
}

TEST(SaveContainer, WritesTheFixtureByteForByte) {
  ContentRegistry content;
  SaveContainer container(content);
  FillLikeFixture(container);
  auto file = container.Encode();
  ASSERT_TRUE(file) << file.error;

  // The head and the table match the fixture, except for the packed size of KEYS and the offsets that
  // follow from it, which depend on the packer.
  const Bytes& bytes = *file;
  const std::size_t keysSize = ChunkBytes(bytes, 0).size();
  // The 12 is ten bytes of head plus two closing zeros. Then come four table entries, KEYS at
  // whatever size the packer gave, INFO with 10 bytes, DATA with 41 and MODS with none.
  ASSERT_EQ(bytes.size(), 12 + 12 * 4 + keysSize + 10 + 41);
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 10), Bytes(kFixture.begin(), kFixture.begin() + 10));
  for (int entry = 0; entry < 4; ++entry) {
    const std::size_t at = 10 + 12 * entry;
    // Compares the four name bytes. The top bit of the fourth marks a packed chunk, which is why
    // KEYS ends in d3 and not in 53.
    EXPECT_EQ(Bytes(bytes.begin() + at, bytes.begin() + at + 4),
              Bytes(kFixture.begin() + at, kFixture.begin() + at + 4));
  }
  EXPECT_EQ(*ZlibDecompress(ChunkBytes(bytes, 0)), kFixtureKeys);
  for (int entry = 1; entry < 4; ++entry) {
    const auto written = ChunkBytes(bytes, entry);
    const auto expected = ChunkBytes(kFixture, entry);
    EXPECT_EQ(Bytes(written.begin(), written.end()), Bytes(expected.begin(), expected.end())) << entry;
  }
  EXPECT_EQ(bytes[bytes.size() - 1], 0);
  EXPECT_EQ(bytes[bytes.size() - 2], 0);
}

TEST(SaveContainer, ReadsTheFixture) {
  ContentRegistry content;
  auto container = SaveContainer::Load(kFixture, content);
  ASSERT_TRUE(container) << container.error;
  // KEYS serves the loader and is not listed as a chunk, and the packed bit is gone from the name
  // MODS.
  EXPECT_EQ(container->ChunkNames(), (std::vector<std::string>{"INFO", "DATA", "MODS"}));

  auto info = container->Find("INFO")->Parse();
  ASSERT_TRUE(info);
  EXPECT_EQ(*info->Text("SaveVersion"), "2.30");
  EXPECT_EQ(*info->Number("Level"), 7);

  auto data = container->Find("DATA")->Parse();
  ASSERT_TRUE(data) << data.error;
  EXPECT_EQ(*data->NumberArray("Flags"), (std::vector<double>{1, 0, 1, 1, 0, 0, 0, 0, 1}));
  const auto* list = data->Elements("L");
  ASSERT_TRUE(list);
  ASSERT_EQ(list->size(), 2u);
  EXPECT_EQ(*(*list)[0].Number("a"), -1);
  EXPECT_EQ(*(*list)[0].NumberArray("Pos"), (std::vector<double>{1.5, -2}));
  EXPECT_EQ(*(*list)[0].Number("Item"), -4);
  EXPECT_EQ(*(*list)[1].Number("a"), 5);
  // A text is never taken for a number, nor the reverse.
  EXPECT_EQ((*list)[1].Text("a"), nullptr);
  EXPECT_EQ(info->Number("SaveVersion"), nullptr);

  // A chunk of zero bytes parses to no values even when flagged packed; it must not count as a
  // broken zlib stream.
  EXPECT_TRUE(container->Find("MODS")->Parse()->values.empty());
  EXPECT_TRUE(container->Validate());
}

TEST(SaveContainer, RewritingSomeChunksKeepsTheOthers) {
  ContentRegistry content;
  auto container = SaveContainer::Load(kFixture, content);
  ASSERT_TRUE(container);
  // A name in use cannot be created again: null comes back, and the loaded INFO stays until
  // DeleteChunk removes it.
  EXPECT_EQ(container->CreateChunk("INFO", false), nullptr);
  ASSERT_TRUE(container->DeleteChunk("INFO"));
  SaveChunk* info = container->CreateChunk("INFO", true);
  ASSERT_NE(info, nullptr);
  info->Write("Brand new", SaveCode::U32, 4e9);
  info->Write("Level", SaveCode::U8, 300);

  auto file = container->Encode();
  ASSERT_TRUE(file);
  auto again = SaveContainer::Load(*file, content);
  ASSERT_TRUE(again);
  // The bytes of DATA hold key indexes 2 to 6, so they stay valid only if the loaded keys keep
  // their places and new keys go behind them.
  EXPECT_EQ(again->Find("DATA")->Bytes(), container->Find("DATA")->Bytes());
  auto fields = again->Find("INFO")->Parse();
  EXPECT_EQ(*fields->Number("Brand new"), 4e9);
  // Narrow fields saturate rather than wrap.
  EXPECT_EQ(*fields->Number("Level"), 255);
  // Seven keys come from the fixture and "Brand new" is the eighth. Level is written with its old
  // code and reuses its key, while SaveVersion keeps its place though INFO no longer holds it.
  EXPECT_EQ(again->Keys().Keys().size(), 8u);
}

TEST(SaveContainer, LoadsOnlyTheWantedChunks) {
  ContentRegistry content;
  const std::string_view wanted[] = {"INFO"};
  auto container = SaveContainer::Load(kFixture, content, wanted);
  ASSERT_TRUE(container);
  EXPECT_EQ(container->ChunkNames(), std::vector<std::string>{"INFO"});
  // The filter applies to chunks and not to keys: all seven are loaded although INFO uses two, so
  // the indexes keep their meaning.
  EXPECT_EQ(container->Keys().Keys().size(), 7u);
}

// A key is a name together with its code. Writing Quest as U8 and then as text puts two keys in
// the table and two fields in the chunk, and in Parse the text replaces the 3.
TEST(SaveContainer, OneNameWithTwoCodesIsTwoKeysAndTheLaterWins) {
  ContentRegistry content;
  SaveContainer container(content);
  SaveChunk* chunk = container.CreateChunk("DATA", true);
  chunk->Write("Quest", SaveCode::U8, 3);
  chunk->WriteText("Quest", "bone");
  auto loaded = SaveContainer::Load(*container.Encode(), content);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->Keys().Keys().size(), 2u);
  EXPECT_EQ(*loaded->Find("DATA")->Parse()->Text("Quest"), "bone");
}

TEST(SaveContainer, ItemsTravelAsSaveIds) {
  ContentRegistry content;
  ItemRecord wood;
  wood.index = 3;
  wood.saveId = "Tillwick.Wood";
  StoreRecord(content.items, wood);
  content.itemIdTranslations.Set("Tillwick.Wood", 3);

  SaveContainer container(content);
  SaveChunk* chunk = container.CreateChunk("CHAR", true);
  chunk->WriteItem("Held", 3);
  const double items[] = {3, -4, 99};
  chunk->WriteArray("Items", SaveCode::Item, items);
  // Texts that look like save ids come back as they were, since the registry has no part in plain
  // text.
  chunk->WriteTextArray("Names", std::vector<std::string>{"Tillwick.Wood", "Gone.mod"});
  auto file = container.Encode();

  // The wood's id moves, and a mod's item is gone: the save still reads.
  ContentRegistry later;
  // Reading needs just the way from save id to number, so the translation is enough and no
  // ItemRecord is stored here.
  later.itemIdTranslations.Set("Tillwick.Wood", 8);
  auto loaded = SaveContainer::Load(*file, later);
  auto fields = loaded->Find("CHAR")->Parse();
  ASSERT_TRUE(fields);
  EXPECT_EQ(*fields->Number("Held"), 8);
  // The 3 travelled as "Tillwick.Wood" and returns as 8. 99 was never in the first registry, so it
  // ends up as -4, like the -4 beside it.
  EXPECT_EQ(*fields->NumberArray("Items"), (std::vector<double>{8, -4, -4}));
  EXPECT_EQ(*fields->TextArray("Names"), (std::vector<std::string>{"Tillwick.Wood", "Gone.mod"}));
}

// A number too large or too small for its field keeps the nearest value the field holds rather than
// wrapping round (300 chests opened must not read back as 44), and a fraction is cut toward zero.
TEST(SaveContainer, NumbersHoldToTheirFieldsRange) {
  ContentRegistry content;
  // NaN has no nearest value in any range, so it needs a rule of its own: it is stored as 0.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    SaveCode code;
    double written;
    double read;
  };
  const Case cases[] = {
      {SaveCode::U8, 300, 255},
      {SaveCode::U8, -5, 0},
      {SaveCode::U8, 2.9, 2},
      {SaveCode::S8, -200, -128},
      {SaveCode::S8, 130, 127},
      {SaveCode::S8, -2.9, -2},
      {SaveCode::U16, 70000, 65535},
      {SaveCode::S16, -40000, -32768},
      {SaveCode::U32, 5e9, 4294967295.0},
      {SaveCode::U32, -1, 0},
      {SaveCode::S32, 3e9, 2147483647},
      {SaveCode::S32, -3e9, -2147483648.0},
      {SaveCode::U32, INFINITY, 4294967295.0},
      {SaveCode::U16, nan, 0},
      {SaveCode::Bool, 7, 1},
  };
  SaveContainer container(content);
  SaveChunk& chunk = *container.CreateChunk("DATA", true);
  // Each case gets its own name. Several share a code, and the same name and code would be a
  // single key whose last value hides the earlier ones.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    chunk.Write(Format("n{}", i), cases[i].code, cases[i].written);
  // Array elements are held to the range one by one, so -1 becomes 0 and 256 becomes 255.
  chunk.WriteArray("array", SaveCode::U8, std::vector<double>{-1, 256});
  auto file = container.Encode();
  ASSERT_TRUE(file) << file.error;
  // The loaded container is a temporary that ends with this statement, so the checks below rely on
  // the parsed fields keeping their own values.
  const auto fields = SaveContainer::Load(*file, content)->Find("DATA")->Parse();
  ASSERT_TRUE(fields) << fields.error;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(*fields->Number(Format("n{}", i)), cases[i].read)
        << "code " << static_cast<int>(cases[i].code) << " given " << cases[i].written;
  }
  EXPECT_EQ(*fields->NumberArray("array"), (std::vector<double>{0, 255}));
}

// A write that does not fit has to be remembered until Encode, which then gives an error and no
// file. The limits follow from the format: array counts take two bytes, and the field count of an
// element takes one.
TEST(SaveContainer, WritesThatDoNotFitRefuseToEncode) {
  ContentRegistry content;
  struct Case {
    const char* name;
    void (*write)(SaveChunk&);
  };
  const Case cases[] = {
      {"array past 65535", [](SaveChunk& c) { c.WriteArray("A", SaveCode::U8, std::vector<double>(70000)); }},
      {"list element of 256 fields",
       [](SaveChunk& c) {
         c.WriteList("L", 1);
         c.BeginElement();
         // 255 is the most that the one-byte field count can tell. The 256 writes share the key
         // "f", so the key table stays small and plays no part in the failure.
         for (int i = 0; i < 256; ++i) c.Write("f", SaveCode::U8, i);
         c.EndElement();
       }},
      {"list inside a list element",
       [](SaveChunk& c) {
         c.WriteList("L", 1);
         c.BeginElement();
         // Even a list without elements is refused inside an element.
         c.WriteList("M", 0);
         c.EndElement();
       }},
      {"element left open",
       [](SaveChunk& c) {
         c.WriteList("L", 1);
         c.BeginElement();
       }},
  };
  for (const Case& test : cases) {
    SaveContainer container(content);
    test.write(*container.CreateChunk("DATA", false));
    auto file = container.Encode();
    EXPECT_FALSE(file) << test.name;
    EXPECT_FALSE(file.error.empty()) << test.name;
  }
}

// Puts chunks in a file by hand; a packed chunk gets a stored zlib block.
Bytes MakeFile(const std::vector<std::tuple<std::string, Bytes, bool>>& chunks) {
  auto put32 = [](Bytes& out, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  // Packing comes first because the table stands ahead of the data and needs the stored sizes.
  std::vector<Bytes> stored;
  for (const auto& [name, data, packed] : chunks) {
    stored.push_back(packed ? ZlibCompress(data) : data);
  }
  Bytes file = Hex("636e6472 0300");
  put32(file, static_cast<std::uint32_t>(chunks.size()));
  // The data starts right behind the table; with two chunks that is at 10 + 24 = 34. Each chunk
  // then moves the offset on by its stored size, not by its unpacked one.
  std::uint32_t offset = 10 + 12 * static_cast<std::uint32_t>(chunks.size());
  for (std::size_t i = 0; i < chunks.size(); ++i) {
    const auto& [name, data, packed] = chunks[i];
    // A name needs at least four characters: three are copied as they are and the fourth carries
    // the packed flag.
    file.insert(file.end(), name.begin(), name.begin() + 3);
    file.push_back(static_cast<std::uint8_t>(name[3] | (packed ? 0x80 : 0)));
    put32(file, static_cast<std::uint32_t>(stored[i].size()));
    put32(file, offset);
    offset += static_cast<std::uint32_t>(stored[i].size());
  }
  for (const Bytes& data : stored) file.insert(file.end(), data.begin(), data.end());
  file.push_back(0);
  file.push_back(0);
  return file;
}

TEST(SaveContainer, DamagedFilesSayWhatIsWrong) {
  const Bytes oneKey = Hex("01000000 4100 01");    // "A", u8
  const Bytes listKeys = Hex("01000000 4c00 11");  // "L", list
  struct Case {
    const char* name;
    Bytes file;
    const char* reason;
  };
  Bytes hugeCount = kFixture;
  // This is the low byte of the chunk count. 4 becomes 255, and a table that long would end at 10
  // + 255 * 12 = 3070 in a file of 170 bytes.
  hugeCount[6] = 0xff;
  Bytes offsetPast = kFixture;
  // Entry 2 is DATA, and its offset lies 8 bytes into the entry. 7f becomes f0, so the chunk would
  // start at 240.
  offsetPast[10 + 12 * 2 + 8] = 0xf0;
  const std::vector<Case> cases = {
      {"foreign file", Hex("89504e47 0d0a1a0a"), "not a save file"},
      {"empty file", {}, "not a save file"},
      {"chunk count past the file", hugeCount, "claims"},
      {"chunk past the end", offsetPast, "past the end"},
      {"key index past the keys", MakeFile({{"KEYS", oneKey, true}, {"DATA", Hex("0100 07"), false}}),
       "key index 1"},
      {"unknown code", MakeFile({{"KEYS", Hex("01000000 4100 07"), true}}), "unknown code 7"},
      {"key table claims too much", MakeFile({{"KEYS", Hex("ffffff00 4100 01"), true}}), "claims"},
      {"text without its end",
       MakeFile({{"KEYS", Hex("01000000 4100 0b"), true}, {"DATA", Hex("0000 4142"), false}}), "no end"},
      {"array of lists",
       MakeFile({{"KEYS", Hex("01000000 4100 10"), true}, {"DATA", Hex("0000 11 0100"), false}}),
       "array of code 17"},
      {"array longer than its bytes",
       MakeFile({{"KEYS", Hex("01000000 4100 10"), true}, {"DATA", Hex("0000 01 ffff 00"), false}}),
       "elements in"},
      {"list inside a list",
       MakeFile({{"KEYS", listKeys, true}, {"DATA", Hex("0000 0100 01 0000 0000"), false}}), "list inside"},
      {"list element missing", MakeFile({{"KEYS", listKeys, true}, {"DATA", Hex("0000 0500 00"), false}}),
       "is missing"},
      {"number cut off",
       MakeFile({{"KEYS", Hex("01000000 4100 05"), true}, {"DATA", Hex("0000 0102"), false}}), "cut off"},
      {"damaged stream",
       [] {
         Bytes file = MakeFile({{"DATA", Hex("00000000"), true}});
         // Two closing zeros follow the stream, so the fourth byte from the end lies in the
         // Adler-32 checksum that ends zlib data. The contents still inflate, and the checksum
         // alone gives the damage away.
         file[file.size() - 4] ^= 0xff;
         return file;
       }(),
       "does not unpack"},
      {"stream that unpacks to too much", MakeFile({{"DATA", Bytes(kMaxChunkUnpacked + 1), true}}),
       "does not unpack"},
  };
  ContentRegistry content;
  for (const Case& test : cases) {
    auto container = SaveContainer::Load(test.file, content);
    // Some damage stops Load and some shows up only when Validate goes through the chunks, so the
    // error is taken from whichever stage reports it.
    std::string error = container ? std::string(container->Validate().error) : container.error;
    EXPECT_NE(error.find(test.reason), std::string::npos) << test.name << ": " << error;
  }
}

TEST(SaveContainer, CutAndFlippedFilesNeverCrash) {
  ContentRegistry content;
  // The longest cut keeps 167 of the 170 bytes and so loses the last byte of DATA. With 168 every
  // chunk would be whole and just the closing zeros missing, which is not tested here.
  for (std::size_t size = 0; size < kFixture.size() - 2; ++size) {
    auto container = SaveContainer::Load(std::span(kFixture).first(size), content);
    EXPECT_FALSE(container) << size;
    EXPECT_FALSE(container.error.empty());
  }
  for (std::size_t bit = 0; bit < kFixture.size() * 8; ++bit) {
    Bytes file = kFixture;
    // Bit 51, for example, is bit 3 of byte 6 and turns the chunk count from 4 into 12.
    file[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    auto container = SaveContainer::Load(file, content);
    // A flip inside a plain value, such as the 07 of Level, leaves a readable file, so success is
    // allowed here. The chunks are then parsed as well, because broken contents may not show
    // before that.
    if (!container) {
      EXPECT_FALSE(container.error.empty());
      continue;
    }
    for (const std::string& name : container->ChunkNames()) {
      auto fields = container->Find(name)->Parse();
      if (!fields) {
        EXPECT_FALSE(fields.error.empty());
      }
    }
  }
}

}  // namespace

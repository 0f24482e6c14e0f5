/*
 * Turns the game's content tables into files for use outside the game, and holds a few small
 * probes of the running game. The three writers that RunDevTool starts by name stop early while
 * GameContent() is null; otherwise they gather text or draw on an offscreen surface, then save
 * into the data folder. Failures go to the log and are not returned to the caller. Text and
 * pictures of the report walk the same id ranges, so a change to one range constant moves both.
 * The only state kept between calls is the frame-rate history of each caller.
 */
#include "app/dev_tools.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <numeric>
#include <sstream>

#include "assets/art/effects.h"
#include "assets/art/enemies.h"
#include "assets/art/player.h"
#include "assets/art/ui.h"
#include "content/content_registry.h"
#include "content/cosmetic.h"
#include "content/enemy.h"
#include "content/item.h"
#include "content/item_ids.h"
#include "content/structure.h"
#include "core/localization.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/math.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/renderer.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/runtime/clock.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/queries.h"
#include "engine/script/interpreter.h"
#include "mods/mod_control.h"
#include "player/feats.h"
#include "ui/draw_state.h"

namespace {

// The bounds differ in kind: the last item and last structure are included in their loops, while
// kGameStructures and kFeatCount are counts that the loops stop short of.
constexpr int kInfoFirstItem = ToId(Item::NuclearPickaxe);
constexpr int kInfoLastItem = ToId(Item::SeedFlower);
constexpr int kLastGameItem = 318;
// The late items whose descriptions the placeholder texts cover.
constexpr int kLanguageFirstItem = 310;
constexpr int kInfoFirstFeat = 99;
constexpr int kGameStructures = 92;
constexpr int kGameCosmetics = 123;
constexpr int kInfoFirstStructure = 81;
constexpr int kInfoLastStructure = 91;
constexpr int kIconCell = 64;
const std::string kRule(16, '-');

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, since an empty string is found at every position. With
// `firstOnly`, "a\n\nb\n\nc" and ", " give "a, b\n\nc".
std::string Replaced(std::string text, std::string_view from, std::string_view to, bool firstOnly = false) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
    if (firstOnly) break;
  }
  return text;
}

// A name made into a file name: no folder separators, so a name can never reach outside its folder.
std::string FileNamePart(std::string name, char lineFeedAs, bool spaces) {
  // A line feed becomes `lineFeedAs` in either mode, a space only when `spaces` is set: "Iron\nAxe
  // Head" with '_' gives "Iron_Axe Head" or "Iron_Axe_Head".
  for (char& c : name) {
    if (c == '\n' || (spaces && c == ' ')) c = lineFeedAs;
  }
  // Separators go before the test below, because erasing can itself produce a special name: "../"
  // shrinks to "..", which is then replaced by "unnamed".
  std::erase_if(name, [](char c) { return c == '/' || c == '\\' || c == ':'; });
  if (name.empty() || name == "." || name == "..") name = "unnamed";
  return name;
}

// Names may hold a line feed, which would split a report line in two, so it is turned into a
// space. An id without a record gives "N/A", which lets recipe rows be printed without a check.
std::string ItemName(const ContentRegistry& registry, int item) {
  const ItemRecord* record = ItemGet(registry, item);
  return record ? Replaced(record->name, "\n", " ") : "N/A";
}

// A frame of a sprite on a transparent canvas of its size times `scale`, origin kept, saved as `path`.
void SaveSpritePicture(SpriteId sprite, double frame, double scale, const std::string& path,
                       std::optional<std::pair<int, int>> canvas = std::nullopt, double atX = 0,
                       double atY = 0) {
  if (!SpriteExists(sprite)) {
    LogWarning("{} was not drawn: the sprite does not exist", path);
    return;
  }
  const SpriteInfo& info = GetSprite(sprite);
  // Without a given canvas the size follows the sprite, and fractions are cut off: a width of 15
  // at scale 1.5 gives 22 pixels. A size of zero or less ends the call below without a log line.
  const int width = canvas ? canvas->first : static_cast<int>(info.width * scale);
  const int height = canvas ? canvas->second : static_cast<int>(info.height * scale);
  if (width <= 0 || height <= 0) return;
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    if (const IoStatus made = DirectoryCreate(path.substr(0, slash)); !made)
      LogWarning("{} was not written: {}", path, made.error);
  }
  // The path is resolved before the surface is made, so this early return has nothing to free.
  const auto target = ResolvePath(path, FileArea::Data);
  if (!target) {
    LogWarning("{} was not written: {}", path, target.error);
    return;
  }
  const SurfaceId surface = CreateSurface(width, height);
  if (PushTarget(surface)) {
    // Cleared to alpha 0, so that whatever the sprite does not cover stays transparent in the PNG.
    ClearTarget(colors::kBlack, 0);
    SetBlendMode(BlendMode::Normal);
    // Sprites are drawn by their origin, so drawing at the scaled origin puts the picture's top
    // left corner at (0, 0). An origin of (16, 24) at scale 2 is drawn at (32, 48). With a canvas
    // of its own, the caller chooses the point.
    const double x = canvas ? atX : info.originX * scale;
    const double y = canvas ? atY : info.originY * scale;
    DrawSpriteExt(sprite, frame, x, y, scale, scale, 0, colors::kWhite, 1);
    PopTarget();
  }
  if (!SaveSurfacePng(surface, target->string())) LogWarning("{} was not written", path);
  FreeSurface(surface);
}

// Appends one item's block to `out`. An id without a record adds nothing at all, not even a
// heading, so holes in the range leave no trace in the report.
void ItemLines(const ContentRegistry& registry, const script::Interpreter* enums, int item,
               std::vector<std::string>& out) {
  const ItemRecord* record = ItemGet(registry, item);
  if (!record) return;
  out.push_back(ItemName(registry, item));
  out.push_back(kRule);
  // Only the first blank line becomes a comma; later ones stay as line breaks in the report.
  out.push_back("- Description: " + Replaced(record->description, "\n\n", ", ", true));
  out.push_back("- Type: " + AsEnum(enums, "ItemType", static_cast<int>(record->type)) +
                " (Sub: " + AsEnum(enums, "ItemSubType", static_cast<int>(record->subType)) + ")");
  // A value of exactly 1 is told as "N/A" too, and the same goes for damage below.
  out.push_back("- Value: " + (record->value > 1 ? NumberText(record->value) : std::string("N/A")));
  out.push_back("- Damage: " + (record->damage > 1 ? NumberText(record->damage) : std::string("N/A")));
  out.push_back(std::string("- Skill: ") + (record->subType == ItemSubType::Nuclear ? "Physics" : "N/A"));
  std::string source = "N/A";
  // The search goes up by structure id and stops at the first one that lists the item, so an item
  // sold in several places names only the lowest id.
  for (int structure = 0; structure < kGameStructures; ++structure) {
    const StructureRecord* building = StructureGet(registry, structure);
    if (!building || !building->items) continue;
    if (std::ranges::find(*building->items, item) != building->items->end()) {
      source = Replaced(building->name, "\n", " ");
      break;
    }
  }
  out.push_back("- Source: " + source);
  out.push_back("- Ingredients:");
  // The recipe as the item table holds it, not as a player's skills would cut it.
  const std::vector<RecipeRow>& recipe = registry.items[item]->blueprint;
  // The single row {0, 1} is how the table marks an item without a recipe, so it is not printed as
  // an ingredient.
  if (recipe.size() == 1 && recipe.front() == RecipeRow{0, 1}) {
    out.push_back("    - N/A");
  } else {
    for (const RecipeRow& row : recipe)
      out.push_back("    - " + ItemName(registry, row.item) + " (" + NumberText(row.count) + ")");
  }
  out.push_back("- Used In:");
  std::size_t uses = 0;
  // Gear is not searched for at all and always ends with the "N/A" row.
  if (record->type != ItemType::Gear) {
    for (int other = 0; other <= kLastGameItem; ++other) {
      // The table may be shorter than the fixed bound, and its slots may be empty; both count as
      // no user. Items above kLastGameItem are not looked at, even when their recipes use this
      // one.
      const ItemRecord* user = other < static_cast<int>(registry.items.size()) && registry.items[other]
                                   ? &*registry.items[other]
                                   : nullptr;
      if (!user) continue;
      for (const RecipeRow& row : user->blueprint) {
        if (row.item != item) continue;
        // One line for each matching row, so a recipe that names the item in two rows is listed
        // twice, each time with its own count.
        out.push_back("    - " + ItemName(registry, other) + " (" + NumberText(row.count) + ")");
        ++uses;
      }
    }
  }
  if (uses == 0) out.push_back("    - N/A");
  out.emplace_back();
}

// The report reads field 0 as the feat's name and field 1 as its description. A field without a
// value becomes an empty string.
std::string FeatText(int feat, int field) { return GetFeatData(feat, field).value_or(""); }

void ListLines(std::string_view title, const std::vector<std::string>& entries,
               std::vector<std::string>& out) {
  out.emplace_back(title);
  if (entries.empty()) out.push_back("    - N/A");
  for (const std::string& entry : entries) out.push_back("    - " + entry);
}

// Null while there is no mod control. AsEnum takes that null and falls back to its "undefined"
// text, so callers pass the result on unchecked.
const script::Interpreter* ModEnums() {
  ModControl* control = TheModControl();
  return control ? &control->Interpreter() : nullptr;
}

// Built on first use and kept until the program ends. It is returned by reference so that samples
// added by one call are still there in the next.
std::map<int, std::vector<double>>& FpsHistories() {
  static std::map<int, std::vector<double>> histories;
  return histories;
}

}  // namespace

std::string AsEnum(const script::Interpreter* enums, std::string_view enumeration, double value,
                   bool withPrefix) {
  // A missing interpreter and a value without a member end the same way, in the "undefined" text
  // that shows the number.
  const std::optional<std::string> member = enums ? enums->EnumMemberName(enumeration, value) : std::nullopt;
  if (!member) return std::string(enumeration) + ".undefined (" + NumberText(value) + ")";
  return withPrefix ? std::string(enumeration) + "." + *member : *member;
}

// Asks for the interpreter anew on each call, so it follows the mod control coming up or going
// away.
std::string AsEnum(std::string_view enumeration, double value, bool withPrefix) {
  return AsEnum(ModEnums(), enumeration, value, withPrefix);
}

// Builds the whole text in memory and touches no file. Lines are collected without breaks and
// joined at the end, so an entry that holds a line feed of its own adds an extra line.
std::string InfoReport(const ContentRegistry& registry, const script::Interpreter* enums) {
  std::vector<std::string> lines{"> Items"};
  for (int item = kInfoFirstItem; item <= kInfoLastItem; ++item) ItemLines(registry, enums, item, lines);
  lines.emplace_back("> Feats");
  // Runs up to but not including kFeatCount: with 103 feats it covers 99 to 102.
  for (int feat = kInfoFirstFeat; feat < kFeatCount; ++feat) {
    lines.push_back(FeatText(feat, 0));
    lines.push_back(kRule);
    lines.push_back("- Description: " + FeatText(feat, 1));
    const CosmeticRecord* cosmetic = CosmeticOfFeat(registry, feat);
    lines.push_back("- Cosmetic: " + (cosmetic ? cosmetic->name : std::string("N/A")));
    lines.emplace_back();
  }
  lines.emplace_back("> Enemies");
  const EnemyRecord& guardian = EnemyGet(Enemy::ToxicGuardian);
  lines.emplace_back(guardian.name);
  lines.push_back(kRule);
  lines.push_back("- Health: " + NumberText(guardian.hp));
  lines.push_back("- Damage: " + NumberText(guardian.damage));
  // The areas and drops are fixed text here, not read from the enemy's record as health and damage
  // are. They have to be edited by hand when the game's drops change.
  ListLines("- Areas:", {"Overworld (Toxic Sigil)"}, lines);
  ListLines("- Drops:", {"Topaz", "Enerald", "Ruby", "Amethyst", "Toxic Sludge", "Skull Chests (4)"}, lines);
  std::string text;
  // Breaks go between lines only, so the text does not end in one.
  for (std::size_t i = 0; i < lines.size(); ++i) text += lines[i] + (i + 1 < lines.size() ? "\n" : "");
  return text;
}

namespace {

// The report's pictures: the items, feats, cosmetics, the enemy and the structures that it tells of.
void SaveReportPictures(const ContentRegistry& registry) {
  for (int item = kInfoFirstItem; item <= kInfoLastItem; ++item) {
    const ItemRecord* record = ItemGet(registry, item);
    if (!record || !record->sprite) continue;
    for (const int scale : {1, 2}) {
      SaveSpritePicture(
          record->sprite, 0, scale,
          "assets/items/" + FileNamePart(record->name, '_', false) + "_" + NumberText(scale) + "x.png");
    }
  }
  for (int feat = kInfoFirstFeat; feat < kFeatCount; ++feat) {
    // A negative `idle` means the cosmetic has no sprite. Only the cosmetic's picture is skipped
    // then; the feat's icon below is saved either way.
    if (const CosmeticRecord* cosmetic = CosmeticOfFeat(registry, feat); cosmetic && cosmetic->idle >= 0) {
      SaveSpritePicture(SpriteId{cosmetic->idle}, 0, 1,
                        "assets/cosmetics/" + FileNamePart(cosmetic->name, '_', true) + ".png");
    }
    // The feat's id is the frame in the shared icon sprite. The canvas is fixed at 64 by 64 with
    // the sprite's origin at its middle, (32, 32).
    SaveSpritePicture(sprFeats, feat, 1,
                      "assets/feats/" + FileNamePart(FeatText(feat, 0), '_', true) + "_icon.png",
                      std::pair{kIconCell, kIconCell}, kIconCell / 2.0, kIconCell / 2.0);
  }
  SaveSpritePicture(
      sprToxicGuardianIdle, 1, 1,
      "assets/enemies/" + FileNamePart(std::string(EnemyGet(Enemy::ToxicGuardian).name), '_', true) + ".png");
  for (int structure = kInfoFirstStructure; structure <= kInfoLastStructure; ++structure) {
    const StructureRecord* building = StructureGet(registry, structure);
    if (!building) continue;
    SaveSpritePicture(FindSprite(building->sprite), 0, 1,
                      "assets/structures/" + FileNamePart(building->name, '_', false) + ".png");
  }
}

// Pictures need a renderer that makes pixels; where nothing draws (the drive tool without --render) they
// would come out empty, so they are left out and the developer is told.
bool PicturesDrawn(std::string_view what) {
  // The log text is built around `what`, which must bring its own verb: "The report's pictures
  // are" becomes "The report's pictures are left out: ...".
  if (RendererDrawsPixels()) return true;
  LogWarning("{} left out: nothing draws pixels here (the drive tool draws with --render)", what);
  return false;
}

}  // namespace

// The content is checked before the old folder is deleted, so a call made too early leaves the
// earlier report in place.
void GetInfo() {
  const ContentRegistry* registry = GameContent();
  if (!registry) {
    LogWarning("The content report needs the game's content, which is not built yet");
    return;
  }
  // A fresh folder, so that nothing of an earlier report stays beside this one.
  if (DirectoryExists("assets")) {
    if (const IoStatus removed = DirectoryDelete("assets"); !removed)
      LogWarning("The old report folder could not be removed: {}", removed.error);
  }
  // A failed removal is only logged, but without the folder there is nowhere to write, so this
  // failure ends the call.
  if (const IoStatus made = DirectoryCreate("assets"); !made) {
    LogWarning("The report folder could not be made: {}", made.error);
    return;
  }
  const std::string report = InfoReport(*registry, ModEnums());
  // Pictures are optional: the text is written even where none can be drawn.
  if (PicturesDrawn("The report's pictures are")) SaveReportPictures(*registry);
  if (const IoStatus written = FileWriteText("assets/info.txt", report); !written)
    LogWarning("assets/info.txt was not written: {}", written.error);
}

std::string EnumMemberWords(std::string_view member) {
  std::string words;
  for (std::size_t i = 0; i < member.size(); ++i) {
    const char c = member[i];
    // A capital gets a space before it unless it is the first or the last character. "PlanB"
    // therefore becomes "planb", and "ABTest" becomes "a b test".
    if (i >= 1 && i + 1 < member.size() && c >= 'A' && c <= 'Z') words += ' ';
    words += c;
  }
  // The parameter is unsigned char because std::tolower has undefined behaviour for negative
  // values, which a plain char can hold.
  std::ranges::transform(words, words.begin(),
                         [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return words;
}

std::vector<std::string> GenerateLanguageLines(std::vector<std::string> lines,
                                               const std::vector<LanguageFamily>& families,
                                               const std::vector<std::string>& knownKeys) {
  // Families are handled one after another on the same growing list, so the place to insert is
  // looked up again for each of them.
  for (const LanguageFamily& family : families) {
    std::vector<std::string> added;
    for (int index = family.first; index < family.last; ++index) {
      const std::string key = family.prefix + NumberText(index);
      if (std::ranges::find(knownKeys, key) != knownKeys.end()) continue;
      // An empty `present` accepts every index.
      if (family.present && !family.present(index)) continue;
      // The placeholder goes in between the quotes as it is, without escaping, so it must not
      // contain quotes or backslashes.
      std::string line = "  \"" + key + "\": \"" + family.placeholder(index) + "\",\n";
      LogDebug("{}", line.substr(0, line.size() - 1));
      // The sorting that follows compares text, not numbers: in the finished list index 100 stands
      // before index 99.
      added.push_back(std::move(line));
    }
    // Each goes in right after the family's last line, so the sorted lines end up in ascending order.
    std::ranges::sort(added, std::greater<>());
    std::optional<std::size_t> last;
    for (std::size_t i = 0; i < lines.size(); ++i) {
      // The prefix counts wherever it occurs in a line, in the key or in the text, and the last
      // such line wins.
      if (lines[i].find(family.prefix) != std::string::npos) last = i;
    }
    // A family without any line in the file has no place to go: its new lines were logged above
    // but are not inserted.
    if (!last) continue;
    for (const std::string& line : added)
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(*last + 1), line);
  }
  return lines;
}

void GenerateLanguage() {
  const std::string file = "local/english.json";
  // The shipped file, never a player's copy in the data folder.
  const auto path = ResolvePath(file, FileArea::Assets);
  // When the path did not resolve, an empty one is opened, which fails; the test below covers both
  // cases.
  std::ifstream in(path ? *path : std::filesystem::path());
  if (!path || !in) {
    LogWarning("{} could not be read for the placeholder texts", file);
    return;
  }
  std::vector<std::string> lines;
  // std::getline drops the line feed, so it is put back, except when the end of the file was hit
  // while reading. A file "a\nb" gives "a\n" and "b", so a missing final line break stays missing.
  for (std::string line; std::getline(in, line);) lines.push_back(line + (in.eof() ? "" : "\n"));
  // Known keys come from the loaded language, not from the file's lines. If the fallback language
  // is not loaded the list stays empty, and every index counts as missing.
  std::vector<std::string> known;
  if (const auto english = GameLanguages().maps.find(std::string(kFallbackLanguage));
      english != GameLanguages().maps.end()) {
    for (const auto& [key, text] : english->second) known.push_back(key);
  }
  const ContentRegistry* registry = GameContent();
  if (!registry) {
    LogWarning("The placeholder texts need the game's content, which is not built yet");
    return;
  }
  const int structures = registry ? static_cast<int>(registry->structures.size()) : 0;
  const int items = registry ? static_cast<int>(registry->items.size()) : 0;
  const script::Interpreter* enums = ModEnums();
  const auto structure = [registry](int index) { return StructureGet(*registry, index) != nullptr; };
  const auto item = [registry](int index) { return ItemGet(*registry, index) != nullptr; };
  // The placeholders differ by family. For a member NuclearFurnace the name becomes "nuclear
  // furnace", while the description becomes "Structure.NuclearFurnace".
  const std::vector<LanguageFamily> families{
      {"structureName", kInfoFirstStructure, structures - 1,
       [enums](int index) { return EnumMemberWords(AsEnum(enums, "Structure", index)); }, structure},
      {"structureDesc", kInfoFirstStructure, structures - 1,
       [enums](int index) { return AsEnum(enums, "Structure", index, true); }, structure},
      {"itemDescription", kLanguageFirstItem, items - 1,
       [enums](int index) { return AsEnum(enums, "Item", index, true); }, item},
  };
  std::string text;
  // The lines still carry their own breaks, so they are joined with nothing between them.
  for (const std::string& line : GenerateLanguageLines(std::move(lines), families, known)) text += line;
  if (const IoStatus written = FileWriteText("english_new.json", text); !written)
    LogWarning("english_new.json was not written: {}", written.error);
}

void CosmeticsGenerate() {
  const ContentRegistry* registry = GameContent();
  if (!registry) {
    LogWarning("The cosmetics' icons need the game's content, which is not built yet");
    return;
  }
  if (!PicturesDrawn("The cosmetics' icon strip is")) return;
  const SpriteId drawn = FindSprite("sprCosmeticItemIcons");
  // All but the sprite's last four frames count as finished icons: with 100 frames, cells 0 to 95
  // are copied and the rest are composed. A missing sprite, or one with four frames or fewer,
  // leaves every cell to be composed.
  const int drawnIcons = SpriteExists(drawn) ? GetSprite(drawn).FrameCount() - 4 : 0;
  const std::string name = "sprCosmeticItemIcons_strip" + NumberText(kFeatCount) + ".png";
  const auto target = ResolvePath(name, FileArea::Data);
  if (!target) {
    LogWarning("{} was not written: {}", name, target.error);
    return;
  }
  const SurfaceId canvas = CreateSurface(kIconCell * kFeatCount, kIconCell);
  if (PushTarget(canvas)) {
    ClearTarget(colors::kBlack, 0);
    DrawReset();
    for (int cell = 0; cell < kFeatCount; ++cell) {
      // The middle of the cell: cell 2 has its centre at 64 * 2 + 32 = 160.
      const double x = kIconCell * cell + kIconCell / 2.0;
      if (cell < drawnIcons) {
        DrawSpriteExt(drawn, cell, x, 32, 1, 1, 0, colors::kWhite, 1);
        continue;
      }
      // Three short lines under the figure, the middle one a pixel longer at each end. They are
      // drawn first so that the figure covers them.
      SetColor(Color{66, 59, 62});
      DrawLine(x - 7, 37, x + 5, 37);
      DrawLine(x - 6, 36, x + 4, 36);
      DrawLine(x - 6, 38, x + 4, 38);
      SetColor(colors::kWhite);
      const CosmeticRecord* cosmetic = CosmeticOfFeat(*registry, cell);
      if (cosmetic) {
        Trace("Found associated feat for " + cosmetic->name);
      } else {
        // A feat without a cosmetic of its own shows cosmetic 0. If that is absent too, the cell
        // keeps only the lines drawn above.
        cosmetic = CosmeticGet(*registry, 0);
      }
      if (!cosmetic) continue;
      const SpriteId idle{cosmetic->idle};
      if (cosmetic->idle < 0 || !SpriteExists(idle)) {
        Trace("ERROR: Could not find sprite for '" + cosmetic->name + "'");
        continue;
      }
      const auto draw = [&](SpriteId sprite) { DrawSpriteExt(sprite, 0, x, 34, 1, 1, 0, colors::kWhite, 1); };
      // The order of drawing decides what covers what: things worn on the back go behind the
      // player and headwear goes over it. Every other type is drawn alone, without the player.
      switch (static_cast<CosmeticType>(cosmetic->type)) {
        case CosmeticType::Back:
        case CosmeticType::Wings:
          draw(idle);
          draw(sprPlayerIdleDown);
          break;
        case CosmeticType::Head:
          draw(sprPlayerIdleDown);
          draw(idle);
          break;
        default: draw(idle); break;
      }
    }
    DrawReset();
    PopTarget();
  }
  if (!SaveSurfacePng(canvas, target->string())) LogWarning("{} was not written", name);
  FreeSurface(canvas);
}

std::vector<std::string> FPSUpdate(std::vector<double>& history, double fps) {
  history.push_back(fps);
  // Nothing is told until the history is full. The count stands for five seconds only if each
  // history gets one sample a frame.
  if (history.size() < static_cast<std::size_t>(FrameClock::kFramesPerSecond) * 5) return {};
  // This is the mean of the rates, not frames divided by time: samples of 30 and 90 average 60,
  // although those two frames together ran at 45.
  const double sum = std::accumulate(history.begin(), history.end(), 0.0);
  const auto [low, high] = std::ranges::minmax_element(history);
  // `low` and `high` are iterators into `history`, so they must be read before the list is
  // cleared.
  std::vector<std::string> lines{"Average FPS: " + NumberText(sum / static_cast<double>(history.size())),
                                 "Max FPS: " + NumberText(*high), "Min FPS: " + NumberText(*low)};
  Print(lines);
  history.clear();
  return lines;
}

std::vector<std::string> FPSUpdate(int caller) {
  // The first call for a caller creates its empty history. Callers do not mix their samples, and a
  // finished history is emptied but keeps its entry.
  return FPSUpdate(FpsHistories()[caller], Clock().UncappedFps());
}

void ChatDraw(double x, double y, double /*width*/, double /*height*/, Color colour, double alpha,
              std::string_view text, std::optional<Color> data) {
  SetColor(data.value_or(colour));
  SetAlpha(alpha);
  DrawTextExt(x + 2, y, text, -1, GuiWidth());
  // Puts the drawing state back, so that this line's colour and alpha do not carry over to what is
  // drawn next.
  DrawReset();
}

Instance* ControllerScan(Instance& caller, double targetX, double targetY, KindId kind) {
  // The override is saved, not the mask in effect, so that a caller without one has none again
  // afterwards.
  const SpriteId mask = caller.MaskOverride();
  const double angle = caller.angle;
  caller.SetMask(sprCollision);
  // The target gives only a direction. The probe is sprCollision laid at the caller's own position
  // and turned that way, so its reach is that sprite's length, however far off the target lies.
  caller.angle = PointDirection(caller.x, caller.y, targetX, targetY);
  Instance* found = InstancePlace(caller, caller.x, caller.y, kind);
  // Both are restored before returning; a return added above this point would leave the caller
  // turned and with the probe as its mask.
  caller.angle = angle;
  caller.SetMask(mask);
  return found;
}

// True means only that the name is known. A tool that stopped early or could not write its file
// still gives true and tells of it in the log.
bool RunDevTool(std::string_view name) {
  if (name == "get-info") {
    GetInfo();
  } else if (name == "generate-language") {
    GenerateLanguage();
  } else if (name == "cosmetics-generate") {
    CosmeticsGenerate();
  } else {
    return false;
  }
  return true;
}

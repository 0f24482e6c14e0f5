/*
 * Builds the cosmetic records and answers questions about them. BuildCosmetics empties the table
 * and its SaveID map, then passes each row of the built-in list through CosmeticCreate, the same
 * path that mods take. Creation fills in defaults, settles the SaveID, registers it and stores the
 * record under its id. The lookups then read that table, and availability follows either a feat or
 * the stored flag.
 */
#include "content/cosmetic.h"

#include <array>

#include "assets/art/player.h"
#include "content/content_registry.h"
#include "content/cosmetic_art.h"
#include "core/localization.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "mods/mod_scope.h"

namespace {

// Feat 0 is a real feat, the one of the Monocle, so the mark for having none has to be negative.
constexpr int kNoFeat = -1;

struct GameCosmetic {
  Cosmetic id;
  CosmeticType type;
  int feat;
};

using T = CosmeticType;
using C = Cosmetic;

// In the order the table is built: heads, bodies, backs, wings, each with the later additions after
// the first run. The order decides which of two equal English names keeps the plain SaveID.
constexpr GameCosmetic kCosmeticTable[] = {
    {C::BasicHead, T::Head, kNoFeat},
    {C::Monocle, T::Head, 0},
    {C::MinersHat, T::Head, 1},
    {C::Crown, T::Head, 2},
    {C::BunnyEars, T::Head, 3},
    {C::Mummy, T::Head, 5},
    {C::Astronaut, T::Head, 9},
    {C::Eyeball, T::Head, 10},
    {C::IceHead, T::Head, 11},
    {C::FireHead, T::Head, 12},
    {C::JestersHat, T::Head, 15},
    {C::Sombrero, T::Head, 16},
    {C::KnightsHelmet, T::Head, 17},
    {C::PartyHat, T::Head, 18},
    {C::Antlers, T::Head, 19},
    {C::BloodyEyes, T::Head, 20},
    {C::Hood, T::Head, 21},
    {C::RoboEye, T::Head, 23},
    {C::BombHead, T::Head, 24},
    {C::Handheld, T::Head, 28},
    {C::Sprout, T::Head, 58},
    {C::Tiara, T::Head, 59},
    {C::WizardsHat, T::Head, 60},
    {C::EngineersHat, T::Head, 63},
    {C::BirdFriend, T::Head, 65},
    {C::FoxHat, T::Head, 66},
    {C::CoonSkin, T::Head, 29},
    {C::Fedora, T::Head, 30},
    {C::CthulhuHead, T::Head, 31},
    {C::SlimeHat, T::Head, 32},
    {C::PoopHat, T::Head, 33},
    {C::StrawHat, T::Head, 38},
    {C::ChimneyHat, T::Head, 41},
    {C::CoinHead, T::Head, 42},
    {C::SantaHat, T::Head, 45},
    {C::SafetyHelmet, T::Head, 46},
    {C::SkullCap, T::Head, 47},
    {C::Illuminati, T::Head, 50},
    {C::FeatherBand, T::Head, 51},
    {C::Brains, T::Head, 54},
    {C::BottleHat, T::Head, 55},
    {C::BardsHat, T::Head, 56},
    {C::CowboyHat, T::Head, 57},
    {C::MushroomHat, T::Head, 67},
    {C::CatHead, T::Head, 70},
    {C::Pot, T::Head, 71},
    {C::IdolHead, T::Head, kNoFeat},
    {C::TikiMask, T::Head, 75},
    {C::GraduationCap, T::Head, 76},
    {C::VikingsHat, T::Head, 77},
    {C::TreasureHead, T::Head, 78},
    {C::Pharaoh, T::Head, 81},
    {C::FlowerCrown, T::Head, 80},
    {C::PiratesHat, T::Head, 82},
    {C::Laurel, T::Head, 83},
    {C::Buttface, T::Head, 48},
    {C::Bandage, T::Head, 53},
    {C::Earmuffs, T::Head, 37},
    {C::IceCreamHat, T::Head, 74},
    {C::TopHat, T::Head, kNoFeat},
    {C::PinkBow, T::Head, kNoFeat},
    {C::NerdyGlasses, T::Head, kNoFeat},
    {C::SkeletonMask, T::Head, kNoFeat},
    {C::Beanie, T::Head, kNoFeat},
    {C::Headphones, T::Head, kNoFeat},
    {C::Bandana, T::Head, kNoFeat},
    {C::PropellerCap, T::Head, kNoFeat},
    {C::Samurai, T::Head, 86},
    {C::Witch, T::Head, 96},
    {C::Rooster, T::Head, 85},
    {C::Puppy, T::Head, 94},
    {C::Snowman, T::Head, 89},
    {C::Pumpkin, T::Head, 93},
    {C::Monitor, T::Head, 101},
    {C::CatPawHat, T::Head, 100},
    {C::BasicBody, T::Body, kNoFeat},
    {C::Shadow, T::Body, 13},
    {C::DemonBody, T::Body, 14},
    {C::Wolf, T::Body, 26},
    {C::GreenSkin, T::Body, 61},
    {C::Ghost, T::Body, 64},
    {C::Fish, T::Body, 34},
    {C::GoldenBody, T::Body, 39},
    {C::Overalls, T::Body, 44},
    {C::Eyes, T::Body, 49},
    {C::Meat, T::Body, 52},
    {C::Blocky, T::Body, 68},
    {C::Chef, T::Body, 69},
    {C::Kimono, T::Body, 72},
    {C::Blacksmith, T::Body, 79},
    {C::Rainbow, T::Body, 22},
    {C::Royal, T::Body, 40},
    {C::Crystal, T::Body, 4},
    {C::Zombie, T::Body, 27},
    {C::Panda, T::Body, 84},
    {C::Suit, T::Body, 98},
    {C::Alien, T::Body, 90},
    {C::Hoodie, T::Body, 97},
    {C::Frog, T::Body, 91},
    {C::Robot, T::Body, 102},
    {C::BasicBackpack, T::Back, kNoFeat},
    {C::SmallBackpack, T::Back, kNoFeat},
    {C::MediumBackpack, T::Back, kNoFeat},
    {C::BigBackPack, T::Back, kNoFeat},
    {C::HugeBackpack, T::Back, kNoFeat},
    {C::TycoonBackpack, T::Back, kNoFeat},
    {C::FancyBackpack, T::Back, 35},
    {C::BigFancyBackpack, T::Back, 36},
    {C::QuenbyBindle, T::Back, 43},
    {C::Quiver, T::Back, kNoFeat},
    {C::NoBackpack, T::Back, kNoFeat},
    {C::Barrel, T::Back, 95},
    {C::Rocket, T::Back, 88},
    {C::NoWings, T::Wings, kNoFeat},
    {C::BoneWings, T::Wings, 6},
    {C::ButterflyWings, T::Wings, 7},
    {C::AngelWings, T::Wings, 8},
    {C::FairyWings, T::Wings, 62},
    {C::BugWings, T::Wings, 73},
    {C::VampyrWings, T::Wings, kNoFeat},
    {C::HolyWings, T::Wings, 87},
    {C::LeafWings, T::Wings, 92},
    {C::IceWings, T::Wings, 99},
};
// Catches a row forgotten when the enum grows. It compares the number of rows only, so an id
// listed twice in place of another would still pass.
static_assert(std::size(kCosmeticTable) == kGameCosmetics);

// These become the stored flag of a record. A cosmetic with neither a feat nor a place here, such
// as the TopHat, starts locked.
bool AvailableAtStart(Cosmetic id) {
  return id == C::BasicHead || id == C::BasicBody || id == C::BasicBackpack || id == C::NoBackpack ||
         id == C::NoWings;
}

// The front views of a cosmetic: its standing and walking sprites.
std::array<int, 2> FrontSprites(Cosmetic id) {
  const int number = ToId(id);
  // The plain islander, worn as the basic and the rainbow body, and carried by the burning head, which
  // draws flames in place of a sprite.
  if (id == C::BasicBody || id == C::Rainbow || id == C::FireHead)
    return {sprPlayerIdleDown.index, sprPlayerWalkDown.index};
  // Body art has separate standing and walking sprites; the layered pieces below have one front
  // sprite, which serves for both.
  for (const CosmeticBodyArt& art : CosmeticBodyArts()) {
    if (art.cosmetic == number) return {art.idle[0].index, art.walk[0].index};
  }
  for (const CosmeticLayerArt& art : CosmeticLayerArts()) {
    if (art.cosmetic == number) return {art.down.index, art.down.index};
  }
  // No art was found for the id; -4 is the number for no sprite, so the record is still built but
  // shows nothing.
  return {-4, -4};
}

}  // namespace

int CosmeticCreate(ContentRegistry& registry, const CosmeticArgs& args) {
  CosmeticRecord record;
  // Without a given index the record goes to the end of the table: with 123 entries present it
  // gets id 123.
  record.index = args.index.value_or(static_cast<int>(registry.cosmetics.size()));
  // A negative index could not address the table, so the call gives up here, before the map or the
  // table has changed.
  if (record.index < 0) return -4;
  const std::string key = Format("cosmeticItem{}", record.index);
  // The default text is looked up only when no name was given; a name that was given but is empty
  // stays empty.
  record.name = args.name ? *args.name : DefaultText(key);
  CopyIfGiven(record.type, args.type);
  CopyIfGiven(record.idle, args.idle);
  CopyIfGiven(record.walk, args.walk);
  if (args.feat) record.feat = args.feat;
  CopyIfGiven(record.unlocked, args.unlocked);
  // Lowering happens after the name is chosen, so it covers given and default names alike, and
  // before a mod's SaveID is formed from that name.
  record.name = LowerCase(record.name);
  if (InsideMod()) {
    record.source = std::string(RunningModId());
    record.saveId = SaveIdConstruct(record.name);
  } else {
    record.source = std::string(kGameSource);
    // The English text is used even when a name was given or another language is active, because
    // the SaveID must read the same in every player's saves.
    record.saveId = SaveIdConstruct(EnglishText(key));
    // This test has to come before the record registers itself, or it would find its own SaveID.
    // If ids 5 and 9 shared an English name and 5 came first, 9 would get the suffix "_9".
    if (registry.cosmeticIDTranslations.Contains(record.saveId)) {
      record.saveId += Format("_{}", record.index);
      LogDebug("WARNING: CosmeticData.SaveID is occupied, using \"{}\" instead (from: CosmeticCreate)",
               record.saveId);
    }
  }
  registry.cosmeticIDTranslations.Set(record.saveId, record.index);
  // The record is moved away here, so the map entry, which needs its SaveID and index, is written
  // first. An index already in use has its record replaced.
  return StoreRecord(registry.cosmetics, std::move(record));
}

const CosmeticRecord* CosmeticGet(const ContentRegistry& registry, int id) {
  return FindRecord(registry.cosmetics, id);
}

const CosmeticRecord* CosmeticOfFeat(const ContentRegistry& registry, int feat) {
  // Only the game's own ids are searched, so a mod cosmetic tied to the same feat is not returned.
  // Should several match, the lowest id wins.
  for (int id = 0; id < kGameCosmetics; ++id) {
    const CosmeticRecord* cosmetic = CosmeticGet(registry, id);
    // A cosmetic without a feat holds an empty optional, which equals no number, so even a search
    // for -1 does not match it.
    if (cosmetic && cosmetic->feat == feat) return cosmetic;
  }
  return nullptr;
}

// The pointer leads into the table itself, so edits take effect directly. It must not be kept
// across a CosmeticCreate or BuildCosmetics, as growing or clearing the table leaves it dangling.
CosmeticRecord* CosmeticEdit(ContentRegistry& registry, int id) { return FindRecord(registry.cosmetics, id); }

bool CosmeticAvailable(const ContentRegistry& registry, int id, bool (*featAchieved)(int feat)) {
  const CosmeticRecord* record = CosmeticGet(registry, id);
  if (!record) return false;
  // This asks whether a feat is present, not whether its number is nonzero, so feat 0 counts. The
  // stored flag cannot unlock a cosmetic that has a feat.
  if (record->feat) return featAchieved && featAchieved(*record->feat);
  return record->unlocked;
}

void BuildCosmetics(ContentRegistry& registry) {
  registry.cosmetics.clear();
  // The map must be emptied along with the table; with old entries left in, each rebuilt record
  // would find its SaveID taken and get a suffix, which saves would not match.
  registry.cosmeticIDTranslations = SaveIdMap{};
  for (const GameCosmetic& entry : kCosmeticTable) {
    const auto [idle, walk] = FrontSprites(entry.id);
    // The id is passed explicitly because rows do not follow id order: Beanie is stored at 100
    // before BasicBody at 63, which leaves holes that later rows fill.
    CosmeticArgs args{.index = ToId(entry.id),
                      .type = ToId(entry.type),
                      .idle = idle,
                      .walk = walk,
                      .unlocked = AvailableAtStart(entry.id)};
    // The mark for no feat is dropped here, leaving the optional empty; stored as -1 it would tie
    // the cosmetic to a feat.
    if (entry.feat != kNoFeat) args.feat = entry.feat;
    // CosmeticCreate decides between game and mod by the running scope, so the build must run
    // outside any mod for these records to get the game's source and SaveIDs.
    CosmeticCreate(registry, args);
  }
}

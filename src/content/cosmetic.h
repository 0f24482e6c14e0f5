#pragma once

#include <optional>
#include <string>
#include <vector>

#include "content/save_id.h"

class ContentRegistry;

// The four pieces the player wears, one of each.
enum class CosmeticType { Head = 0, Body = 1, Back = 2, Wings = 3, Count = 4 };

// The slots of a cosmetic record, as mods name them.
enum class CosmeticData { Index, Name, Type, Unlocked, Idle, Walk, Offset, Feat, Source, SaveID, Count };

// The game's own cosmetics. Their number, 123, is part of the save format: unlocks are stored by
// position for these and by SaveID for every later one.
enum class Cosmetic : int {
  BasicHead,
  Monocle,
  MinersHat,
  Crown,
  BunnyEars,
  Mummy,
  Astronaut,
  Eyeball,
  IceHead,
  FireHead,
  JestersHat,
  Sombrero,
  KnightsHelmet,
  PartyHat,
  Antlers,
  BloodyEyes,
  Hood,
  RoboEye,
  BombHead,
  Handheld,
  Sprout,
  Tiara,
  WizardsHat,
  EngineersHat,
  BirdFriend,
  FoxHat,
  CoonSkin,
  Fedora,
  CthulhuHead,
  SlimeHat,
  PoopHat,
  StrawHat,
  ChimneyHat,
  CoinHead,
  SantaHat,
  SafetyHelmet,
  SkullCap,
  Illuminati,
  FeatherBand,
  Brains,
  BottleHat,
  BardsHat,
  CowboyHat,
  MushroomHat,
  CatHead,
  Pot,
  IdolHead,
  TikiMask,
  GraduationCap,
  VikingsHat,
  TreasureHead,
  Pharaoh,
  FlowerCrown,
  PiratesHat,
  Laurel,
  Buttface,
  Bandage,
  Earmuffs,
  IceCreamHat,
  TopHat,
  PinkBow,
  NerdyGlasses,
  SkeletonMask,
  BasicBody,
  Shadow,
  DemonBody,
  Wolf,
  GreenSkin,
  Ghost,
  Fish,
  GoldenBody,
  Overalls,
  Eyes,
  Meat,
  Blocky,
  Chef,
  Kimono,
  Blacksmith,
  Rainbow,
  Royal,
  Crystal,
  Zombie,
  BasicBackpack,
  SmallBackpack,
  MediumBackpack,
  BigBackPack,
  HugeBackpack,
  TycoonBackpack,
  FancyBackpack,
  BigFancyBackpack,
  QuenbyBindle,
  Quiver,
  NoBackpack,
  NoWings,
  BoneWings,
  ButterflyWings,
  AngelWings,
  FairyWings,
  BugWings,
  VampyrWings,
  Beanie,
  Headphones,
  Bandana,
  PropellerCap,
  Samurai,
  Witch,
  Rooster,
  Puppy,
  Snowman,
  Pumpkin,
  Panda,
  Suit,
  Alien,
  Hoodie,
  Frog,
  Barrel,
  Rocket,
  HolyWings,
  LeafWings,
  IceWings,
  Robot,
  CatPawHat,
  Monitor,
  Count
};

inline constexpr int kGameCosmetics = static_cast<int>(Cosmetic::Count);
inline constexpr int kCosmeticTypes = static_cast<int>(CosmeticType::Count);
static_assert(kGameCosmetics == 123);

inline constexpr int ToId(Cosmetic cosmetic) { return static_cast<int>(cosmetic); }
inline constexpr int ToId(CosmeticType type) { return static_cast<int>(type); }

// One cosmetic. Sprites are numbers, -4 for none: the piece then shows nothing in its place.
struct CosmeticRecord {
  int index = 0;
  std::string name = "unnamed cosmetic";
  int type = 0;
  // The stored availability; a cosmetic with a feat ignores it and follows the feat.
  bool unlocked = true;
  int idle = -4;
  int walk = -4;
  std::optional<int> feat;
  std::string source{kGameSource};
  std::string saveId = "unsetID";
};

struct CosmeticArgs {
  std::optional<int> index;
  std::optional<std::string> name;
  std::optional<int> type;
  std::optional<int> idle;
  std::optional<int> walk;
  std::optional<int> feat;
  std::optional<bool> unlocked;
};

// Makes and stores a record, registers its SaveID and returns its id: the given index, else the next
// free one (mod cosmetics so begin at 123). Outside mods the SaveID comes from the English name of
// "cosmeticItem" + id and is made unique with "_" + id when another record has it already.
int CosmeticCreate(ContentRegistry& registry, const CosmeticArgs& args);
// The record, or nullptr for an id outside the table or one that holds none.
const CosmeticRecord* CosmeticGet(const ContentRegistry& registry, int id);
// The game's own cosmetic that a feat gives, or none.
const CosmeticRecord* CosmeticOfFeat(const ContentRegistry& registry, int feat);
CosmeticRecord* CosmeticEdit(ContentRegistry& registry, int id);
// Whether the cosmetic may be worn: its feat's state when it has one, else the stored flag. A feat
// test left empty counts no feat as achieved.
bool CosmeticAvailable(const ContentRegistry& registry, int id, bool (*featAchieved)(int feat));

// Fills the table with the game's 123 cosmetics, in the order that decides which of two equal names
// keeps the plain SaveID.
void BuildCosmetics(ContentRegistry& registry);

/*
 * Handles what bosses share beyond their fighting: arrival, attempts, loot, chests and summoning
 * by sigil. An island boss notes the player's death count when it is announced; the attempts left
 * are counted from that number, and a boss with none left is removed. IslandBossDeath gives the
 * feat, drops and skull chests, while DungeonBossChest leaves the seal and clears the chamber.
 * Names, kinds and feats of island bosses come from the kIslandBosses table. Things that must
 * exist once, such as chests, are created on the owning machine.
 */
#include "enemies/boss_frame.h"

#include <algorithm>
#include <cmath>

#include "assets/art/resources.h"
#include "assets/music.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "content/skill_ids.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "enemies/enemy_frame.h"
#include "enemies/objDungeonIntro.h"
#include "engine/audio/audio.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/drop_item.h"
#include "net/session/net_codec.h"
#include "net/session/record_tails.h"
#include "objects/creatures/parEnemy.h"
#include "objects/player_find.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/objTreasureChest.h"
#include "resources/yield.h"
#include "world/instance_registry.h"
#include "world/music_fader.h"
#include "world/world_control.h"

namespace {

constexpr double kChestSpread = 16;
constexpr double kLootingFactor = 1.5;
constexpr int kUnscarredFeat = 13;

// Reads the boss's "deaths" field by name. A boss without a number there gets the current death
// count, which makes it look newly arrived with its full attempts.
double DeathsOf(Instance& boss) {
  const FieldSlot slot = FindField(boss, "deaths");
  const std::optional<double> deaths = slot ? slot.GetNumber() : std::nullopt;
  return deaths.value_or(ThePlayerWorld().deathCount);
}

// The text of a key with its first at sign replaced by the boss's name.
std::string WithName(std::string_view key, std::string_view name) {
  std::string text = Localize(key);
  // A text without an at sign is returned unchanged.
  if (const std::size_t at = text.find('@'); at != std::string::npos) text.replace(at, 1, name);
  return text;
}

// The host's creation data and room snapshot carry an island boss's death count; a client's copy whose
// attempts are already used up leaves as it would after a load.
const bool kBossDeathsTravel = [] {
  for (const IslandBoss& boss : kIslandBosses) {
    RegisterRecordTail(boss.kind, {[](MessageWriter& w, const Instance& i) {
                                     const double deaths = DeathsOf(const_cast<Instance&>(i));
                                     // The count travels in 16 bits, so it is clamped first: 70000
                                     // is sent as 65535, where a bare cast would wrap to 4464.
                                     w(static_cast<std::uint16_t>(std::clamp(deaths, 0.0, 65535.0)));
                                   },
                                   [](MessageReader& r, Instance& i) {
                                     const std::uint16_t deaths = r.Number<std::uint16_t>();
                                     // A short or broken record is refused before the boss is
                                     // changed.
                                     if (r.Failed()) return false;
                                     if (FieldSlot slot = FindField(i, "deaths")) slot.SetNumber(deaths);
                                     // This must follow SetNumber, because the test reads the
                                     // count just stored. The boss may be gone afterwards, so it
                                     // is not touched again.
                                     DespawnTiredBoss(i);
                                     return true;
                                   }});
  }
  return true;
}();

}  // namespace

// Returns nullptr for a kind outside the table, which callers also use as the test for an island
// boss.
const IslandBoss* IslandBossOf(std::string_view kind) {
  for (const IslandBoss& boss : kIslandBosses) {
    if (boss.kind == kind) return &boss;
  }
  return nullptr;
}

void AnnounceIslandBoss(Instance& boss, std::string_view nameKey) {
  // The starting point for BossAttemptsLeft. It is set ahead of the void zone return, so bosses
  // there carry it too, without banner or music.
  if (FieldSlot deaths = FindField(boss, "deaths")) deaths.SetNumber(ThePlayerWorld().deathCount);
  if (IsVoidZone()) return;
  ShowNameBanner(Localize(nameKey));
  PlayMusic(musicBossfight);
}

int BossLootCount(const parEnemy& boss, double base) {
  // The amulet and luck, with Looting between them; no lighthouse.
  double count = YieldCount(boss, base, Coverage::None);
  if (HasSkill(Skill::Looting)) count *= kLootingFactor;
  // Halves round away from zero: a yield of 3 becomes 4.5 with Looting and then 5.
  return static_cast<int>(std::round(count));
}

// The order matters: the drops land where the boss stands at that moment, so loot.clampAfterDrops
// decides whether they fall at its true position or at the one pulled inside the room. The chests
// come last and use the final position.
void IslandBossDeath(parEnemy& boss, const IslandLoot& loot) {
  if (const IslandBoss* record = IslandBossOf(boss.KindName())) FeatSet(record->feat, 100);
  SoundPlay(loot.deathSound, {.pitch = CosmeticRange(loot.pitchLow, loot.pitchHigh)});
  // One roll serves both the main item and the gems, so their amounts rise and fall together.
  const int n = boss.CountByRule(loot.countLow, loot.countHigh, Coverage::Box);
  const World& world = TheWorld();
  const auto clampIntoRoom = [&] {
    // With a margin of 32 in a room 1000 wide, x is held between 32 and 968.
    boss.x = std::clamp(double(boss.x), loot.margin, world.RoomWidth() - loot.margin);
    boss.y = std::clamp(double(boss.y), loot.margin, world.RoomHeight() - loot.margin);
  };
  if (!loot.clampAfterDrops) clampIntoRoom();
  // A positive mainPerCount wins over mainFixed: 2 per count with n at 5 drops 10.
  const int main = loot.mainPerCount > 0 ? loot.mainPerCount * n : loot.mainFixed;
  std::vector<std::pair<Item, int>> drops;
  if (main > 0) drops.emplace_back(loot.main, main);
  // Each of the four gems drops n times, so a roll of zero leaves them out.
  if (n > 0) {
    for (const Item gem : {Item::Ruby, Item::Emerald, Item::Amethyst, Item::Topaz})
      drops.emplace_back(gem, n);
  }
  if (loot.legendaryGems > 0) drops.emplace_back(Item::LegendaryGem, loot.legendaryGems);
  DropSpread(boss, drops);
  // Back to the island's tune, faded out over a second first; never through the track comparison.
  if (!IsVoidZone() && CurrentRoomName() == "rmGame") {
    MusicFader& fader = TheMusicFader();
    fader.trackTarget = musicForest;
    fader.state = MusicState::FadingOut;
  }
  // In the void zone the death ends here, with drops but no skull chests and no late clamp.
  if (IsVoidZone()) return;
  if (loot.clampAfterDrops) clampIntoRoom();
  // Each machine making its own chests would double them.
  if (!OwningMachine()) return;
  // Four chests stand in a square around the boss: at (100, 200) they take x 84 and 116 with y 184
  // and 216.
  for (const double dx : {-kChestSpread, kChestSpread}) {
    for (const double dy : {-kChestSpread, kChestSpread}) {
      Ref<objTreasureChestSmall> chest = Create<objTreasureChestSmall>(boss.x + dx, boss.y + dy, boss.depth);
      if (!chest) continue;
      chest->spawnAnimation = false;
      chest->bossChest = true;
      chest->SetSprite(sprTreasureChestSkull);
    }
  }
}

void DungeonBossFeat() {
  const WorldControl* control = TheWorldControl();
  // The feat needs unscarred still set on the world control, and one already done is not set
  // again.
  if (control && control->unscarred && !FeatDone(kUnscarredFeat)) FeatSet(kUnscarredFeat, 100);
}

void DungeonBossChest(parEnemy& boss, Instance* dungeonRoom, Item seal) {
  // A boss that falls on the edge of its chamber, outside every chamber, still leaves its seal: the chest
  // stands in the room's boss chamber.
  if (!dungeonRoom) {
    if (const KindId chamber = FindKind("objDungeonRoom")) {
      TheWorld().ForEach(chamber, [&](Instance& region) {
        // The first chamber whose bossRoom is not zero is kept; a missing number counts as zero.
        // The loop visits the rest but no longer changes the choice.
        if (!dungeonRoom && FindField(region, "bossRoom").GetNumber().value_or(0) != 0) dungeonRoom = &region;
      });
    }
  }
  // This return skips the clearing of the room as well as the chest.
  if (IsVoidZone() || !OwningMachine() || !dungeonRoom) return;
  if (Ref<objTreasureChest> chest = Create<objTreasureChest>(dungeonRoom->x, dungeonRoom->y, boss.depth)) {
    chest->SetSprite(sprTreasureChestBLue);
    chest->exitDungeon = true;
    chest->setReward = ToId(seal);
  }
  // Everything left in the room goes with its boss, with its own drops. Gather first, then destroy, so
  // that no removal skips a neighbour.
  std::vector<Ref<parEnemy>> left;
  TheWorld().ForEach<parEnemy>([&](parEnemy& enemy) {
    // An enemy belongs to the room if its position lies in the same chamber instance; the boss
    // itself is left out, as its death is already under way.
    if (&enemy != &boss && DungeonRoomAt(enemy.x, enemy.y) == dungeonRoom) left.emplace_back(enemy);
  });
  for (Ref<parEnemy>& enemy : left) {
    // Destroying one enemy can take another in the list with it, so each Ref is checked again just
    // before use.
    if (enemy) DestroyInstance(*enemy);
  }
}

int BossAttemptsLeft(double deaths) {
  // With deathMaximum 3, a boss that came at 10 deaths has 1 attempt left at 12. The result can
  // fall below zero, so callers test for more than zero instead of comparing with it.
  return TheGame().deathMaximum - static_cast<int>(ThePlayerWorld().deathCount - deaths);
}

// Builds one line for each living island boss, in table order: the number of attempts left, or the
// despawning text when none remain.
std::vector<std::string> BossDeathLines() {
  std::vector<std::string> lines;
  for (const IslandBoss& record : kIslandBosses) {
    const KindId kind = FindKind(record.kind);
    // A table entry whose kind is not registered is passed over.
    if (!kind) continue;
    const std::string name = Localize(record.nameKey);
    const int count = TrueInstanceNumber(kind);
    for (int i = 0; i < count; ++i) {
      Instance* boss = TrueInstanceFind(kind, i);
      if (!boss) continue;
      const int left = BossAttemptsLeft(DeathsOf(*boss));
      if (left > 0) {
        lines.push_back(std::to_string(left) + " " +
                        WithName(left <= 1 ? "uiDespawnSingle" : "uiDespawn", name));
      } else {
        lines.push_back(WithName("uiDespawning", name));
      }
    }
  }
  return lines;
}

// True means the boss has been destroyed and the caller must not use it any more. Other kinds, and
// bosses with attempts left, are untouched and give false.
bool DespawnTiredBoss(Instance& boss) {
  if (!IslandBossOf(boss.KindName()) || BossAttemptsLeft(DeathsOf(boss)) > 0) return false;
  DestroyInstance(boss, false);
  RemoveNameBanners();
  PlayMusic(musicForest);
  return true;
}

// Summons are made by the owning machine alone, as the chests are.
bool MakesSummons() { return OwningMachine(); }

// Returns true only when a boss was really created, at the position of the player found. Outside
// rmGame, or for an item that is not one of the four sigils, it does nothing.
bool UseSigil(int item) {
  if (CurrentRoomName() != "rmGame") return false;
  std::string_view kind;
  switch (Item(item)) {
    case Item::SigilSlime: kind = "objSlimeKing"; break;
    case Item::SigilSkull: kind = "objSkeletonKing"; break;
    case Item::SigilBeet: kind = "objDarkBeet"; break;
    case Item::SigilToxic: kind = "objToxicGuardian"; break;
    default: return false;
  }
  const parEntity* player = PlayerFind(0);
  const KindId boss = FindKind(kind);
  // Tested before the sound, so a sigil that lacks a player or a registered boss kind fails
  // silently.
  if (!player || !boss) return false;
  SoundPlay(sndScrollUse, {.pitch = CosmeticRange(0.5, 0.75)});
  return TheWorld().Create(boss, player->x, player->y) != nullptr;
}

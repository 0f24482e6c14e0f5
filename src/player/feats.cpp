/*
 * Keeps each feat's progress in percent and turns full progress into completions, banners and
 * medals. The gameplay hooks and FormulaFeats write progress through FeatSet, which leaves
 * completed feats alone; FeatStep then picks up open feats at 100 or more, fires the mod event,
 * unlocks the achievement and queues the banner. FeatBannerStep plays that queue one feat at a
 * time, and DrawFeatBanner draws whatever state it has reached. All of them share the one table
 * behind Feats() and the one banner behind TheFeatBanner(). Feats completed silently get their
 * flag directly, so FeatStep passes them over.
 */
#include "player/feats.h"

#include <algorithm>
#include <initializer_list>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/item.h"
#include "content/item_ids.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/io/files.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "frontend/game_mode.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "inventory/storage.h"
#include "mods/mod_events.h"
#include "platform/achievements.h"
#include "player/gear_queries.h"
#include "player/objPlayer.h"
#include "player/skill_look.h"
#include "player/skills.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "save/save_files.h"
#include "ui/draw_state.h"
#include "world/current_lands.h"

namespace {

// The hoard feats count the game's own items, not those that mods add after them.
constexpr int kLastCountedItem = 318;

// Relies on the gems having consecutive ids from Ruby to Amethyst; an item put between them would
// count as a gem.
bool IsGem(int item) { return item >= ToId(Item::Ruby) && item <= ToId(Item::Amethyst); }

bool InRange(int feat) { return feat >= 0 && feat < kFeatCount; }

// Marks a feat completed without the mod event or the banner, as the modes and the collectors do.
void CompleteSilently(int feat) {
  FeatTable& table = Feats();
  // This flag is what keeps FeatStep from announcing the feat. The index is not checked here, so
  // callers must pass one inside the table.
  table.unlocked[feat] = true;
  table.progress[feat] = 100;
}

// The emblem drawn on each feat's medal: the item that stands for the goal.
constexpr std::array<Item, kFeatCount> kEmblems = {
    Item::Coin,
    Item::Crystal,
    Item::GoldIngot,
    Item::Ruby,
    Item::Heart,
    Item::Kapala,
    Item::Halo,
    Item::FairyAura,
    Item::BottledFairy,
    Item::StarFragment,
    Item::KrakenEye,
    Item::IceRod,
    Item::FireRod,
    Item::Shield,
    Item::DemonHorn,
    Item::GreedyMixture,
    Item::Arrow,
    Item::SlimeSword,
    Item::Cookies,
    Item::Hide,
    Item::Beet,
    Item::Lantern,
    Item::BottledRainbow,
    Item::Droid,
    Item::Bomb,
    Item::Fossil,
    Item::HealingPotion,
    Item::GreatSkull,
    Item::Bed,
    Item::Leather,
    Item::Signpost,
    Item::SkullSword,
    Item::Jelly,
    Item::Poop,
    Item::Fish,
    Item::SmallBackpack,
    Item::BigBackpack,
    Item::BottledWater,
    Item::SeedWheat,
    Item::GoldenWallet,
    Item::CrystalWallet,
    Item::Brick,
    Item::GoldenEgg,
    Item::Key,
    Item::BasicShovel,
    Item::Cheese,
    Item::IronIngot,
    Item::SkeletonKey,
    Item::Landfill,
    Item::Glasses,
    Item::SkeletonMask,
    Item::Quiver,
    Item::MeatSkewer,
    Item::VampireWings,
    Item::Bone,
    Item::Bottle,
    Item::Lavender,
    Item::Flower,
    Item::SeedTree,
    Item::Amethyst,
    Item::WizardScroll,
    Item::GreenPigment,
    Item::BottledButterfly,
    Item::Electronics,
    Item::BottledDeathMoth,
    Item::Egg,
    Item::BottledTorchbug,
    Item::Mandragora,
    Item::StoneWall,
    Item::Pizza,
    Item::BottledMilk,
    Item::Soup,
    Item::Sushi,
    Item::BottledBeetle,
    Item::IceCream,
    Item::Sphynx,
    Item::SageScroll,
    Item::Throne,
    Item::Anchor,
    Item::Hammer,
    Item::GoldenAmulet,
    Item::SunkenAnkh,
    Item::FrozenSquid,
    Item::LegendaryGem,
    Item::VoidStone,
    Item::VoidSteel,
    Item::VoidRose,
    Item::CosmicSteel,
    Item::Torch,
    Item::FrozenRelic,
    Item::MeteorRod,
    Item::Seaweed,
    Item::SeedBerry,
    Item::Pumpkin,
    Item::AnimalFeed,
    Item::Railroad,
    Item::StormRod,
    Item::MerchantMedallion,
    Item::LunarMedallion,
    Item::BlizzardRod,
    Item::Thread,
    Item::Plastic,
    Item::NuclearFuelCell,
};

int CountCompleted() {
  // Counts the silently completed feats along with the announced ones.
  const FeatTable& table = Feats();
  return static_cast<int>(std::count(table.unlocked.begin(), table.unlocked.end(), true));
}

// The progress formulas of the world controller, each while its feat is open.
void FormulaFeats(const FeatFacts& f) {
  FeatTable& table = Feats();
  // Lands and coins give up to 50 each: 10 lands fill one half and 5000 coins the other, so 4
  // lands and 2000 coins make 20 + 20 = 40.
  FeatSet(0, std::clamp(5.0 * f.lands, 0.0, 50.0) + std::clamp(0.01 * f.coins, 0.0, 50.0));
  FeatSet(28, f.playTime / (10800.0 * 60) * 100);
  if (f.inGameRoom) {
    // The short modes hand out what they make out of reach, silently.
    auto grant = [&](const auto& list) {
      // The first feat of the list stands for all of it: once that one is unlocked the loop is
      // skipped. Feats 97 and 98 are marked on every pass, before the FeatSet calls below, which
      // then leave them alone.
      if (!table.unlocked[list.front()]) {
        for (const int feat : list) CompleteSilently(feat);
      }
      CompleteSilently(97);
      CompleteSilently(98);
    };
    if (f.singleIsland) grant(kSingleIslandStartFeats);
    if (f.speedRun) grant(kSpeedRunStartFeats);
  }
  FeatSet(30, 20.0 * f.lands);
  FeatSet(4, f.hpMax / 10 * 100);
  // Feat 39 is full at 100,000 coins and feat 40 at 1,000,000. Progress follows the coins held
  // now, so spending lowers it while the feat is open.
  FeatSet(39, f.coins / 1000);
  FeatSet(40, f.coins / 10000);
  // Uses the count FeatStep stored on its previous pass: 51 completed feats give 50, and 102 are
  // needed.
  FeatSet(83, table.completedFeats / 102.0 * 100);
  FeatSet(97, f.coins >= 1e9 ? 100 : 100 * f.coins / 1e9);
  FeatSet(98, f.coins >= 1e12 ? 100 : 100 * f.coins / 1e12);
}

}  // namespace

FeatTable& Feats() {
  static FeatTable table;
  return table;
}

void ResetFeats() {
  // Overwrites the table in place, so references taken from Feats() stay valid. The banner goes
  // with it, or feats queued in the former game would still be shown.
  Feats() = FeatTable{};
  TheFeatBanner() = FeatBanner{};
}

bool FeatDone(int feat) { return InRange(feat) && Feats().unlocked[feat]; }

// Only records progress, which may fall as well as rise and may pass 100; the completion itself
// waits for the next FeatStep. A number outside the table is ignored.
void FeatSet(int feat, double progress) {
  if (InRange(feat) && !Feats().unlocked[feat]) Feats().progress[feat] = progress;
}

void FeatAdd(int feat, double step) {
  if (InRange(feat) && !Feats().unlocked[feat]) Feats().progress[feat] += step;
}

// Field 0 is the name and field 1 the description; any other field, or an unknown feat, gives no
// value.
std::optional<std::string> GetFeatData(int feat, int field) {
  if (!InRange(feat)) return std::nullopt;
  if (field == 0) return Localize("featName" + std::to_string(feat));
  if (field == 1) return Localize("featDesc" + std::to_string(feat));
  return std::nullopt;
}

int FeatToolCollector() {
  const objPlayer* player = LocalPlayer();
  if (!player) return 0;
  // A category beyond the end of the gear list counts as empty (-4).
  auto worn = [&](int category) {
    return category < static_cast<int>(player->gearCurrent.size()) ? player->gearCurrent[category] : -4;
  };
  // Gear without a known tier still counts 1, so the sum never starts from zero.
  auto tier = [&](int category) { return GetGearProgress(worn(category), category).value_or(1); };
  int sum = tier(0) + tier(1) + tier(2) + tier(3);
  for (const int category : {39, 40, 35}) sum += worn(category) >= 0 ? 1 : 0;
  const bool singleIsland = IsSingleIsland();
  // A single island leaves these four categories out, and the goal drops from 41 to 33 with them.
  // In the full game eight tiers of 1 and none of the three extras worn give 8 of 41, about 19.5
  // percent.
  if (!singleIsland) sum += tier(5) + tier(6) + tier(34) + tier(4);
  FeatSet(79, 100.0 * sum / (singleIsland ? 33 : 41));
  // Completes the feat here at once, ahead of FeatStep, so it gets no banner and no mod event. The
  // sum is returned either way.
  if (!FeatDone(79) && Feats().progress[79] >= 100) CompleteSilently(79);
  return sum;
}

int FeatAccessoryCollector() {
  const objPlayer* player = LocalPlayer();
  if (!player) return 0;
  int sum = 0;
  for (const int category : {10, 7, 11, 12, 9, 8}) {
    const int item =
        category < static_cast<int>(player->gearCurrent.size()) ? player->gearCurrent[category] : -4;
    // An accessory without a known tier counts 1, so six of them make 6 of 45, about 13 percent.
    sum += GetAccessoryProgress(item, category).value_or(1);
  }
  FeatSet(80, 100.0 * sum / 45);
  if (!FeatDone(80) && Feats().progress[80] >= 100) CompleteSilently(80);
  return sum;
}

namespace {

bool AnyOf(int item, std::initializer_list<Item> items) {
  return std::ranges::any_of(items, [&](Item candidate) { return ToId(candidate) == item; });
}

}  // namespace

bool GreatestRodsWorn() {
  const ItemCarrier* carrier = LocalCarrier();
  const auto worn = [&](Gear category, Item item) { return carrier->WornGear(ToId(category)) == ToId(item); };
  // The carrier is tested first because the lambda uses it unchecked.
  return carrier && worn(Gear::FireRod, Item::MeteorRod) && worn(Gear::NecroRod, Item::DeathRod) &&
         worn(Gear::ThunderRod, Item::StormRod) && worn(Gear::IceRod, Item::BlizzardRod);
}

void FeatsOnGain(int item) {
  using enum Item;
  if (AnyOf(item, {RoyalSteel, RoyalClothing})) FeatSet(2, 100);
  if (AnyOf(item, {VoidPickaxe, VoidSword, VoidBow, VoidWallet, VoidGloves, VoidBoots, VoidAmulet}))
    FeatSet(89, 100);
  if (AnyOf(item,
            {CosmicPickaxe, CosmicSword, CosmicBow, CosmicWallet, CosmicGloves, CosmicBoots, CosmicAmulet}))
    FeatSet(90, 100);
  // Holds only as long as the sigils keep consecutive ids from SigilSlime to SigilDestroyer.
  if (item >= ToId(SigilSlime) && item <= ToId(SigilDestroyer)) FeatSet(91, 100);
  // The count before this gain, so the poop just gained is not yet among it.
  if (item == ToId(Poop)) FeatSet(33, ItemCount(item));
  // The rod is worn only once its pop-up is shown, so this counts the four worn before it.
  if (AnyOf(item, {MeteorRod, StormRod, BlizzardRod, DeathRod}) && GreatestRodsWorn()) FeatSet(96, 100);
}

void FeatsOnUse(int item) {
  if (!HasSkill(Skill::Calciverous)) return;
  if (IsGem(item) || item == ToId(Item::LegendaryGem)) FeatSet(26, 100);
}

void FeatsAfterPickUp(int item) {
  if (IsGem(item)) {
    double held = 0;
    // Each kind of gem held adds 25, however many there are: three rubies and one amethyst make
    // 50, and four kinds make 100.
    for (int gem = ToId(Item::Ruby); gem <= ToId(Item::Amethyst); ++gem) held += ItemCount(gem) > 0 ? 25 : 0;
    FeatSet(3, held);
  }
  // The count itself is the percentage, so 100 jellies complete the feat.
  if (item == ToId(Item::Jelly)) FeatSet(32, ItemCount(item));
  if (item == ToId(Item::Poop)) FeatSet(33, ItemCount(item));
  // Spares the walk over all items and vaults once both hoard feats are done. It must stay below
  // the gem, jelly and poop feats, which would otherwise stop with it.
  if (FeatDone(35) && FeatDone(36)) return;
  const std::vector<StorageOwner*> vaults = Vaults();
  double total = 0;
  for (int id = 0; id <= kLastCountedItem; ++id) {
    const ItemRecord* record = GameItem(id);
    // Item types from Gear onwards are left out, which depends on the order of the ItemType
    // values.
    if (record && record->type < ItemType::Gear) total += ItemCount(id, vaults);
  }
  // A total of 500 gives 50 for feat 35 and 10 for feat 36.
  FeatSet(35, total / 1000 * 100);
  FeatSet(36, total / 5000 * 100);
}

FeatBanner& TheFeatBanner() {
  static FeatBanner banner;
  return banner;
}

// Gathers the inputs of FeatStep in one place. Without a player the coins and hpMax keep their
// defaults, and FeatStep does nothing with such facts.
FeatFacts CurrentFeatFacts() {
  FeatFacts facts;
  const objPlayer* player = LocalPlayer();
  facts.playerExists = player != nullptr;
  facts.inGameRoom = CurrentRoomName() == "rmGame";
  facts.lands = GetLandsOwned();
  if (player) {
    facts.coins = player->coins;
    facts.hpMax = player->hpMax;
  }
  facts.playTime = TheGame().playTime;
  facts.singleIsland = IsSingleIsland();
  facts.speedRun = IsSpeedRun();
  return facts;
}

void FeatStep(const FeatFacts& facts) {
  if (!facts.playerExists) return;
  // Comes before the search below, so a feat whose formula reaches 100 now is completed in this
  // same pass.
  FormulaFeats(facts);
  FeatTable& table = Feats();
  // A feat completed in this pass is counted from the next one on.
  const int completedBefore = CountCompleted();
  for (int feat = 0; feat < kFeatCount; ++feat) {
    if (table.unlocked[feat] || table.progress[feat] < 100) continue;
    // Fired before the flag is set, so at this moment the feat still counts as open.
    ModEventFire("OnFeatComplete", {{"feat", static_cast<double>(feat)}});
    UnlockAchievement(feat);
    TheFeatBanner().queue.push_back(feat);
    table.unlocked[feat] = true;
  }
  // If ten feats were done and one more completes in this pass, 10 is stored now and 11 on the
  // next pass.
  table.completedFeats = completedBefore;
  GameConfig& config = TheGameConfig();
  // The configuration keeps the highest total reached, so a new game with fewer feats does not
  // lower it.
  config.totalFeatsAchieved = std::max<double>(config.totalFeatsAchieved, table.completedFeats);
}

void FeatBannerStep(bool held) {
  FeatBanner& b = TheFeatBanner();
  // Under a screen that stands where the banner shows, the banner fades and waits with the time it has
  // left; the next ones wait in the queue.
  if (held) {
    b.opacity = Approach(b.opacity, 0, 0.08);
    return;
  }
  // While time is left the banner fades in, grows and lets its white flash die down; once it is
  // used up, the lines below fade it out.
  if (b.framesLeft > 0) {
    b.framesLeft -= 1;
    b.opacity = Approach(b.opacity, 1, 0.08);
    b.ease = std::min(b.ease + 1, 100.0);
    b.flash = std::max(b.flash - 1, 0.0);
    b.scale = ElasticEaseOutShortcut(0, 1, b.ease, 60);
    return;
  }
  b.opacity = Approach(b.opacity, 0, 0.08);
  // The next feat waits until the old banner has gone entirely, so the text never changes while it
  // can be seen.
  if (b.opacity > 0) return;
  if (!b.queue.empty()) {
    b.feat = b.queue.front();
    b.queue.pop_front();
    // Shown for 300 frames, not counting those spent held. The flash starts at 60 because
    // DrawFeatBanner divides it by 60 for its opacity.
    b.framesLeft = 300;
    b.flash = 60;
    b.ease = 0;
    SoundPlay(sndFeatUnlocked, {.pitch = CosmeticRange(0.95, 1.05)});
    // A game carried over from the old single-file save keeps the new feat at once: the quick save
    // writes it into the slot. Not while the room is about to change: a load on its way has already
    // reset what the save would write.
    if (!TheWorld().RoomChangePending() && FileExists(OldSaveFilePath(TheGame().saveFile))) SaveGameOptions();
  } else {
    // -4 is outside the table, so DrawFeatBanner and DrawFeatIcon draw nothing for it.
    b.feat = -4;
    b.ease = 0;
  }
}

void DrawFeatIcon(int feat, bool completed, double x, double y, double scale, double alpha) {
  if (!InRange(feat)) return;
  DrawSpriteExt(completed ? sprFeats : sprFeatsLocked, 0, x, y, scale, scale, 0, colors::kWhite, alpha);
  const ContentRegistry* content = GameContent();
  const ItemRecord* record = content ? ItemGet(*content, static_cast<int>(kEmblems[feat])) : nullptr;
  // Without content, or for an emblem item it lacks, the bare medal is left standing.
  if (!record) return;
  // An open feat shows only the shape of its emblem.
  const Color tint = completed ? colors::kWhite : Color{0x39, 0x36, 0x4a};
  DrawSpriteExt(record->sprite, 0, x, y, scale, scale, 0, tint, alpha);
}

void DrawFeatBanner() {
  const FeatBanner& b = TheFeatBanner();
  if (b.opacity <= 0 || !InRange(b.feat)) return;
  const double a = b.opacity;
  const double s = b.scale;
  const double x = GuiWidth() / 2.0;
  const double y = kFeatBannerBottom - 50;
  SetColor(colors::kBlack);
  SetAlpha(a / 2);
  // The dark band across the screen grows with both scale and opacity, so it opens and closes
  // together with the box.
  DrawRectangle(0, y - 50 * s * a, GuiWidth(), y + 50 * s * a);
  SetAlpha(1);
  // At full scale the box spans x - 190 to x + 185 and y - 60 to y + 50, around the point 50 above
  // kFeatBannerBottom.
  DrawSpriteNineSlice(sprTextBox, 2, x - 190 * s, y - 60 * s, 375 * s, 110 * s, colors::kWhite, a);
  DrawFeatIcon(b.feat, true, x - 150, y, 2 * s, a);
  SetFont(GetMainFont());
  SetHAlign(HAlign::Left);
  SetVAlign(VAlign::Middle);
  DrawSkillText(x - 110, y - 23.5, GetFeatData(b.feat, 0).value_or(""), 1.5 * s, Color{0, 255, 0}, a);
  // A description longer than the box has room for goes onto a second line under the name.
  const std::string description = GetFeatData(b.feat, 1).value_or("");
  constexpr double kRoom = 285;
  // Measured in the font set above, so SetFont has to come first. Text begins at x - 110, and 285
  // of room ends it at x + 175, 10 short of the box's right edge.
  if (TextWidth(description) > kRoom) {
    SetVAlign(VAlign::Top);
    DrawSkillText(x - 110, y - 8 * s, description, s, colors::kWhite, a, kRoom);
  } else {
    DrawSkillText(x - 110, y + 5, description, s, colors::kWhite, a);
  }
  if (b.flash > 0) {
    SetColor(colors::kWhite);
    // Falls from full white at 60 to half at 30. Drawn last, so that the flash covers the text and
    // the medal too.
    SetAlpha(b.flash / 60);
    DrawRectangle(x - 185 * s, y - 60 * s, x + 185 * s, y + 50 * s);
  }
  DrawReset();
}

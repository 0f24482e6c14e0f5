#include "inventory/item_pop_up.h"

#include <algorithm>

#include "assets/art/structures.h"
#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "core/easing.h"
#include "core/localization.h"
#include "engine/audio/audio.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/text_outline.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/artifact_followers.h"
#include "inventory/gain_item.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "inventory/reward_queue.h"
#include "inventory/toolbar.h"
#include "menus/land_offer.h"
#include "menus/objPlayerMenu.h"
#include "objects/creatures/parEntity.h"
#include "objects/game_object.h"
#include "objects/player_find.h"
#include "player/cosmetic_look.h"
#include "player/feats.h"
#include "quests/dungeons/dungeon_entrances.h"
#include "save/game_config.h"
#include "save/load/game_save.h"
#include "ui/draw_state.h"
#include "world/world_control.h"

TILLWICK_KIND(objItemGet, {});

namespace {

constexpr double kMostHearts = 18;
constexpr double kMostEnergy = 216;
constexpr double kVesselEnergy = 24;

bool IsSeal(int item) { return item >= ToId(Item::SealOne) && item <= ToId(Item::SealNine); }

// The settings file's switch for players in a hurry: a reward takes effect without being shown.
bool HurryUp() { return TheGameConfig().switches.hurryUp != 0; }

// The reward that follows a seal: an orb while there is room for it, else whichever body upgrade
// still raises something.
int SealFollowUp() {
  parEntity* player = PlayerFind(0);
  auto holdings = LocalHoldings();
  if (HasEmptySlot(ToId(Item::SpiritOrb))) return ToId(Item::SpiritOrb);
  if (player && player->hpMax < kMostHearts) return ToId(Item::Heart);
  if (holdings && holdings->energyMax < kMostEnergy) return ToId(Item::StaminaVessel);
  return kNoItem;
}

// The feats a reward moves: each seal its own feat and a ninth of the seals' feat, each artifact a
// fifteenth of the artifacts' feat, and the first nuclear gear its feat.
constexpr int kFirstSealFeat = 5;
constexpr int kLastSealFeat = 75;
constexpr int kSealsFeat = 81;
constexpr double kSealStep = 11.12;
constexpr int kArtifactsFeat = 82;
constexpr double kArtifactStep = 6.67;
constexpr int kNuclearGearFeat = 100;

bool IsArtifact(int item) {
  return (item >= ToId(Item::Glasses) && item <= ToId(Item::Halo)) ||
         (item >= ToId(Item::FishNet) && item <= ToId(Item::LunarMedallion));
}

void RewardFeats(int item, const ItemRecord* record) {
  if (record && record->type == ItemType::Gear && record->subType == ItemSubType::Nuclear)
    FeatSet(kNuclearGearFeat, 100);
  if (IsSeal(item)) {
    FeatSet(item == ToId(Item::SealNine) ? kLastSealFeat : kFirstSealFeat + item - ToId(Item::SealOne), 100);
    FeatAdd(kSealsFeat, kSealStep);
  } else if (IsArtifact(item)) {
    FeatAdd(kArtifactsFeat, kArtifactStep);
  }
}

void ApplyGearCategory(int category, parEntity& player, const Holdings& holdings, int item) {
  switch (static_cast<Gear>(category)) {
    case Gear::Backpack:
      holdings.inventorySize = std::clamp(holdings.inventorySize + 4, 0, kInventorySlots);
      break;
    case Gear::Gloves: player.atkSpd -= 2.7; break;
    case Gear::Boots:
      player.accel += 0.015;
      player.fric += 0.015;
      player.maxSpd +=
          item == ToId(Item::SlimeBoots) || item == ToId(Item::GoldenBoots) ? player.maxSpd / 4 : 0.1;
      break;
    default: break;
  }
}

}  // namespace

std::string ApplyReward(int item) {
  const ItemRecord* record = GameItem(item);
  ItemCarrier* carrier = LocalCarrier();
  parEntity* player = PlayerFind(0);
  if (carrier && player) {
    const Holdings holdings = carrier->Carried();
    if (record && record->type == ItemType::Gear && record->gearCategory) {
      carrier->Wear(*record->gearCategory, item);
    }
    if (item == ToId(Item::Heart)) {
      if (player->hpMax < kMostHearts) player->hpMax += 1;
      player->hp = player->hpMax;
    } else if (item == ToId(Item::StaminaVessel)) {
      if (holdings.energyMax < kMostEnergy) holdings.energyMax += kVesselEnergy;
      holdings.energy = holdings.energyMax;
    } else if (item == ToId(Item::SpiritOrb)) {
      GainItem(item, 1);
    }
    ToolbarRefresh();
    // The net hauls in at once what every fish trap holds.
    if (item == ToId(Item::FishNet)) {
      if (const KindId traps = FindKind("objFishTrap")) {
        TheWorld().ForEachInstanceOf(traps, [](Instance& trap) { trap.OnUserEvent(GameObject::kUse); });
      }
    }
    SummonArtifactFollower(item);
    UnlockCosmeticOfGear(item);
    if (record && record->gearCategory) ApplyGearCategory(*record->gearCategory, *player, holdings, item);
    RewardFeats(item, record);
  }
  if (!record) return {};
  std::string caption = record->name;
  if (record->damage > 1) {
    std::string description = record->description;
    description.erase(0, description.find_first_not_of('\n'));
    caption += Format("\n\n{} {}\n{}", record->damage, Localize("uiAttackDamage"), description);
  } else {
    caption += "\n\n" + record->description;
  }
  return caption;
}

void SettleRewardQueue() {
  const auto settle = [](int item, bool given) {
    if (!given) {
      ApplyReward(item);
      FeatToolCollector();
      FeatAccessoryCollector();
    }
    if (!IsSeal(item)) return;
    if (const int followUp = SealFollowUp(); followUp != kNoItem) ApplyReward(followUp);
  };
  // A pop-up on screen may have given its reward already; a seal's follow-up is still to come. It then
  // closes with nothing left to give and leaves no dungeon: the game is being left anyway.
  TheWorld().ForEach<objItemGet>([&](objItemGet& shown) {
    if (shown.item != kNoItem) settle(shown.item, shown.applied);
    shown.item = kNoItem;
    shown.applied = true;
    shown.exitDungeon = false;
    return true;
  });
  std::vector<RewardRecord>& queue = RewardQueue();
  while (!queue.empty()) {
    const RewardRecord record = queue.back();
    queue.pop_back();
    if (record.kind == RewardKind::SpiritOrb) {
      GainItem(ToId(Item::SpiritOrb), 1);
    } else {
      settle(record.item, false);
    }
  }
}

void HandleQueue() {
  const std::string_view room = CurrentRoomName();
  if (room == "rmSkillGrid" || room == "rmFeats") return;
  // A reward waits while a menu, the bag, a crafting screen, a sign's prompt, the trivia show, a room
  // change or another reward is up: the pop-up would close a menu whose screens it cannot reach.
  for (const char* blocker :
       {"parMenu", "objVelkinTriviaControl", "objItemGet", "uiInventory", "uiCrafting", "uiSignpostPrompt",
        "objTransition", "objSpiritOrbAllocation", "objChooseBoon", "objNewBuff"}) {
    if (const KindId kind = FindKind(blocker); kind && TheWorld().Any(kind)) return;
  }
  if (const WorldControl* control = TheWorldControl(); control && control->cutscene) return;
  std::vector<RewardRecord>& queue = RewardQueue();
  if (queue.empty()) return;
  const RewardRecord record = queue.back();
  if (record.kind == RewardKind::SpiritOrb) {
    ItemCarrier* carrier = LocalCarrier();
    // The screen belongs to the player; without one the orb waits.
    if (!carrier) return;
    queue.pop_back();
    SoundPlay(sndSpiritOrbUse, {.pitch = CosmeticRange(0.9, 1.1)});
    carrier->OpenSpiritOrbScreen();
    return;
  }
  queue.pop_back();
  const Camera& camera = TheWorld().GetCamera();
  Create<objItemGet>(camera.x, camera.y)->item = record.item;
}

void objItemGet::OnCreate() {
  targetX = GuiWidth() / 2.0;
  targetY = GuiHeight() / 2.0;
  xstart = x;
  ystart = y;
  if (WorldControl* control = TheWorldControl(); control && !HurryUp()) control->cutscene = true;
  // The pop-up takes the whole screen: the player menu and the land markers make way.
  if (objPlayerMenu* menu = ThePlayerMenu()) menu->kill = true;
  KillLandMarkers();
  SoundPlay(sndChestJingle);
}

void objItemGet::OnBeginStep() {
  if (applied || item == kNoItem) return;
  applied = true;
  const ItemRecord* record = GameItem(item);
  text = ApplyReward(item);
  // A new piece of gear may complete a collection.
  FeatToolCollector();
  FeatAccessoryCollector();
  // What the reward gave is kept at once (on the island; elsewhere the save is refused), so that a
  // pop-up cut short has been saved already.
  SaveGame();
  // A reward that cannot be shown, or that is not to be, has done its work; the pop-up steps aside.
  if (!record || !record->sprite || HurryUp()) {
    TheWorld().Destroy(*this);
    return;
  }
  SetSprite(record->sprite);
}

void objItemGet::OnStep() {
  anim += 1;
  glowAngle += 1;
  if (!hit) {
    popScale = ElasticEaseOutShortcut(0, maxScale, anim, kFlyFrames);
    popAngle = ElasticEaseOutShortcut(720, 0, anim, kFlyFrames);
    x = EaseBetweenValues(xstart, targetX, anim, 90, Ease::ExpoOut, true);
    y = EaseBetweenValues(ystart, targetY, anim, 90, Ease::ExpoOut, true);
    if (anim >= kFlyFrames) {
      hit = true;
      flash = 10;
      anim = 0;
      if (WorldControl* control = TheWorldControl()) {
        control->hitZoom = 0.1;
        control->overlayColor = 0xFFFFFF;
        control->overlayAlpha = 0.9;
      }
    }
  } else {
    if (anim == 1) {
      SoundPlay(sndItemGet);
      SoundPlay(sndItemGet2);
    }
    popScale = ElasticEaseOutShortcut(3, 9, std::min(anim, 60.0), 60);
    popAngle = 0;
    if (!kill) {
      if (killDelay > 0) {
        --killDelay;
      } else if (InteractPress() || InputCheckPressed(LogicalInput::Menu)) {
        kill = true;
      }
    }
  }
  if (kill) {
    alpha -= 0.08;
    textAlpha = std::max(0.0, textAlpha - 0.1);
    if (alpha <= 0) TheWorld().Destroy(*this);
  } else {
    alpha = std::min(1.0, alpha + 0.08);
    if (hit && anim >= 90) textAlpha = std::min(1.0, textAlpha + 0.1);
  }
}

void objItemGet::OnGui() {
  if (!Sprite()) return;
  SetColor(colors::kBlack);
  SetAlpha(alpha / 2);
  DrawRectangle(0, 0, GuiWidth(), GuiHeight());
  SetColor(colors::kWhite);
  SetAlpha(1);
  // Arrived, the item stands in a turning burst of rays over a soft glow.
  if (hit) {
    DrawSpriteExt(sprSkillGlow, 0, x - 4, y - 34, popScale / 2, popScale / 2, glowAngle, colors::kWhite,
                  alpha / 1.25);
    DrawSpriteExt(sprGlow, 0, x, y, popScale / 2, popScale / 2, 0, colors::kWhite, alpha / 2);
  }
  DrawSpriteExt(Sprite(), 0, x, y - 16 - 32 * textAlpha, popScale, popScale, popAngle, colors::kWhite, alpha);
  SetHAlign(HAlign::Center);
  if (IsFontWestern()) {
    SetAlpha(textAlpha);
    DrawTextTransformed(x + 5, y + 72 + 72 * textAlpha, text, popScale / 6, popScale / 6, 0);
  } else {
    DrawTextOutline(x, y + 72 + 72 * textAlpha, text, colors::kWhite, textAlpha, popScale / 6, popScale / 6,
                    0);
  }
  if (flash > 0) {
    flash -= 1;
    SetFlatColor(colors::kWhite);
    DrawSpriteExt(Sprite(), 0, x, y - 16 - 32 * textAlpha, popScale, popScale, popAngle, colors::kWhite,
                  flash / 10);
    SetFlatColor(std::nullopt);
  }
  SetAlpha(1);
  SetHAlign(HAlign::Left);
}

void objItemGet::OnDestroy() {
  if (WorldControl* control = TheWorldControl()) control->cutscene = false;
  const int followUp = IsSeal(item) ? SealFollowUp() : kNoItem;
  if (followUp != kNoItem) {
    Ref<objItemGet> next = Create<objItemGet>(x, y, depth - 1);
    next->item = followUp;
    next->exitDungeon = exitDungeon;
    return;
  }
  if (exitDungeon) LeaveDungeon();
}

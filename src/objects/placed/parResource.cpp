#include "objects/placed/parResource.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "assets/art/effects.h"
#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/sound_throttle.h"
#include "engine/base/format.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "inventory/droids.h"
#include "inventory/gain_item.h"
#include "inventory/game_room.h"
#include "inventory/holdings.h"
#include "inventory/inventory.h"
#include "inventory/item_pop_up.h"
#include "inventory/storage.h"
#include "menus/info_panel.h"
#include "objects/creatures/parEntity.h"
#include "objects/player_find.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "ui/effects/objDust.h"
#include "ui/effects/objSmallWhiteCircle.h"
#include "ui/effects/shine.h"
#include "world/instance_registry.h"
#include "world/notices.h"
#include "world/terrain.h"

TILLWICK_KIND(parResource, {.parent = "parZOZavObject", .collidesWith = {"parResource"}});

namespace {

// What the toast shows after a pick-up: the count held, vaults included; droids follow and are counted.
double PickedUpCount(int item) {
  if (item == ToId(Item::Droid)) return static_cast<double>(FollowingDroids().size());
  return ItemCount(item);
}

constexpr double kReach = 8;
constexpr double kMergeRadius = 32;
// Items worth this much or more never fade away.
constexpr double kLastingValue = 35;
constexpr int kSparkleMotes = 12;
// The glow is a little wider than the item and faint, strongest while the item swells after a drop.
constexpr double kGlowScale = 0.75;
constexpr double kGlowAlpha = 0.2;
constexpr double kShineAlpha = 0.6;

const ItemRecord* RecordOf(Item item) { return GameItem(ToId(item)); }

bool IsGearItem(Item item) {
  const ItemRecord* record = RecordOf(item);
  return record && record->type == ItemType::Gear;
}

// Whether the mouse lies within `reach` of (x, y) on both axes; never without the devices.
bool PointerWithin(double x, double y, double reach) {
  if (!ThePlayerWorld().devices) return false;
  const Vec2 pointer = PointerInRoom();
  return std::abs(pointer.x - x) <= reach && std::abs(pointer.y - y) <= reach;
}

// A reward on the screen, or the choice a spirit orb opened.
bool RewardShowing() {
  static const KindId orbChoice = FindKind("objSpiritOrbAllocation");
  return TheWorld().Any(KindOf<objItemGet>()) || (orbChoice && TheWorld().Any(orbChoice));
}

// A room change is under way; nothing is picked up until it is over.
bool RoomChanging() {
  static const KindId wipe = FindKind("objTransition");
  return wipe && TheWorld().Any(wipe);
}

Instance* AsInstance(StorageOwner* owner) { return dynamic_cast<Instance*>(owner); }

}  // namespace

std::vector<int>& ResourceCache() {
  static std::vector<int> cache;
  return cache;
}

void parResource::OnCreate() {
  parZOZavObject::OnCreate();
  TrueInstanceInit(*this);
  startX = x;
  startY = y;
  targetX = x;
  targetY = y;
  yy = y;
}

void parResource::OnBeginStep() {
  parZOZavObject::OnBeginStep();
  if (ToId(item) == -4 || Sprite()) return;
  const ItemRecord* record = RecordOf(item);
  if (!record) return;
  type = static_cast<int>(record->type);
  value = record->value;
  if (ItemCarrier* carrier = LocalCarrier(); carrier && carrier->HasBuff(buffs::kHoarder)) autoCollect = true;
  // A ground sprite of its own is drawn with its shine baked in; otherwise the shine is laid on here.
  const std::string& name = GetSprite(record->sprite).name;
  SpriteId ground = name.empty() ? SpriteId{} : FindSprite(name + "Drop");
  if (!ground && !name.empty()) ground = FindSprite(name + "ItemDrop");
  if (!ground) {
    ground = record->sprite;
    preBakedEffects = false;
  }
  SetSprite(ground);
}

void parResource::OnStep() {
  parZOZavObject::OnStep();
  if (ToId(item) == -4) {
    TheWorld().Destroy(*this);
    return;
  }
  if (kill) {
    alpha -= 0.08;
    if (alpha <= 0) {
      TheWorld().Destroy(*this);
      return;
    }
    if (Instance* to = target.Get(); to && DistanceToInstance(*this, *to) > 8) {
      const Box box = to->BoundingBox();
      // The whole pixel at the middle of the box.
      const int centreX = (box.left + box.right) / 2;
      const int centreY = (box.top + box.bottom) / 2;
      x += (centreX - x) / 10;
      y += (centreY - y) / 10;
    }
    return;
  }
  if (fade <= 0) {
    kill = true;
    return;
  }
  if (!IsGearItem(item) && item != Item::Coin && value < kLastingValue && !RewardShowing()) --fade;

  collect = Landed();
  if (MergePending() || !Landed()) {
    timer = std::min(timer + 1, length);
    const double progress = timer / length;
    x = startX + (targetX - startX) * progress;
    y = startY + (targetY - startY) * progress;
    yy = y;
    z = Arc(0, 24, 0, progress, 0.8);
    shadowAlpha = 0.5 + (0.25 - 0.5) * (z / 32);
    shadowScale = 0.7 + (0.4 - 0.7) * (z / 32);
  } else {
    t = std::fmod(t + 0.05, 360.0);
    y = yy + std::sin(t);
    if (autoCollect && PickUp()) return;
    double reach = kReach;
    if (GameOptions().inputMethod != InputMethod::KeyboardMouse) reach += 4;
    // An item lying out over the water is reached from the shore.
    if (const Terrain* terrain = ThePlayerWorld().terrain;
        terrain && InGameRoom() && terrain->NoFloorTile(x, y))
      reach += 4;
    const parEntity* player = PlayerFind(0);
    if ((player && DistanceToInstance(*this, *player) <= reach) ||
        (GameOptions().inputMethod == InputMethod::KeyboardMouse && PointerWithin(x, y, kReach)))
      PickUp();
  }
  // A click or a tap on the item picks it up wherever the player stands.
  if (const Input* devices = ThePlayerWorld().devices;
      !kill && devices && devices->MousePressed(mouse::kLeft)) {
    const Box box = BoundingBox();
    const Vec2 pointer = PointerInRoom();
    if (pointer.x >= box.left && pointer.x <= box.right && pointer.y >= box.top && pointer.y <= box.bottom)
      PickUp();
  }
  depth = -y;
}

void parResource::OnEndStep() {
  parZOZavObject::OnEndStep();
  scale = std::clamp(0.8 + 0.05 * stack, 0.8, 1.2);
  shineAnim += 0.35;
  if (shineAnim >= 32) shineAnim = 0;
  scaleAnim += 1;
  xscale = ElasticEaseOutShortcut(1.5 * scale, scale, std::min(scaleAnim, 90.0), 90);
  yscale = ElasticEaseOutShortcut(0.5 * scale, scale, std::min(scaleAnim, 90.0), 90);
}

void parResource::OnCollision(Instance& other) {
  auto* neighbour = dynamic_cast<parResource*>(&other);
  if (!neighbour || MergePending() || neighbour->MergePending()) return;
  // Items lying on top of each other drift apart slowly, so that each can be seen and clicked.
  const double dx = x - neighbour->x;
  const double dy = y - neighbour->y;
  const double distance = std::hypot(dx, dy);
  const double angle = distance > 0 ? std::atan2(dy, dx) : Radians(RandomRange(0, 360));
  x += 0.1 * std::cos(angle);
  yy += 0.1 * std::sin(angle);
  y += 0.1 * std::sin(angle);
}

void parResource::OnAlarm(int index) {
  if (index == kMergeAlarm && !kill) Merge();
}

void parResource::Merge() {
  TheWorld().ForEach<parResource>([&](parResource& other) {
    if (kill) return false;
    if (&other == this || other.item != item) return true;
    // A killed neighbour has been picked up or absorbed already; taking its stack would count it twice.
    if (other.kill) return true;
    if (std::ranges::find(ResourceCache(), other.Id()) != ResourceCache().end()) return true;
    if (DistanceToInstance(*this, other) > kMergeRadius) return true;
    other.target = Ref<Instance>(this);
    other.kill = true;
    stack += other.stack;
    scaleAnim = 0;
    ResourceCache().push_back(other.Id());
    return true;
  });
}

void parResource::OnUserEvent(int number) {
  if (number == 0) {
    PickUp();
  } else if (number == 1) {
    IntoVault();
  }
}

bool parResource::PickUp() {
  // The player is busy looking at a reward, or the room is changing; the next touch after that picks
  // this up.
  if ((MergePending() && !Landed()) || kill || RewardShowing() || RoomChanging()) return false;
  const int id = ToId(item);
  const bool island = InGameRoom();
  // What a vault already stores, or keeps a slot for, always goes back there first.
  if (island) {
    for (StorageOwner* vault : Vaults()) {
      const bool keeps = std::ranges::any_of(
          vault->Used(), [&](const StorageSlot& slot) { return slot.item == id || slot.lock == id; });
      if (keeps) {
        target = Ref<Instance>(AsInstance(vault));
        IntoVault();
        return true;
      }
    }
  }
  if (HasEmptySlot(id) || item == Item::Coin || item == Item::Droid || IsGearItem(item)) {
    kill = true;
    target = Ref<Instance>(PlayerFind(0));
    PickUpFlash();
    GainItem(id, stack);
    if (item != Item::Coin && !IsGearItem(item)) {
      ToastPickUp(id, PickedUpCount(id));
      InfoPanelAddRecord(id, stack);
      FeatsAfterPickUp(id);
    }
    return true;
  }
  if (island) {
    for (StorageOwner* vault : Vaults()) {
      if (HasEmptySlot(id, *vault)) {
        target = Ref<Instance>(AsInstance(vault));
        IntoVault();
        return true;
      }
    }
  }
  // Nowhere to go: on the island it stays, stops trying every frame, and the player says the bag is full.
  if (!island) return false;
  autoCollect = false;
  const PlayerWorld& world = ThePlayerWorld();
  auto* player = dynamic_cast<objPlayer*>(PlayerFind(0));
  if (player && !(world.inCutscene && world.inCutscene())) player->Remark("dialoguePlayer6");
  return false;
}

void parResource::IntoVault() {
  auto* vault = dynamic_cast<StorageOwner*>(target.Get());
  if (!vault || kill) return;
  kill = true;
  PickUpFlash();
  GainItem(ToId(item), stack, *vault);
  if (item != Item::Coin) {
    ToastPickUp(ToId(item), PickedUpCount(ToId(item)));
    if (!IsGearItem(item)) InfoPanelAddRecord(ToId(item), stack);
    FeatsAfterPickUp(ToId(item));
  }
  PlaySoundBalanced(sndItemPickup);
}

// A pop of white and a sparkle where the item was taken.
void parResource::PickUpFlash() const {
  SingleCircleSpawn(x, y - z, depth - 1);
  Ref<objDust> sparkle = DustSpawn(x, y - z, depth, kSparkleMotes);
  if (!sparkle) return;
  sparkle->SetSprite(sprParticle);
  for (DustRecord& mote : sparkle->ar) {
    mote.speed = RandomRange(0.66, 0.9);
    mote.targetScale = RandomRange(0.35, 0.65);
    mote.fade = 0.033;
  }
}

void parResource::OnDraw() {
  const SpriteId sprite = Sprite();
  if (!sprite) return;
  // A soft glow round the item, which swells and settles with it.
  DrawSpriteExt(sprGlow, 0, x, y - z, kGlowScale, kGlowScale, 0, colors::kWhite, kGlowAlpha * xscale);
  if (!kill) {
    SetColor(colors::kBlack);
    SetAlpha(shadowAlpha * alpha);
    const double halfWidth = 5 * shadowScale * 1.35 * scale;
    const double shadowY = yy + 5 * scale;
    DrawEllipse(x - halfWidth, shadowY - halfWidth / 2.5, x + halfWidth, shadowY + halfWidth / 2.5);
    SetAlpha(1);
    SetColor(colors::kWhite);
  }
  DrawSpriteExt(sprite, imageIndex, x, y - z, xscale, yscale, 0, blend, alpha);
  // An item without a ground picture of its own gets the glint swept over it here.
  if (!preBakedEffects)
    DrawSpriteShine(sprite, imageIndex, x, y - z, xscale, yscale, shineAnim, kShineAlpha * alpha);
  if (stack > 1) {
    SetAlpha(alpha);
    DrawTextTransformed(x + 8, y + 8 - z, Format("x{}", stack), xscale / 3.5, yscale / 3.5, 0);
    SetAlpha(1);
  }
  if (kill) {
    SetAlpha(alpha);
    DrawCircle(x, y - z, alpha * 8, true);
    SetAlpha(1);
  }
}

void parResource::OnCleanUp() {
  std::erase(ResourceCache(), Id());
  TrueInstanceCleanup(*this);
}

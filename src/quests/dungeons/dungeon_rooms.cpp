/*
 * Fills the dungeons' insides: fog over unseen chambers, covers over doorways, walls that can
 * fall, and lanterns. Fog regions double as the map of chambers, since DungeonRegionAt tells which
 * one holds a point, for the doors and keys as well as for the boss-room test and the lanterns'
 * drawing. Secret walls and their fog depend on an order of alarms: a wall checks
 * TheGame().secretRooms after 1 step and removes itself if its id is gone, and the fog looks for
 * its wall after 15. Breaking a listed wall takes its id off the list and moves the feats on.
 */
#include "quests/dungeons/dungeon_rooms.h"

#include <algorithm>
#include <cmath>

#include "assets/art/dungeons.h"
#include "assets/art/structures.h"
#include "assets/music.h"
#include "assets/sound/effects.h"
#include "combat/gear_held.h"
#include "content/item_ids.h"
#include "core/easing.h"
#include "core/game_state.h"
#include "core/localization.h"
#include "core/sound_throttle.h"
#include "enemies/objDungeonIntro.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/progress_queries.h"
#include "ui/effects/objCircle.h"
#include "ui/effects/objDissolveKill.h"
#include "ui/effects/objSmoke.h"
#include "world/music_fader.h"
#include "world/world_control.h"

TILLWICK_KIND(objDungeonRoom, {.sprite = sprDungeonRoom, .collidesWith = {"objPlayer"}});
TILLWICK_KIND(objDungeonDoorway, {.sprite = sprDungeonDoorway});
TILLWICK_KIND(objDungeonWall,
              {.parent = "parSolid", .sprite = sprDungeonWall, .visible = false, .solid = true});
TILLWICK_KIND(objBreakableWall, {.parent = "parObject", .sprite = sprDungeonCrackedWall, .solid = true});
TILLWICK_KIND(objVinedWall, {.parent = "parObject", .sprite = sprVinedWall, .solid = true});
TILLWICK_KIND(objDungeonLantern, {.parent = "parObject", .sprite = sprDungeonLantern, .solid = true});

namespace {

constexpr int kSecretsFeat = 49;
constexpr int kAllSecretsFeat = 50;
constexpr int kLanternFeat = 88;
// Three finds at 34 come to 102, past 100.
constexpr double kSecretFeatStep = 34;

bool InRoomNamed(std::string_view room) { return CurrentRoomName() == room; }

// A sprite that a room's own art supplies, by name; nothing when that art is not there.
SpriteId RoomSprite(std::string_view name) { return FindSprite(name); }

void Shake(double amount) {
  if (WorldControl* control = TheWorldControl()) control->shake = Choose({-amount, amount});
}

// The celebration of a secret found or a wall burnt away: vibration, shake, zoom punch, a burst, the
// chime and the wall's white ghost.
void WallFalls(const GameObject& wall) {
  PadRumble(1, 1);
  if (WorldControl* control = TheWorldControl()) {
    control->shake = Choose({-1.0, 1.0});
    control->hitZoom = -0.15;
  }
  CircleSpawnPreset(wall);
  SoundPlay(sndSecretFound);
  DissolveKill(wall);
}

void HitFeedback(parObject& self) {
  PlaySoundBalanced(Choose({sndHitRock1, sndHitRock2}));
  Shake(0.2);
  self.animTime = 0;
  self.flash = 8;
}

}  // namespace

// --- Fog regions ------------------------------------------------------------------------------------

objDungeonRoom* DungeonRegionAt(double x, double y) {
  // Null outside the regions, which callers must expect; the cast passes null through.
  return dynamic_cast<objDungeonRoom*>(InstancePosition(x, y, KindOf<objDungeonRoom>()));
}

bool PlayerInBossRoom() {
  const objPlayer* player = LocalPlayer();
  const objDungeonRoom* region = player ? DungeonRegionAt(player->x, player->y) : nullptr;
  return region && region->bossRoom;
}

Color DungeonFogColor() {
  if (InRoomNamed("rmCrystalCave")) return Color{34, 32, 52};
  if (InRoomNamed("rmFireTemple") || InRoomNamed("rmSkullMaze") || InRoomNamed("rmWizardTowerInterior"))
    return colors::kBlack;
  return Color{56, 41, 43};
}

void objDungeonRoom::OnCreate() {
  opaque = true;
  alpha = 1;
  blend = DungeonFogColor();
  // One step nearer than the world controller, so the fog lies over every world object.
  if (const WorldControl* control = TheWorldControl()) depth = control->depth - 1;
  // Must stay later than the 1 step of objBreakableWall's alarm, or a wall about to remove itself
  // would still be found and the fog would stay.
  SetAlarm(0, 15);
}

void objDungeonRoom::OnAlarm(int index) {
  if (index != 0 || secretRoom == 0) return;
  // A wall broken on an earlier visit (or missing from the layout) leaves its chamber clear.
  const Instance* wall = TheWorld().Find(secretRoom);
  if (!wall || !wall->Exists()) opaque = false;
}

void objDungeonRoom::OnStep() { alpha = Approach(alpha, opaque ? 1 : 0, 0.08); }

void objDungeonRoom::OnCollision(Instance& other) {
  // Nothing in this class turns the fog back on after creation, so the local player's first touch
  // clears it for good and starts the boss music once. Anyone else's touch is ignored.
  if (!opaque || &other != LocalPlayer()) return;
  opaque = false;
  if (!bossRoom) return;
  PlayMusic(musicBossfight);
  const std::string_view room = CurrentRoomName();
  const char* banner = room == "rmAncientTomb"   ? "bossName0"
                       : room == "rmCrystalCave" ? "bossName1"
                       : room == "rmFireTemple"  ? "bossName2"
                                                 : nullptr;
  if (banner) ShowNameBanner(Localize(banner));
}

void objDungeonRoom::OnDraw() {
  if (alpha <= 0) return;
  DrawSpriteExt(Sprite(), 0, x, y, Instance::xscale, Instance::yscale, 0, blend, alpha);
}

// --- Doorway covers ---------------------------------------------------------------------------------

void objDungeonDoorway::OnCreate() {
  if (InRoomNamed("rmCrystalCave")) {
    blend = Color{34, 32, 52};
  } else if (InRoomNamed("rmFireTemple")) {
    blend = colors::kBlack;
  } else {
    blend = Color{13, 7, 17};
  }
  // Things with a depth of -y lie under the cover unless they stand 999 or more further down: at y
  // 200 the cover has -1199, an object at y 300 has -300.
  depth = -y - 999;
}

void objDungeonDoorway::OnDraw() {
  depth = -y - 999;
  DrawSpriteExt(Sprite(), 0, x, y, Instance::xscale, Instance::yscale, 0, blend, alpha);
}

// --- Plain walls ------------------------------------------------------------------------------------

void objDungeonWall::OnCreate() {
  parSolid::OnCreate();
  visible = false;
}

// --- Secret walls -----------------------------------------------------------------------------------

void objBreakableWall::OnCreate() {
  parObject::OnCreate();
  imageSpeed = 0;
  facing = 1;
  canAttack = false;
  const std::string_view room = CurrentRoomName();
  const char* name = room == "rmAncientTomb"                                     ? "sprAncientTombCrackedWall"
                     : room == "rmSkullMaze"                                     ? "sprSkullMazeCrackedWall"
                     : room == "rmCrystalCave"                                   ? "sprCrystalCaveCrackedWall"
                     : room == "rmFireTemple" || room == "rmWizardTowerInterior" ? "sprFireTempleCrackedWall"
                                                                                 : nullptr;
  if (name) {
    if (const SpriteId sprite = RoomSprite(name)) SetSprite(sprite);
  }
  SetAlarm(0, 1);
}

void objBreakableWall::OnAlarm(int index) {
  if (index != 0) return;
  // The list holds the walls not yet found, by instance id, so a wall's id must be the same on
  // each visit.
  const std::vector<int>& left = TheGame().secretRooms;
  if (std::find(left.begin(), left.end(), Id()) != left.end()) return;
  // Found on an earlier visit: it was never here.
  foundSecret = false;
  DestroyInstance(*this);
}

void objBreakableWall::OnStep() {
  parObject::OnStep();
  depth = -y;
}

void objBreakableWall::OnHit() { HitFeedback(*this); }

void objBreakableWall::OnDestroy() {
  // Cleared by the alarm for a wall found before, so its removal brings no celebration and no
  // feat.
  if (!foundSecret) return;
  WallFalls(*this);
  std::vector<int>& left = TheGame().secretRooms;
  const auto found = std::find(left.begin(), left.end(), Id());
  if (found == left.end()) return;
  left.erase(found);
  if (!FeatDone(kSecretsFeat)) FeatAdd(kSecretsFeat, kSecretFeatStep);
  // The wall is erased first, so the size is what is left: 13 left give 100.1 - 92.95 = 7.15, and
  // none left give 100.1.
  if (!FeatDone(kAllSecretsFeat)) FeatSet(kAllSecretsFeat, 100.1 - 7.15 * static_cast<double>(left.size()));
}

void BreakSecretWall(Instance& wall) {
  if (wall.Is<objBreakableWall>() && wall.Exists()) DestroyInstance(wall);
}

// --- Vine walls -------------------------------------------------------------------------------------

void objVinedWall::OnCreate() {
  parObject::OnCreate();
  imageSpeed = 0;
  facing = 1;
  toBurn = 120;
  canAttack = false;
}

void objVinedWall::OnStep() {
  // Taken before the common step, which may lower `burn`, so a step that began in flames still
  // counts.
  const double burning = burn;
  // The common step draws the flames and the smoke of anything that burns.
  parObject::OnStep();
  if (!Exists()) return;
  if (burning <= 0) return;
  // Counts burning steps in total and is not reset when the fire dies: 50 steps now leave 70 for
  // the next fire.
  toBurn -= 1;
  if (toBurn <= 0) DestroyInstance(*this);
}

void objVinedWall::OnHit() { HitFeedback(*this); }

// A tick shortens the fire by 20 rather than hurting the wall; `toBurn` decides when it falls.
void objVinedWall::OnBurnTick() { burn -= 20; }

void objVinedWall::OnDestroy() { WallFalls(*this); }

// --- Lanterns ---------------------------------------------------------------------------------------

void objDungeonLantern::OnCreate() {
  parObject::OnCreate();
  antiCull = true;
  lit = true;
  lightRadius = 0.5;
  canAttack = false;
  const std::string_view room = CurrentRoomName();
  glowColor = colors::kWhite;
  const char* sprite = nullptr;
  // The tomb keeps the kind's own sprite and changes just the glow; a room not named here keeps
  // both that sprite and a white glow.
  if (room == "rmAncientTomb") {
    glowColor = Color{0, 255, 255};
  } else if (room == "rmSkullMaze") {
    sprite = "sprSkullBrazier";
    glowColor = Color{255, 160, 64};
  } else if (room == "rmCrystalCave") {
    sprite = "sprCrystalCaveBrazier";
    glowColor = Color{255, 128, 170};
  } else if (room == "rmFireTemple") {
    sprite = "sprFireTempleLantern";
    glowColor = Color{255, 160, 64};
  }
  if (sprite) {
    if (const SpriteId found = RoomSprite(sprite)) SetSprite(found);
  }
  // In the crystal cave picture 0 belongs to the lit loop as well, so it is not skipped there.
  coldFirstFrame_ = room != "rmCrystalCave";
}

void objDungeonLantern::OnEndStep() {
  // Follows `lit` each step, so a lantern offers itself for use exactly while it is out.
  usable = !lit;
  if (!lit) {
    imageIndex = 0;
    imageSpeed = 0;
    return;
  }
  imageSpeed = 1;
  // The lanterns' first picture is the cold one: a lit flame loops over the others.
  if (coldFirstFrame_ && ImageNumber() > 1 && imageIndex < 1) imageIndex = 1;
  // The yellow set in OnHit is counted here, past the unlit return, so it runs while the lantern
  // is lit. White is written once, as the count reaches 0.
  if (burnYellow_ > 0) {
    burnYellow_ -= 1;
    blend = Color{255, 255, 0};
    if (burnYellow_ <= 0) blend = colors::kWhite;
  }
}

// A loop that comes round starts again past the cold picture, so the flame never shows it.
void objDungeonLantern::OnAnimationEnd() {
  if (lit && coldFirstFrame_) imageIndex = 1;
}

void LightLantern(objDungeonLantern& lantern) {
  // Lanterns already lit drop out here, so the feat is worked out when one is newly lit.
  if (lantern.lit) return;
  lantern.lit = true;
  if (CurrentRoomName() != "rmSkullMaze" || FeatDone(kLanternFeat)) return;
  int all = 0;
  int burning = 0;
  TheWorld().ForEach<objDungeonLantern>([&](objDungeonLantern& other) {
    ++all;
    if (other.lit) ++burning;
  });
  // The share includes the lantern just lit: 3 of 8 set the feat to 37.5.
  if (all > 0) FeatSet(kLanternFeat, 100.0 * burning / all);
}

void LightLanternsNear(double x, double y, double reach) {
  TheWorld().ForEach<objDungeonLantern>([&](objDungeonLantern& lantern) {
    if (!lantern.lit && DistanceToPoint(lantern, x, y) <= reach) LightLantern(lantern);
  });
}

void objDungeonLantern::OnUse() {
  if (lit) return;
  if (objPlayer* player = LocalPlayer()) {
    player->h = 0;
    player->v = 0;
  }
  LightLantern(*this);
  SoundPlay(sndLightTorch, {.pitch = CosmeticRange(0.9, 1.1)});
}

void objDungeonLantern::OnHit() {
  HitFeedback(*this);
  const objPlayer* player = LocalPlayer();
  const int held = player ? player->HeldItem() : -4;
  if (held == ToId(Item::Obliterator)) {
    // Nothing after this may touch the destroyed lantern, hence the return.
    DestroyInstance(*this);
    return;
  }
  const int pickaxe = WornGear(Gear::Pickaxe);
  // The worn pickaxe must be the one in hand, and the comparison makes the order of the item ids
  // matter: a pickaxe numbered below DemonPickaxe lights nothing.
  if (pickaxe != -4 && held == pickaxe && pickaxe >= ToId(Item::DemonPickaxe)) {
    burnYellow_ = 300;
    burn = 300;
    for (int turn = 0; turn < 360; turn += 45) {
      if (Ref<objSmoke> smoke = Create<objSmoke>(x, y - 8, depth - 1)) {
        smoke->SetSpeed(1);
        smoke->SetDirection(turn);
        smoke->fade = 0.05;
        smoke->maxScale = 0.2;
      }
    }
    LightLantern(*this);
  }
  CircleSpawnPreset(*this);
}

void objDungeonLantern::OnDraw() {
  const objDungeonRoom* region = DungeonRegionAt(x, y);
  // Under closed fog neither the lantern nor its glow is drawn. `opaque` drops as the player
  // enters, so both appear while the fog is still fading.
  if (region && region->opaque) return;
  parObject::OnDraw();
  // The glow lands up to a pixel off on both axes at each draw, which makes it flicker.
  DrawSpriteExt(sprGlow, 0, x + RandomRange(-1, 1), y - 12 + floatY + RandomRange(-1, 1), 0.25, 0.25, 0,
                glowColor, 0.3);
}

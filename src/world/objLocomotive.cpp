#include "world/objLocomotive.h"

#include <cmath>

#include "assets/art/structures.h"
#include "assets/sound/effects.h"
#include "content/item_ids.h"
#include "content/skill_ids.h"
#include "core/game_options.h"
#include "core/sound_throttle.h"
#include "engine/graphics/draw.h"
#include "engine/runtime/random.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "input/touch_routing.h"
#include "inventory/drop_item.h"
#include "mods/mod_objects.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "objects/solid_grid.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "ui/effects/objSmoke.h"
#include "world/game_world.h"
#include "world/land_grid.h"
#include "world/rails.h"

TILLWICK_KIND(objLocomotive, {.parent = "parSpecialObject", .sprite = sprLocomotive});

namespace {

constexpr double kStartHitPoints = 10;
constexpr int kInputRepeat = 15;
constexpr int kSmokeEvery = 28;
constexpr double kMovingGain = 0.65;
// 400 milliseconds.
constexpr int kMovingFadeFrames = 24;
constexpr int kLandingDistances = 102;
constexpr double kSmokeDepth = 9;
// A route holds the caller's position and at most 100 cells.
constexpr int kMostRoutePoints = 101;

// Where the smoke leaves the chimney, by the heading frame.
constexpr Vec2 kChimney[4] = {{-13, -13}, {0, -1}, {10, -14}, {0, -20}};

bool MenuShown() {
  const KindId menu = FindKind("parMenu");
  return menu && TheWorld().Any(menu);
}

int CellOf(double pixel) { return static_cast<int>(std::floor(pixel / kCellSize)); }

// A landing cell is free in the solid grid and dry; cells off the grid count as taken.
bool FreeLanding(double x, double y) {
  const SolidGrid& grid = WorldSolidGrid();
  const int column = CellOf(x);
  const int row = CellOf(y);
  if (!grid.Contains(column, row) || grid.Get(column, row) != kFreeCell) return false;
  return !TheGameWorld().terrain.WaterCollision(x, y);
}

// The way the route is followed: planned again between two cells, a route begins at the centre of the
// cell the locomotive stands on, which may lie behind it on the way it is going. The locomotive then
// goes on from where it is rather than back to that centre first.
Path Followed(const Path& route, double x, double y) {
  Path followed = route;
  if (route.PointCount() < 3) return followed;
  const PathPoint a = route.Point(1);
  const PathPoint b = route.Point(2);
  const bool between = (a.x == b.x && std::abs(x - a.x) < 0.5 && (y - a.y) * (b.y - y) > 0) ||
                       (a.y == b.y && std::abs(y - a.y) < 0.5 && (x - a.x) * (b.x - x) > 0);
  if (between) followed.DeletePoint(1);
  return followed;
}

}  // namespace

void objLocomotive::OnCreate() {
  parSpecialObject::OnCreate();
  usable = true;
  locoDirection = -1;
  locoDirectionPrev = -1;
  locoActive = false;
  locoTimer = 0;
  inputCooldown = 0;
  scale = xscale = yscale = kLocomotiveScale;
  hp = hpMax = kStartHitPoints * (HasSkill(Skill::Architecture) ? 2 : 1);
  xp = 0;
  crafted = true;
  antiCull = true;
  imageSpeed = 0;
  imageIndex = 1;
  holdsCell_ = true;
}

bool objLocomotive::Ridden() const {
  const objPlayer* player = LocalPlayer();
  return player && player->onMinecart.Get() == this;
}

void objLocomotive::OnStep() {
  const Ref<objLocomotive> self(*this);
  parSpecialObject::OnStep();
  if (!self.Get()) return;
  inputCooldown -= 1;
  objPlayer* player = LocalPlayer();
  if (!usable) {
    if (player) player->selectionData = {-4, objPlayer::kSelNothing};
    if (InputCheckPressed(LogicalInput::Interact)) {
      usable = true;
      if (player) player->onMinecart = Ref<Instance>();
      OnUserEvent(kLeave);
      Halt();
      if (player) player->visible = true;
    }
  }
  if (!player || !Ridden()) {
    usable = true;
    StopMovingSound();
    // A journey of the host's, shown here, ends where its route does.
    if (locoActive && !OnPath()) locoActive = false;
    return;
  }
  usable = false;
  player->visible = false;
  player->h = player->v = 0;
  if (GameOptions().inputMethod == InputMethod::Touch) Mobile().showInteract = true;
  if (inputCooldown <= 0 && !MenuShown()) {
    constexpr std::pair<LogicalInput, int> kWays[] = {{LogicalInput::Left, kRailLeft},
                                                      {LogicalInput::Right, kRailRight},
                                                      {LogicalInput::Up, kRailUp},
                                                      {LogicalInput::Down, kRailDown}};
    for (const auto& [input, way] : kWays) {
      if (!InputCheckDown(input)) continue;
      locoDirection = way;
      inputCooldown = kInputRepeat;
      break;
    }
  }
  if (locoDirection > -1) {
    Plan();
  } else if (locoActive && !OnPath()) {
    // The end of the route: the next step plans on from here the way last asked for.
    locoDirection = locoDirectionPrev;
    Halt();
  }
  if (locoActive) {
    if (locoTimer % kSmokeEvery == 0) Puff();
    locoTimer += 1;
  }
  if (InputCheckPressed(LogicalInput::A) && !SoundPlaying(sndLocomotiveHorn)) SoundPlay(sndLocomotiveHorn);
}

void objLocomotive::Plan() {
  BuildRailroadPath(locoPath, locoDirection, x, y);
  locoDirectionPrev = locoDirection;
  locoDirection = -1;
  if (!RailRouteOpen(locoPath)) {
    // No way on: the same direction is asked for again at the next step, until a route opens.
    locoDirection = locoDirectionPrev;
    Halt();
    return;
  }
  locoActive = true;
  StartPath(Followed(locoPath, x, y), kLocomotiveSpeed, PathEndAction::Stop, true);
  SolidGrid& grid = WorldSolidGrid();
  if (grid.Contains(CellOf(x), CellOf(y))) grid.Set(CellOf(x), CellOf(y), kFreeCell);
  holdsCell_ = false;
  StartMovingSound();
  Announce();
}

void objLocomotive::Halt() {
  const bool wasActive = locoActive;
  locoActive = false;
  locoPath.Clear();
  EndPath();
  StopMovingSound();
  if (wasActive) Announce();
}

void objLocomotive::StartMovingSound() {
  if (!moving_ || !VoicePlaying(*moving_))
    moving_ = SoundPlay(sndLocomotiveMoving, {.loop = true, .gain = 0});
  // The effects' own level carries the sound volume.
  if (moving_) VoiceSetGain(*moving_, kMovingGain, kMovingFadeFrames);
}

void objLocomotive::StopMovingSound() {
  if (moving_) VoiceStop(*moving_);
  moving_.reset();
}

void objLocomotive::Puff() {
  const int frame = std::clamp(static_cast<int>(imageIndex), 0, 3);
  const Vec2 offset = kChimney[frame];
  if (Ref<objSmoke> puff = Create<objSmoke>(x + offset.x, y + offset.y, depth - kSmokeDepth))
    puff->maxScale = scale / 4;
}

void objLocomotive::OnEndStep() {
  if (x != xprevious || y != yprevious) {
    const double direction = PointDirection(x, y, xprevious, yprevious);
    imageIndex = static_cast<int>(std::floor(direction / 90)) % 4;
  }
  scale = kLocomotiveScale;
}

void objLocomotive::OnDraw() {
  parSpecialObject::OnDraw();
  // Its driver looks out of the cab.
  if (Ridden()) {
    DrawSpriteExt(sprLocomotiveDriver, imageIndex, x, y + floatY, xscale * facing, yscale, angle, blend,
                  alpha);
  }
}

void objLocomotive::OnHit() {
  parSpecialObject::OnHit();
  PlaySoundBalanced(CosmeticRng().Int(1) == 0 ? sndHitRock1 : sndHitRock2);
}

void objLocomotive::OnUse() {
  objPlayer* player = LocalPlayer();
  if (!player) return;
  player->onMinecart = Ref<Instance>(*this);
  player->h = player->v = 0;
  SoundPlay(sndLocomotiveBoard, {.pitch = CosmeticRange(0.9, 1.1)});
  if (moving_) VoiceSetGain(*moving_, 0);
}

void objLocomotive::OnUserEvent(int number) {
  if (number == kLeave) {
    Leave();
    return;
  }
  parSpecialObject::OnUserEvent(number);
}

void objLocomotive::HoldCell() {
  SolidGrid& grid = WorldSolidGrid();
  const int column = CellOf(x);
  const int row = CellOf(y);
  if (!grid.Contains(column, row)) return;
  grid.Set(column, row, Id());
  // Its clean-up frees the cell it holds now, wherever it was made.
  solidX1 = column;
  solidY1 = row;
  solidX2 = column + 1;
  solidY2 = row + 1;
  holdsCell_ = true;
}

void objLocomotive::Leave() {
  HoldCell();
  Announce();
  Vec2 landing{x, y};
  if (!FreeLanding(landing.x, landing.y)) {
    for (int d = 1; d <= kLandingDistances; ++d) {
      const double reach = kCellSize * d;
      bool found = false;
      for (const Vec2 offset : {Vec2{0, reach}, Vec2{reach, 0}, Vec2{0, -reach}, Vec2{-reach, 0}}) {
        if (!FreeLanding(x + offset.x, y + offset.y)) continue;
        landing = {x + offset.x, y + offset.y};
        found = true;
        break;
      }
      if (found) break;
    }
  }
  if (objPlayer* player = LocalPlayer()) {
    player->x = landing.x;
    player->y = landing.y;
  }
  StopMovingSound();
}

void objLocomotive::Release(bool setDown) {
  StopMovingSound();
  objPlayer* player = LocalPlayer();
  if (!player || player->onMinecart.Get() != this) return;
  player->onMinecart = Ref<Instance>();
  player->visible = true;
  if (setDown) Leave();
}

void objLocomotive::OnDestroy() {
  // Not the shared destroy: no experience, no other drops; the building comes back as its item.
  RunModMethods(*this, ModMethodEvent::Destroy);
  // NOLINTNEXTLINE(bugprone-parent-virtual-call): not the shared destroy, as said above
  parZOZavObject::OnDestroy();
  Release(true);
  DropItem(*this, Item::Locomotive, 1);
  SoundPlay(sndRockDestroyed, {.pitch = CosmeticRange(0.9, 1.1)});
}

void objLocomotive::OnCleanUp() {
  // At the end of a room the driver simply stands where the locomotive stood.
  Release(false);
  parSpecialObject::OnCleanUp();
}

void objLocomotive::Announce() {
  objNetManager* manager = NetManager();
  if (!manager || !isHost()) return;
  NetMessage state;
  MessageWriter writer(state);
  write_to_buffer_of_synced_object(writer);
  manager->addSyncDungeonObject_DoFullSync(*this, state);
}

void objLocomotive::write_to_buffer_of_synced_object(MessageWriter& writer) const {
  writer(static_cast<float>(x.Get()));
  writer(static_cast<float>(y.Get()));
  writer(static_cast<std::uint8_t>(std::clamp(static_cast<int>(imageIndex), 0, 3)));
  writer(holdsCell_);
  const Path* route = locoActive ? CurrentPath() : nullptr;
  const int count = route ? std::min(route->PointCount(), kMostRoutePoints) : 0;
  writer(static_cast<std::uint8_t>(count));
  writer(static_cast<float>(route ? pathFollow.position : 0));
  for (int i = 0; i < count; ++i) {
    writer(static_cast<float>(route->Point(i).x));
    writer(static_cast<float>(route->Point(i).y));
  }
}

// The partner's copy goes where the host's goes. A state off the room, or a route that leaves it, is
// refused whole and changes nothing.
void objLocomotive::read_from_buffer_of_synced_object(MessageReader& reader, bool) {
  const auto inRoom = [](double px, double py) {
    return std::isfinite(px) && std::isfinite(py) && px >= 0 && py >= 0 && px < kRoomSize && py < kRoomSize;
  };
  const double atX = reader.Number<float>();
  const double atY = reader.Number<float>();
  const int frame = reader.Number<std::uint8_t>();
  bool holds = false;
  reader(holds);
  const int count = reader.Number<std::uint8_t>();
  const double along = reader.Number<float>();
  Path route;
  for (int i = 0; i < count && !reader.Failed(); ++i) {
    const double px = reader.Number<float>();
    const double py = reader.Number<float>();
    if (!inRoom(px, py)) reader.Fail();
    route.AddPoint(px, py);
  }
  if (reader.Failed() || !inRoom(atX, atY) || frame > 3 || count > kMostRoutePoints || !(along >= 0) ||
      along > 1) {
    reader.Fail();
    return;
  }
  // A partner driving this copy itself keeps to its own journey.
  if (Ridden()) return;
  SolidGrid& grid = WorldSolidGrid();
  if (grid.Contains(CellOf(x), CellOf(y)) && grid.Get(CellOf(x), CellOf(y)) == Id())
    grid.Set(CellOf(x), CellOf(y), kFreeCell);
  x = atX;
  y = atY;
  imageIndex = frame;
  holdsCell_ = false;
  if (holds) HoldCell();
  EndPath();
  locoActive = count > 0;
  if (!locoActive) return;
  // On the route as far along as the host's.
  StartPath(route, kLocomotiveSpeed, PathEndAction::Stop, true);
  pathFollow.position = along;
  x = atX;
  y = atY;
}

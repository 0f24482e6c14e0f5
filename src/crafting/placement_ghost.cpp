#include "crafting/placement_ghost.h"

#include <algorithm>
#include <cmath>

#include "assets/art/ui.h"
#include "assets/sound/effects.h"
#include "content/content_registry.h"
#include "content/structure.h"
#include "core/easing.h"
#include "core/game_options.h"
#include "core/localization.h"
#include "crafting/build_menu.h"
#include "crafting/player_cost.h"
#include "engine/audio/audio.h"
#include "engine/graphics/draw.h"
#include "engine/graphics/sprite.h"
#include "engine/input/gestures.h"
#include "engine/input/input.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/queries.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "input/logical_input.h"
#include "inventory/inventory.h"
#include "mods/mod_events.h"
#include "net/session/objNetManager.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "objects/parZOZavObject.h"
#include "objects/placed/footprint.h"
#include "objects/placed/parStructure.h"
#include "objects/rewards.h"
#include "player/feats.h"
#include "player/objPlayer.h"
#include "player/skills.h"
#include "resources/objRock.h"
#include "ui/cell_cursor.h"
#include "ui/draw_message.h"
#include "ui/screen_buttons.h"
#include "world/game_world.h"
#include "world/instance_registry.h"
#include "world/open_water.h"
#include "world/world_camera.h"
#include "world/world_control.h"

TILLWICK_KIND(objNewBuilding, {});

namespace {

constexpr double kCell = 16;
constexpr double kGhostAlpha = 0.5;
constexpr int kLockAfterBuild = 15;
constexpr int kLockAfterMove = 10;
constexpr double kAttackLockAfterBuild = 15;
constexpr double kInflationStep = 1.15;
constexpr int kBuilderFeat = 29;
constexpr double kBuilderFeatStep = 5;
constexpr int kArchitectFeat = 46;
constexpr double kArchitectFeatStep = 0.5;
constexpr int kVibrationSteps = 12;
const Color kBlockedGrey{128, 128, 128};
// What stands on the island sorts by its height (depth -y); the ghost is drawn over all of it, so that
// it shows grey over the building it may not stand on instead of hiding behind it.
constexpr double kGhostDepth = -100000;
const Color kAreaPurple{128, 0, 128};
// The tab window of the player menu sits in the middle of the top edge; the build button stands to its
// right.
constexpr double kMenuTabWindowWidth = 96;
constexpr double kButtonTop = 60;

struct AreaPreview {
  Structure structure;
  double radius;
  double logisticsFactor;
};
constexpr AreaPreview kAreaPreviews[] = {
    {Structure::MiningRod, 96, 2},
    {Structure::PowerPlant, 144, 2},
    {Structure::Ballista, 256, 1.5},
    {Structure::Lighthouse, 150, 1.5},
};

bool StandsOnWater(int structure) {
  return structure == ToId(Structure::OffshoreDrill) || structure == ToId(Structure::Bridge) ||
         structure == ToId(Structure::FishTrap) || structure == ToId(Structure::Lighthouse);
}

// Bridges and sprinklers are sold at one price however many stand.
bool PriceRises(int structure) {
  return structure != ToId(Structure::Bridge) && structure != ToId(Structure::Sprinkler);
}

bool WaterCell(double x, double y) {
  Terrain& terrain = TheGameWorld().terrain;
  if (!terrain.inGameRoom) return false;
  return terrain.ZoneFloorTilemapFetch(x, y).Get(Floor(x / kCell), Floor(y / kCell)) == 0;
}

bool PointerOnScreenButton() {
  const Input* devices = ThePlayerWorld().devices;
  if (!devices) return false;
  const Vec2 at = devices->MouseGui();
  bool on = false;
  TheWorld().ForEach<objExitButton>(
      [&](objExitButton& button) { on = on || button.TapAreaContains(at.x, at.y); });
  TheWorld().ForEach<objBuildButton>(
      [&](objBuildButton& button) { on = on || button.TapAreaContains(at.x, at.y); });
  return on;
}

bool TouchPlay() { return GameOptions().inputMethod == InputMethod::Touch; }

void PlayPitched(SoundId sound) { SoundPlay(sound, {.pitch = CosmeticRange(0.9, 1.1)}); }

}  // namespace

void objNewBuilding::OnCreate() {
  structure = -4;
  item = -4;
  from = 0;
  objectSize = 1;
  blueprint.clear();
  water = false;
  aoe = 0;
  aoeColor = colors::kWhite;
  kill = false;
  anim = 0;
  scale = 0;
  moveInputCd = 0;
  drawX = x;
  drawY = y;
  dragIndex = -1;
  alpha = 0;
  SetAlarm(kSetUpAlarm, 1);
  SetBuildLock(kLockAfterBuild);
  pickHeld_ = true;
  const double guiWidth = GuiWidth();
  buildButton_ = CreateBuildButton(
      *this, guiWidth / 2 + kMenuTabWindowWidth + 2 * GetSprite(sprBuild).width + 10, kButtonTop);
}

void objNewBuilding::OnAlarm(int index) {
  if (index == kSetUpAlarm) SetUp();
}

// What is placed is read again after every build: the sprite, the footprint, the price at its new
// scale and the reach preview, which a skill learnt meanwhile may have widened.
void objNewBuilding::SetUp() {
  const ContentRegistry* content = GameContent();
  const StructureRecord* record = content ? StructureGet(*content, structure) : nullptr;
  if (!record) return;
  SetSprite(FindSprite(record->sprite));
  objectSize = std::max(1, record->size);
  if (from != 1) blueprint = LocalStructureCost(*content, structure).recipe;
  water = StandsOnWater(structure);
  aoe = 0;
  for (const AreaPreview& preview : kAreaPreviews) {
    if (ToId(preview.structure) != structure) continue;
    aoe = preview.radius * (HasSkill(Skill::Logistics) ? preview.logisticsFactor : 1);
    aoeColor = kAreaPurple;
  }
}

void objNewBuilding::OnStep() {
  // 1. Fading and the pop.
  if (!CellCursorFade(kill, alpha, kGhostAlpha, anim, scale)) {
    DestroyInstance(*this);
    return;
  }
  if (kill) return;

  // 2. The on-screen buttons.
  if (objBuildButton* button = buildButton_.Get(); button && button->pressed) buildPending_ = true;
  exitPressed_ = ExitButtonPressed();

  // 3 to 5. Where the footprint is and whether the structure may stand there.
  const double cellX = x;
  const double cellY = y;
  MoveByInput();
  ClampToView();
  // A request still waiting out the lock was made for the cell the ghost has left.
  if (x != cellX || y != cellY) buildPending_ = false;
  blocked = BlockedAt(x, y);
  blend = blocked ? kBlockedGrey : colors::kWhite;

  // 6 to 8. A click on the exit button closes the ghost and never also builds beneath the button.
  if (!exitPressed_ && BuildRequested()) TryBuild();
  if (kill) return;

  // 9. Closing.
  if (InputCheckPressed(LogicalInput::Menu) || exitPressed_) Close();
}

void objNewBuilding::MoveByInput() {
  if (GameOptions().inputMethod == InputMethod::KeyboardMouse) {
    const Vec2 pointer = PointerInRoom();
    x = std::floor(pointer.x / kCell) * kCell;
    y = std::floor(pointer.y / kCell) * kCell;
    return;
  }
  const Input* devices = ThePlayerWorld().devices;
  // The buttons see a tap only at the next begin step, so a tap on them is told by where it lands.
  const bool onButton = exitPressed_ || buildPending_ || PointerOnScreenButton();
  if (TouchPlay() && devices && !onButton && devices->TouchPressed(0)) {
    const Vec2 pointer = PointerInRoom();
    const double cellX = std::floor(pointer.x / kCell) * kCell;
    const double cellY = std::floor(pointer.y / kCell) * kCell;
    if (cellX != x || cellY != y) SetBuildLock(kLockAfterMove);
    x = cellX;
    y = cellY;
  }
  const Vec2 step = CellCursorStep(moveInputCd);
  x += step.x;
  y += step.y;
}

// The whole footprint stays on screen.
void objNewBuilding::ClampToView() {
  const CameraRect& view = TheCameraRect();
  if (view.right <= view.left || view.bottom <= view.top) return;
  const double side = kCell * objectSize;
  x = std::clamp(static_cast<double>(x), view.left, std::max(view.left, view.right - side));
  y = std::clamp(static_cast<double>(y), view.top, std::max(view.top, view.bottom - side));
}

bool objNewBuilding::BlockedAt(double left, double top) const {
  const double side = kCell * objectSize;
  for (int i = 0; i < objectSize; ++i) {
    for (int j = 0; j < objectSize; ++j) {
      const double px = left + kCell * i;
      const double py = top + kCell * j;
      const bool bridge = BridgeStandsAt(px, py);
      // A bridge counts as land: land structures may stand on it, water structures not.
      if (water ? (!WaterCell(px, py) || bridge) : (WaterCell(px, py) && !bridge)) return true;
    }
  }
  const double right = left + side - 1;
  const double bottom = top + side - 1;
  const auto meets = [&](std::string_view kind) {
    const KindId id = FindKind(kind);
    return id && CollisionRectangle(left, top, right, bottom, id, false, this) != nullptr;
  };
  if (meets("parObject") || meets("parEnemy") || meets("parNPC")) return true;
  if (structure != ToId(Structure::Bridge) && meets("objPlayer")) return true;
  // A bridge or a fish trap on the main island's own floor would sit on land that a zone hides.
  if (structure == ToId(Structure::Bridge) || structure == ToId(Structure::FishTrap)) {
    const Terrain& terrain = TheGameWorld().terrain;
    if (terrain.inGameRoom && terrain.Floor(terrain.lands.GetBiome(left + 8, top + 8))
                                      .Get(Floor(left / kCell), Floor(top / kCell)) != 0) {
      return true;
    }
  }
  return false;
}

bool objNewBuilding::BuildRequested() {
  // A click on one of the round screen buttons is meant for the button, not for the cell beneath it.
  // A click quicker than a frame is never seen held, so a fresh press counts as well. The press that
  // picked the building from the menu is no order to build: it is let go until the button is up.
  const bool interact = InteractDown() || InteractPress();
  if (pickHeld_) pickHeld_ = InteractDown();
  if (!TouchPlay() && interact && !pickHeld_ && !PointerOnScreenButton()) buildPending_ = true;
  if (!buildPending_ || BuildLocked()) return false;
  const objPlayer* player = LocalPlayer();
  if (player && player->atkCd > 0) return false;
  buildPending_ = false;
  if (objBuildButton* button = buildButton_.Get()) button->pressed = false;
  return true;
}

bool GuestMayBuild() {
  if (isNotConnect() || !isClient() || TheSession().ClientCanBuilding) return true;
  DrawMessage(Localize("client_can_not_building"));
  return false;
}

void AnnounceGuestBuilding(Instance& made) {
  auto* networked = dynamic_cast<parZOZavObject*>(&made);
  if (!networked || !isClient()) return;
  if (objNetManager* manager = NetManager())
    manager->regiestNewCreateInstance(made.Kind(), networked->zozav_uuid, made.x, made.y);
}

void objNewBuilding::TryBuild() {
  if (!GuestMayBuild()) {
    Refuse();
    return;
  }
  // The price is checked at every attempt, not only when the menu opened the ghost: the bag may have
  // been emptied meanwhile.
  const ContentRegistry* content = GameContent();
  const StructureRecord* record = content ? StructureGet(*content, structure) : nullptr;
  const bool canPay = from == 1 ? ItemCount(item, false) > 0 : CanPayNextCopy();
  if (blocked || !record || !FindKind(record->object) || !canPay) {
    Refuse();
    return;
  }
  Build();
}

void objNewBuilding::Refuse() {
  SetBuildLock(kLockAfterBuild);
  PlayPitched(sndCancel);
  anim = 0;
}

void objNewBuilding::Build() {
  ContentRegistry& content = *GameContent();
  StructureRecord& record = *StructureEdit(content, structure);
  const double half = kCell * objectSize / 2;
  Instance* made = TheWorld().Create(FindKind(record.object), x + half, y + half, 0.0);
  // The world makes nothing of a kind it has no maker for: then nothing is built and nothing paid.
  if (!made) {
    Refuse();
    return;
  }
  auto* built = dynamic_cast<parStructure*>(made);
  anim = 0;
  objPlayer* player = LocalPlayer();
  if (player) player->atkCd = kAttackLockAfterBuild;
  if (PriceRises(structure)) record.scaling = std::max(record.scaling * kInflationStep, 1.0);
  SetBuildLock(kLockAfterBuild);
  PlayPitched(sndBuilt);
  // A spike trap built by the player rises for enemies too and comes back as its item.
  if (made->KindName() == "objSpikes") TheWorld().RunUserEvent(*made, 5);
  // A sign built through the ghost is the player's own, to be written once.
  if (made->KindName() == "objSignpost") FindField(*made, "placed").SetBool(true);
  if (built) {
    built->structure = structure;
    if (structure != ToId(Structure::SpikeTrap)) built->type = static_cast<int>(record.type);
  }
  ModEventFire("OnStructureBuild",
               {{"inst", static_cast<double>(made->Id())}, {"structure", static_cast<double>(structure)}});
  // The two building feats; a bridge is a path rather than a building.
  if (structure != ToId(Structure::Bridge)) {
    FeatAdd(kBuilderFeat, kBuilderFeatStep);
    FeatAdd(kArchitectFeat, kArchitectFeatStep);
  }
  FeatWaterproof();
  RecomputeStructureEfficiency();
  const double strength = objectSize / 1.5;
  if (WorldControl* control = TheWorldControl()) control->shake = (IRandom(2) == 0 ? -1 : 1) * strength;
  PadRumble(strength, strength, kVibrationSteps);
  Pay(built);
  // The player's first furnace: the gold that smelting opens up shows at once.
  if (structure == ToId(Structure::Furnace) && !isClient() && TrueInstanceNumber(made->Kind()) == 1)
    PlaceFirstFurnaceRock();
  AnnounceGuestBuilding(*made);
  if (player && HasSkill(Skill::Industry) && structure != ToId(Structure::Bridge)) {
    GainXp(*player, static_cast<double>(IRandomRange(5, 15 + player->level)), true);
  }
  if (from == 1) {
    RemoveItem(item, 1);
    if (ItemCount(item, false) <= 0) Close();
  }
  SetAlarm(kSetUpAlarm, 1);
  if (from != 1 && !CanPayNextCopy()) Close();
}

// What leaves the bag is written into the structure, so demolishing it gives back exactly that.
void objNewBuilding::Pay(parStructure* built) {
  for (const RecipeRow& row : blueprint) {
    if (row.item == kNoItem || row.count <= 0) continue;
    const int taken = std::min(row.count, ItemCount(row.item));
    RemoveItem(row.item, row.count);
    if (built && taken > 0) built->myMaterials.push_back({row.item, taken});
  }
}

bool objNewBuilding::CanPayNextCopy() const {
  const ContentRegistry* content = GameContent();
  if (!content) return false;
  for (const RecipeRow& row : LocalStructureCost(*content, structure).recipe) {
    if (row.item != kNoItem && row.count > ItemCount(row.item)) return false;
  }
  return true;
}

void objNewBuilding::Close() {
  if (kill) return;
  kill = true;
  ReleaseExitButtons(opener.Get());
  anim = 0;
  PlayPitched(sndCancel);
}

// The drawn footprint glides after a jump instead of snapping.
void objNewBuilding::OnEndStep() {
  const double distance = std::hypot(x - drawX, y - drawY);
  drawX = Approach(drawX, x, distance / 3);
  drawY = Approach(drawY, y, distance / 3);
}

void objNewBuilding::OnGesture(const Gesture& gesture) {
  if (!TouchPlay() || kill) return;
  const auto moveTo = [this](Vec2 gui) {
    const Camera& camera = TheWorld().GetCamera();
    const double roomX = camera.x + gui.x * camera.width / std::max(1.0, double(GuiWidth()));
    const double roomY = camera.y + gui.y * camera.height / std::max(1.0, double(GuiHeight()));
    const double cellX = std::floor(roomX / kCell) * kCell;
    const double cellY = std::floor(roomY / kCell) * kCell;
    if (cellX != x || cellY != y) SetBuildLock(kLockAfterMove);
    x = cellX;
    y = cellY;
  };
  switch (gesture.type) {
    case GestureType::DragStart: {
      if (dragIndex != -1) return;
      const Camera& camera = TheWorld().GetCamera();
      const double roomX = camera.x + gesture.start.x * camera.width / std::max(1.0, double(GuiWidth()));
      const double roomY = camera.y + gesture.start.y * camera.height / std::max(1.0, double(GuiHeight()));
      const double side = kCell * objectSize;
      if (roomX >= x && roomX < x + side && roomY >= y && roomY < y + side) dragIndex = gesture.point;
      break;
    }
    case GestureType::DragMove:
      if (gesture.point == dragIndex) moveTo(gesture.position);
      break;
    case GestureType::DragEnd:
      if (gesture.point == dragIndex) dragIndex = -1;
      break;
    default: break;
  }
}

void objNewBuilding::OnDraw() {
  if (!Sprite()) return;
  const double side = kCell * objectSize;
  SetColor(blend);
  SetAlpha(alpha / 2);
  DrawRectangle(drawX, drawY, drawX + side - 1, drawY + side - 1);
  SetColor(colors::kWhite);
  SetAlpha(1);
  const double centreX = drawX + side / 2;
  const double centreY = drawY + side / 2;
  const objPlayer* player = LocalPlayer();
  DrawSpriteExt(FootprintCursor(objectSize), player ? player->imageIndex : 0, centreX, centreY, 1, 1, 0,
                colors::kWhite, 1);
  DrawSpriteExt(Sprite(), 0, centreX, centreY, scale, scale, 0, blend, alpha);
  if (aoe > 0) {
    SetColor(aoeColor);
    SetAlpha(alpha / 4);
    DrawCircle(x + side / 2, y + side / 2, aoe);
    SetColor(colors::kWhite);
    SetAlpha(1);
  }
}

// Control goes back to whoever opened the ghost.
void objNewBuilding::OnDestroy() {
  if (from == 1) {
    const KindId playerMenu = FindKind("objPlayerMenu");
    if (playerMenu && !TheWorld().Any(playerMenu)) TheWorld().Create(playerMenu, x, y);
    return;
  }
  UIFireManagerEvent<uiBuild>("returnMenu");
}

Ref<objNewBuilding> OpenPlacementGhost(Instance& opener, int structure, std::optional<int> item) {
  double x = 0;
  double y = 0;
  if (const objPlayer* player = LocalPlayer()) {
    x = std::floor(player->x / kCell) * kCell;
    y = std::floor(player->y / kCell) * kCell;
  }
  Ref<objNewBuilding> ghost = Create<objNewBuilding>(x, y, std::min(opener.depth - 1, kGhostDepth));
  ghost->structure = structure;
  ghost->opener = Ref<Instance>(opener);
  if (item) {
    ghost->item = *item;
    ghost->from = 1;
  }
  return ghost;
}

bool PlacementGhostOpen() { return TheWorld().Any(KindOf<objNewBuilding>()); }

// What the session does in the world for the messages of play: the shared chest, creatures, chat,
// shots and the invitation to change room together.

#include "net/session/session_world.h"

#include <algorithm>
#include <cmath>

#include "combat/objFireball.h"
#include "combat/objIceBolt.h"
#include "combat/objSummonSkeleton.h"
#include "core/localization.h"
#include "engine/base/log.h"
#include "engine/runtime/random.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"
#include "menus/info_panel.h"
#include "net/session/objNetManager.h"
#include "net/session/record_tails.h"
#include "net/session/roles.h"
#include "net/session/room_change.h"
#include "net/session/session_globals.h"
#include "objects/creatures/parEntity.h"
#include "objects/creatures/parNPC.h"
#include "objects/game_object.h"
#include "objects/parZOZavObject.h"
#include "objects/player_find.h"
#include "player/objPlayer.h"
#include "world/instance_registry.h"
#include "world/time_control.h"

namespace {

// The fastest and the largest shot the rods give, with room to spare.
constexpr double kMaxShotSpeed = 16;
// Both limits are inclusive and nothing is clamped: a shot of speed 16 and scale 4 passes, one of
// speed 16.5 is dropped whole.
constexpr double kMaxShotScale = 4;

// Visibility is set on the member itself; other names go through the field lookup, and a name the
// instance lacks is passed over silently.
void SetField(Instance& instance, std::string_view name, double value) {
  if (name == "visible") {
    instance.visible = value != 0;
    return;
  }
  if (const FieldSlot field = FindField(instance, name)) field.SetNumber(value);
}

}  // namespace

void DestroyAllNamed(const char* name) {
  const KindId kind = FindKind(name);
  if (!kind) return;
  // Gathered first and destroyed after, so that no instance goes while the world is still being
  // walked.
  std::vector<Instance*> found;
  TheWorld().ForEachInstance([&](Instance& instance) {
    if (instance.IsKind(kind)) found.push_back(&instance);
  });
  for (Instance* instance : found) DestroyInstance(*instance);
}

// --- The shared chest, creatures, chat and shots ----------------------------------------------------

void PlaceSharedChest(double x, double y, std::int32_t owner) {
  const KindId chest = FindKind("objTrader2");
  if (!chest) return;
  // The owner is written after creation because the chest's OnCreate puts ownerNetId back to 0.
  if (Instance* made = TheWorld().Create(chest, x, y, 0)) SetField(*made, "ownerNetId", owner);
}

void EndSharedChest() {
  const KindId chest = FindKind("objTrader2");
  if (!chest) return;
  // The first in the registry, asleep or awake, that is not already going.
  const int count = TrueInstanceNumber(chest);
  for (int i = 0; i < count; ++i) {
    Instance* found = TrueInstanceFind(chest, i);
    if (!found || !found->Exists()) continue;
    // The chest is not destroyed here. On the host its next step counts 0 down to -1 and ends it;
    // while the shared contents are locked that step refills the timer instead, so a chest in use
    // stays.
    SetField(*found, "timer", 0);
    return;
  }
}

void ApplyNpcState(std::span<const std::uint8_t> body) {
  MessageReader reader(body);
  const std::uint32_t uuid = reader.Number<std::uint32_t>();
  const KindId npcKind = FindKind("parNPC");
  const KindId jester = FindKind("objVelkin");
  if (reader.Failed() || !npcKind) return;
  // The NPCs must be found before the rest of the body is read, because their kind decides how the
  // quest is encoded.
  std::vector<parZOZavObject*> npcs;
  const int count = TrueInstanceNumber(npcKind);
  for (int i = 0; i < count; ++i) {
    auto* npc = dynamic_cast<parZOZavObject*>(TrueInstanceFind(npcKind, i));
    if (npc && npc->zozav_uuid == uuid) npcs.push_back(npc);
  }
  if (npcs.empty()) return;
  // The first NPC found speaks for all of the id: for objVelkin the quest is one byte, for the
  // others a text. Reading the wrong form would shift every field after it.
  const bool byteQuest = jester && npcs.front()->Kind() == jester;
  double questNumber = 0;
  std::string questText;
  if (byteQuest) {
    questNumber = reader.Number<std::uint8_t>();
  } else {
    questText = reader.Text(256);
  }
  bool spoken = false;
  reader(spoken);
  const std::string state = reader.Text(256);
  Counted<std::uint32_t, 64> requirement;
  reader(requirement);
  // Everything is read and checked before the first NPC is touched, so a bad message leaves none
  // of them half updated. A demand of 0 or 2 entries passes; 1 or 3 rejects the whole message.
  if (!reader.Complete() || (!requirement.items.empty() && requirement.items.size() != 2)) return;
  std::vector<int> demand;
  for (const std::uint32_t entry : requirement.items) demand.push_back(static_cast<int>(entry));
  for (parZOZavObject* npc : npcs) {
    auto* person = dynamic_cast<parNPC*>(npc);
    if (!person) continue;
    // In the byte form the state and the demand are still read, to reach the end of the body, but
    // not applied.
    if (byteQuest) {
      person->ReceiveQuestNumber(static_cast<int>(questNumber));
      person->hasSpoken = spoken;
    } else {
      // The NPC expects the reward of the talk this reports, and no other.
      person->ReceiveState(questText, spoken, state, demand);
    }
  }
}

void CloseMenusForLeave() {
  for (const char* name : {"objPlayerMenu", "objConfigMenu"}) {
    const KindId kind = FindKind(name);
    if (!kind) continue;
    if (Instance* menu = TheWorld().Nth(kind, 0)) {
      SetField(*menu, "kill", 1);
      // Wrapped in a string_view to compare the characters; comparing the bare pointers would
      // compare addresses.
      if (std::string_view(name) == "objConfigMenu") SetField(*menu, "gameExit", 1);
    }
  }
  for (const char* name : {"objMobileSettings", "objMobileGameOptionBtnContrl"}) DestroyAllNamed(name);
}

void CreatePartnerProjectile(std::span<const std::uint8_t> body) {
  MessageReader reader(body);
  const KindId kind{reader.Number<std::uint16_t>()};
  // Declarators are initialised from left to right, so x is taken from the body before y. The
  // reads in this function must keep the order in which the fields lie in the message.
  const float x = reader.Number<float>(), y = reader.Number<float>();
  const double direction = reader.HalfNumber();
  const bool bolt = kind == KindOf<objIceBolt>();
  const bool fireball = kind == KindOf<objFireball>();
  // Both stay 0 for an arrow, whose message carries neither, and 0 passes the range check below.
  double speed = 0;
  double scale = 0;
  bool tiny = false;
  if (bolt || fireball) {
    speed = reader.HalfNumber();
    scale = reader.HalfNumber();
  }
  if (fireball) reader(tiny);
  const KindId arrow = FindKind("objArrow");
  if (reader.Failed() || !reader.Complete()) return;
  // The kind comes from the message as a bare number, so only these three may be created. A
  // missing objArrow kind must not let an unknown number through, hence the test of arrow itself.
  if (!bolt && !fireball && (!arrow || kind != arrow)) return;
  // Within what the rods ever give, so that no message sends a shot across the room at once.
  if (speed < 0 || speed > kMaxShotSpeed || scale < 0 || scale > kMaxShotScale) return;
  objPlayer* player = LocalPlayer();
  if (!player) return;
  // One deeper than the local player, so the shot is drawn behind them.
  const double at = player->depth + 1;
  // The partner's bolts and fireballs fly here as the local player's own: they strike what the partner
  // aimed at and never the player.
  if (bolt) {
    if (Ref<objIceBolt> made = Create<objIceBolt>(x, y, at)) {
      made->owner = Ref<Instance>(*player);
      made->boltDirection = direction;
      made->boltSpeed = speed;
      made->maxScale = scale;
    }
    return;
  }
  if (fireball) {
    if (Ref<objFireball> made = Create<objFireball>(x, y, at)) {
      made->owner = Ref<Instance>(*player);
      made->fireDirection = direction;
      made->maxSpd = speed;
      made->maxScale = scale;
      made->tiny = tiny;
    }
    return;
  }
  // An arrow gets a direction only; no owner is set on it.
  if (Instance* made = TheWorld().Create(kind, x, y, at)) made->SetDirection(direction);
}

void SummonPartnerSkeleton(double x, double y) {
  const parEntity* player = PlayerFind(0);
  if (!player) return;
  SummonSkeleton(x, y, player->depth + 1);
}

void ShowTeamChat(const std::string& line) { InfoPanelAddTeamDialog(line, 65280); }

void RemoveCaughtCreature(std::uint16_t object, std::uint32_t uuid) {
  // Only the host removes the creature; on any other machine the message has no effect.
  if (!isHost()) return;
  const KindId fairy = FindKind("objFairy");
  const KindId kind{object};
  // Only what a player catches, and only with leave to.
  if (!fairy || !IsKindOrChild(kind, fairy)) return;
  // Looked up by kind and id together. If nothing matches, because it is already gone for
  // instance, nothing happens.
  if (parZOZavObject* found = FindNetInstance(kind, uuid)) DestroyInstance(*found);
}

void ApplyDungeonObjectState(std::span<const std::uint8_t> body) {
  MessageReader reader(body);
  const std::uint32_t uuid = reader.Number<std::uint32_t>();
  const KindId special = FindKind("parSpecialObject");
  if (reader.Failed() || !special) return;
  const int count = TrueInstanceNumber(special);
  for (int i = 0; i < count; ++i) {
    auto* object = dynamic_cast<parZOZavObject*>(TrueInstanceFind(special, i));
    if (!object || object->zozav_uuid != uuid) continue;
    // The object reads its own state from where the id ended, so the layout is its own affair. The
    // search stops at the first match, since the reader has then moved on and could not serve a
    // second object.
    if (auto* synced = dynamic_cast<SyncedObjectState*>(object))
      synced->read_from_buffer_of_synced_object(reader, false);
    return;
  }
}

// --- Changing room together -----------------------------------------------------------------------

void enterDungeon(GameObject& entrance) {
  // With no partner to ask, the entrance's own event 1 runs at once. A list of one player counts
  // as alone; from two on, an invitation goes out and the event is not raised here.
  objNetManager* manager = NetManager();
  if (isNotConnect() || !manager || manager->playersConnectIDList.size() <= 1) {
    entrance.OnUserEvent(1);
    return;
  }
  manager->startDungeonInvite(entrance.Kind());
  // An invitation names only the entrance's kind, so for a tower the very instance is marked as
  // well, matched by address.
  if (const KindId tower = FindKind("objSpaceTower"); tower && entrance.Kind() == tower)
    MarkTower(tower, [&entrance](const Instance& chosen) { return &chosen == &entrance; });
}

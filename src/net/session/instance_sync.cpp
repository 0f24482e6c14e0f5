// Networked instances between the two machines of a session: the records that describe one instance on
// the wire, the creation, hit and destruction messages, and who gets the drops and experience of a
// shared kill. The host's world is the truth; the client mirrors it and reports its own hits.

#include <algorithm>
#include <cmath>
#include <string>

#include "combat/objBomb.h"
#include "content/content_registry.h"
#include "content/enemy.h"
#include "content/structure.h"
#include "engine/base/log.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"
#include "inventory/droids.h"
#include "inventory/storage.h"
#include "mods/objModEnemy.h"
#include "net/session/kill_credit.h"
#include "net/session/objNetManager.h"
#include "net/session/record_tails.h"
#include "net/session/roles.h"
#include "net/session/session_globals.h"
#include "objects/creatures/parEnemy.h"
#include "objects/creatures/parEntity.h"
#include "objects/creatures/parNPC.h"
#include "objects/parZOZavObject.h"
#include "objects/placed/parHerb.h"
#include "objects/placed/parObject.h"
#include "objects/placed/parStructure.h"
#include "objects/player_find.h"
#include "world/instance_registry.h"
#include "world/land_grid.h"
#include "world/world_control.h"

namespace {

// While a copy is made from a message, its creation is no news for the other machine.
int& CreatingFromMessage() {
  // A count and not a flag, so that guards may nest: the inner one ending leaves the outer one
  // still in force.
  static int depth = 0;
  return depth;
}

// Scope guard around a creation. instanceCreateSync returns early while the count is above 0, and
// the destructor lowers it again on every way out, including the early returns of the record
// reader.
struct FromMessage {
  FromMessage() { ++CreatingFromMessage(); }
  ~FromMessage() { --CreatingFromMessage(); }
};

KindId Named(const char* name) { return FindKind(name); }

// The names cover their child kinds too. A name that finds no kind is skipped, so it excludes
// nothing. Creation, destruction and hit messages ask this before sending, and MayCreate asks it
// before making anything.
bool IsExcludedFromSync(KindId kind) {
  for (const char* name : {"objPlayer", "objClientPlayer", "parResource", "objDroid"}) {
    if (const KindId excluded = Named(name); excluded && IsKindOrChild(kind, excluded)) return true;
  }
  return false;
}

// A number of the field `name` that not every kind has: 0 where it is missing.
double Optional(const Instance& instance, std::string_view name) {
  // The cast only satisfies FindField, which takes a mutable instance; the field is read here and
  // not written.
  const FieldSlot field = FindField(const_cast<Instance&>(instance), name);
  if (!field) return 0;
  return field.GetNumber().value_or(0);
}
void SetOptional(Instance& instance, std::string_view name, double value) {
  if (const FieldSlot field = FindField(instance, name)) field.SetNumber(value);
}

std::string ItemText(int item) { return std::to_string(item); }
// The whole text must be a number: "12" gives 12, while "12a" stops after two of three characters
// and gives -4, the value for no item. Text that is no number or overflows an int throws and ends
// as -4 too, as does anything from 100000 up.
int ItemFromText(const std::string& text) {
  int value = -4;
  try {
    std::size_t used = 0;
    value = std::stoi(text, &used);
    if (used != text.size()) return -4;
  } catch (...) {
    return -4;
  }
  return value >= -4 && value < 100000 ? value : -4;
}

// Structures travel by save id and not by number, because ReadObject looks the text up in its own
// machine's translations. Without content or a record the text is empty.
std::string StructureSaveId(int structure) {
  const ContentRegistry* content = GameContent();
  const StructureRecord* record = content ? StructureGet(*content, structure) : nullptr;
  return record ? record->saveId : std::string();
}

// The treasure chest record carries where the chest rests: a chest still rising from its spawn is
// carried by the point it rises from.
double ChestRecordY(const parObject& object) {
  static const KindId chest = Named("objTreasureChest");
  if (!chest || object.Kind() != chest) return object.y;
  const FieldSlot grounded = FindField(const_cast<parObject&>(object), "grounded");
  const bool resting = grounded && grounded.GetBool().value_or(true);
  // A chest still rising at y 100 is recorded at 148, while one at rest at 148 is recorded as it
  // stands.
  return resting ? object.y.Get() : object.y.Get() + 48;
}

enum class Record { Herb, Object, Entity, DigSpot, Plain };

// Picks the layout from the kind alone. Writer and reader both call it, so the kind number at the
// head of a record is enough to agree on what follows. The first matching test wins, so the order
// of the tests is part of the wire format.
Record RecordOf(KindId kind) {
  if (IsKindOrChild(kind, KindOf<parHerb>()) && kind != KindOf<parHerb>()) return Record::Herb;
  if (DescendsFrom(kind, KindOf<parHerb>())) return Record::Herb;
  if (DescendsFrom(kind, KindOf<parObject>())) return Record::Object;
  if (DescendsFrom(kind, KindOf<parEntity>())) return Record::Entity;
  if (const KindId dig = Named("objDigSpot"); dig && kind == dig) return Record::DigSpot;
  return Record::Plain;
}

// The order and width of these writes are the format. CreateInstanceFromRecord takes the sprite,
// frame, speed and place, and ReadObject takes the rest in the same order, so a change here needs
// the same change there.
void WriteObject(MessageWriter& w, const parObject& o) {
  w(GetSprite(o.Sprite()).name);
  w(WireInt<std::uint8_t>(o.imageIndex));
  w(Half{o.imageSpeed});
  w(static_cast<float>(o.x.Get()));
  w(static_cast<float>(ChestRecordY(o)));
  w(WireInt<std::uint32_t>(o.rainbow));
  w(WireInt<std::uint32_t>(o.xp));
  w(Half{o.hp});
  w(Half{o.hpMax});
  w(o.killedByPlayer > 0);
  const auto* s = dynamic_cast<const parStructure*>(&o);
  // The crafting fields travel for every object, with -4 or 0 standing in when it is no structure.
  // That keeps this part the same length for all; only the later structure and storage blocks
  // depend on the type.
  w(static_cast<std::int32_t>(s ? s->crafting[0] : -4));
  w(static_cast<std::int32_t>(s ? s->craftingOriginal : -4));
  w(static_cast<std::int32_t>(s ? s->crafting[1] : 0));
  w(WireInt<std::uint32_t>(s ? s->craftingTimer : 0));
  w(s ? s->infiniteCraft : false);
  w(WireInt<std::uint32_t>(s ? std::max(0.0, s->builderScroll) : 0));
  w(Optional(o, "solved") != 0);
  w(WireInt<std::int32_t>(Optional(o, "socket")));
  w(WireInt<std::uint32_t>(std::max(0.0, Optional(o, "cooldown"))));
  w(WireInt<std::int16_t>(Optional(o, "assignedDroid")));
  w(static_cast<std::uint32_t>(o.dye.Number()));
  w(o.zozav_uuid);
  if (s) {
    w(StructureSaveId(s->structure));
    w(WireInt<std::uint8_t>(s->type));
    w(WireInt<std::int8_t>(s->facedir));
    w(s->isNuclear);
    w(static_cast<std::int32_t>(s->fuelCells));
    w(WireInt<std::int16_t>(s->fuelTimer));
    // The cap matches the reader, which fails the whole record when the count is above 64.
    const std::size_t count = std::min<std::size_t>(s->myMaterials.size(), 64);
    w(static_cast<std::uint16_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
      w(ItemText(s->myMaterials[i].item));
      w(WireInt<std::uint16_t>(s->myMaterials[i].count));
    }
  }
  if (const auto* store = dynamic_cast<const StorageOwner*>(&o)) {
    const auto used = store->Used();
    w(static_cast<std::uint16_t>(used.size()));
    for (const StorageSlot& slot : used) {
      w(ItemText(slot.item));
      w(WireInt<std::uint16_t>(slot.count));
      // The lock is signed for a vault and unsigned otherwise. Nothing on the wire says which, so
      // the reader asks its own copy's IsVault.
      if (store->IsVault()) {
        w(static_cast<std::int32_t>(slot.lock));
      } else {
        w(WireInt<std::uint32_t>(slot.lock));
      }
    }
  }
  WriteRecordTail(w, o);
}

// The record after its sprite, frame, speed and place, which the creation took.
bool ReadObject(MessageReader& r, parObject& o) {
  // Values go straight into the object as they are read, so a failure halfway leaves it partly
  // filled. The caller must then destroy it, which Finish does when this returns false.
  o.rainbow = r.Number<std::uint32_t>();
  o.xp = r.Number<std::uint32_t>();
  o.hp = r.HalfNumber();
  o.hpMax = r.HalfNumber();
  bool killed = false;
  r(killed);
  o.killedByPlayer = killed ? 1 : 0;
  auto* s = dynamic_cast<parStructure*>(&o);
  // Read into locals even when the object is no structure, because these bytes are on the wire
  // either way and skipping them would shift every later field.
  const std::int32_t crafting0 = r.Number<std::int32_t>();
  const std::int32_t original = r.Number<std::int32_t>();
  const std::int32_t crafting1 = r.Number<std::int32_t>();
  const std::uint32_t timer = r.Number<std::uint32_t>();
  bool infinite = false;
  r(infinite);
  const std::uint32_t scroll = r.Number<std::uint32_t>();
  bool solved = false;
  r(solved);
  SetOptional(o, "solved", solved ? 1 : 0);
  SetOptional(o, "socket", r.Number<std::int32_t>());
  SetOptional(o, "cooldown", r.Number<std::uint32_t>());
  // The host's droid at work, shown on the partner's copy; droids are each player's own, so the host
  // takes none from a partner's record.
  const std::int16_t droid = r.Number<std::int16_t>();
  if (s && isClient()) s->assignedDroid = droid >= 0 && droid < kDroidSkins ? droid : kNoItem;
  o.dye = Color::FromNumber(r.Number<std::uint32_t>() & 0xFFFFFF);
  o.zozav_uuid = r.Number<std::uint32_t>();
  if (s) {
    // A negative count from the wire becomes 0; the item in the first place is kept as it came.
    s->crafting = {crafting0, std::max(0, crafting1)};
    s->craftingOriginal = original;
    s->craftingTimer = timer;
    s->infiniteCraft = infinite;
    s->builderScroll = scroll;
    const std::string saveId = r.Text(256);
    if (const ContentRegistry* content = GameContent()) {
      // A save id this machine's content does not list leaves the structure number that creation
      // gave.
      if (const auto number = content->structureIdTranslations.Find(saveId)) s->structure = *number;
    }
    s->type = r.Number<std::uint8_t>();
    // A signed byte: a building faces -1 or 1.
    const std::int8_t facing = r.Number<std::int8_t>();
    s->facedir = facing;
    r(s->isNuclear);
    s->fuelCells = r.Number<std::int32_t>();
    s->fuelTimer = r.Number<std::int16_t>();
    const std::uint16_t count = r.Number<std::uint16_t>();
    // Failing the reader also stops the loop below before its first pass, so an oversized count
    // adds no materials.
    if (count > 64) r.Fail();
    s->myMaterials.clear();
    for (std::uint16_t i = 0; i < count && !r.Failed(); ++i) {
      const int item = ItemFromText(r.Text(16));
      const int amount = r.Number<std::uint16_t>();
      // The amount is read before the item is judged. An unreadable item is then left out of the
      // list without putting the entries after it out of step.
      if (item != -4) s->myMaterials.push_back({item, amount});
    }
  }
  if (auto* store = dynamic_cast<StorageOwner*>(&o)) {
    const std::uint16_t count = r.Number<std::uint16_t>();
    // The count is checked before it serves as an index: above kStorageSlots the reader has failed
    // and the loop does not run. Otherwise maxSlots grows if needed, so a store of 10 slots that
    // receives 12 ends with 12.
    if (count > kStorageSlots) r.Fail();
    store->maxSlots = std::max(store->maxSlots, static_cast<int>(count));
    for (std::uint16_t i = 0; i < count && !r.Failed(); ++i) {
      StorageSlot& slot = store->slot[i];
      slot.item = ItemFromText(r.Text(16));
      slot.count = r.Number<std::uint16_t>();
      slot.lock = store->IsVault() ? r.Number<std::int32_t>() : static_cast<int>(r.Number<std::uint32_t>());
      if (slot.item == -4) slot.count = 0;
    }
  }
  return ReadRecordTail(r, o) && !r.Failed();
}

// A person's place in its quests: the jester's step as one byte, anyone else's quest by name.
void WriteNpcState(MessageWriter& w, const parNPC& npc) {
  if (const std::optional<int> step = npc.QuestNumber()) {
    w(WireInt<std::uint8_t>(*step));
  } else {
    w(npc.quest);
  }
  w(npc.hasSpoken);
  w(npc.state);
  Counted<std::uint32_t, 64> requirement;
  for (const int entry : npc.itemRequirement) requirement.items.push_back(static_cast<std::uint32_t>(entry));
  w(requirement);
}

// Taken as a zone file's record is: a quest or state this machine does not know leaves the person as
// its creation made it.
void ReadNpcState(MessageReader& r, parNPC& npc) {
  std::optional<int> step;
  std::string quest;
  // The copy's own QuestNumber decides whether one byte or a text is read, just as the writer's
  // did. Both sides must therefore agree for the same kind, or the rest of the record is misread.
  if (npc.QuestNumber()) {
    step = r.Number<std::uint8_t>();
  } else {
    quest = r.Text(256);
  }
  bool spoken = false;
  r(spoken);
  const std::string state = r.Text(256);
  Counted<std::uint32_t, 64> requirement;
  r(requirement);
  // Nothing has been applied up to here, so an unreadable state leaves the person untouched.
  if (r.Failed()) return;
  // With a quest number, the state and requirement are read only to bring the reader to the record
  // tail; they are not applied.
  if (step) {
    npc.hasSpoken = spoken;
    npc.RestoreQuestNumber(*step);
    return;
  }
  std::vector<int> demand;
  for (const std::uint32_t entry : requirement.items) demand.push_back(static_cast<int>(entry));
  npc.RestoreQuest(quest, spoken, state, demand);
}

void WriteEntity(MessageWriter& w, const parEntity& e) {
  w(GetSprite(e.Sprite()).name);
  w(WireInt<std::uint8_t>(e.imageIndex));
  w(static_cast<float>(e.x.Get()));
  w(static_cast<float>(e.y.Get()));
  w(WireInt<std::uint32_t>(e.rainbow));
  w(WireInt<std::uint32_t>(e.xp));
  w(Half{e.hp});
  w(Half{e.hpMax});
  w(WireInt<std::uint32_t>(Optional(e, "petDelay")));
  w(static_cast<std::uint32_t>(e.dye.Number()));
  w(e.zozav_uuid);
  if (const auto* enemy = dynamic_cast<const parEnemy*>(&e)) w(EnemySaveId(enemy->enemy));
  if (const auto* npc = dynamic_cast<const parNPC*>(&e)) WriteNpcState(w, *npc);
  WriteRecordTail(w, e);
}

// The enemy row a record names by its SaveID; a partner of an older build names it by its number.
std::optional<int> EnemyOfRecord(const std::string& text) {
  // The SaveID is tried first, so a SaveID made of digits wins over the row of that number. A
  // plain number counts below kGameEnemies, or above it when such an enemy was added.
  if (const std::optional<int> row = EnemyOfSaveId(text)) return row;
  const int number = ItemFromText(text);
  if (number < 0 || (number >= kGameEnemies && !EnemyAdded(number))) return std::nullopt;
  return number;
}

// Starts at the frame byte, since the caller has taken only the sprite name from this reader. The
// place was read through a copy of the reader, so its two floats are still here and must be
// skipped.
bool ReadEntity(MessageReader& r, parEntity& e, const std::string& sprite) {
  const std::uint8_t frame = r.Number<std::uint8_t>();
  (void)r.Number<float>();
  (void)r.Number<float>();
  // The common values wait in locals until the enemy's row is settled. EnemySetType would
  // otherwise overwrite the host's hit points and the rest with those of the row.
  const std::uint32_t rainbow = r.Number<std::uint32_t>();
  const std::uint32_t xp = r.Number<std::uint32_t>();
  const double hp = r.HalfNumber();
  const double hpMax = r.HalfNumber();
  const std::uint32_t petDelay = r.Number<std::uint32_t>();
  const std::uint32_t dye = r.Number<std::uint32_t>();
  const std::uint32_t uuid = r.Number<std::uint32_t>();
  if (auto* enemy = dynamic_cast<parEnemy*>(&e)) {
    const std::optional<int> row = EnemyOfRecord(r.Text(256));
    if (r.Failed()) return false;
    if (auto* modEnemy = dynamic_cast<objModEnemy*>(&e); modEnemy && row) {
      // A mod's enemy takes its row and the mod's own start, as on the host; the host's values then
      // stand over the row's.
      EnemySetType(*modEnemy, *row);
      // The mod's start can leave the instance no longer existing, so this is checked before
      // anything more is written to it.
      if (!e.Exists()) return false;
    } else if (row) {
      enemy->enemy = *row;
    }
  }
  // A sprite name this machine does not find leaves the sprite that creation set.
  if (const SpriteId id = FindSprite(sprite)) e.SetSprite(id);
  e.imageIndex = frame;
  e.rainbow = rainbow;
  e.xp = xp;
  e.hp = hp;
  e.hpMax = hpMax;
  e.hpLast = hp;
  SetOptional(e, "petDelay", petDelay);
  e.dye = Color::FromNumber(dye & 0xFFFFFF);
  e.zozav_uuid = uuid;
  if (auto* npc = dynamic_cast<parNPC*>(&e)) ReadNpcState(r, *npc);
  return ReadRecordTail(r, e) && !r.Failed();
}

// What the peer may have made for it: a networked kind the game makes in play. The host takes from
// its partner only structures a player can build.
bool MayCreate(KindId kind, bool fromClient) {
  // The kind number comes from the wire as 16 bits, so it can be as high as 65535. It is held
  // against the size of the kind table before any lookup uses it.
  if (!kind || kind.index < 0 || kind.index >= static_cast<int>(Kinds().size())) return false;
  if (!IsKindOrChild(kind, KindOf<parZOZavObject>()) || IsExcludedFromSync(kind)) return false;
  if (!fromClient) return true;
  const KindId bridge = Named("objBridge");
  return (bridge && kind == bridge) || DescendsFrom(kind, KindOf<parStructure>());
}

// A wide bound that only keeps out absurd places: -500 passes, 100000 does not. What a partner
// sends to the host is held to the room's real size by the two message handlers.
bool InRoom(double x, double y) {
  return std::isfinite(x) && std::isfinite(y) && std::abs(x) < 100000 && std::abs(y) < 100000;
}

// Kills what the record made when the rest of the record was unreadable.
Instance* Finish(Instance* made, bool ok) {
  if (ok) return made;
  if (made) DestroyInstance(*made, false);
  return nullptr;
}

}  // namespace

// --- Lookups and records --------------------------------------------------------------------------

parZOZavObject* FindNetInstance(KindId object, std::uint32_t uuid) {
  // Looks through the registry's list first and walks the whole world only when that gives
  // nothing. The walk also accepts child kinds, so a caller that needs the exact kind must compare
  // Kind() itself, as the enemy movement does.
  if (!object || object.index < 0 || object.index >= static_cast<int>(Kinds().size())) return nullptr;
  const int listed = TrueInstanceNumber(object);
  for (int i = 0; i < listed; ++i) {
    auto* found = dynamic_cast<parZOZavObject*>(TrueInstanceFind(object, i));
    if (found && found->zozav_uuid == uuid) return found;
  }
  // Kinds the registry does not list are walked directly.
  parZOZavObject* match = nullptr;
  TheWorld().ForEachInstance([&](Instance& instance) {
    // The walk is not cut short at a hit; this test keeps the first match from being replaced by a
    // later one.
    if (match || !instance.IsKind(object)) return;
    auto* networked = dynamic_cast<parZOZavObject*>(&instance);
    if (networked && networked->zozav_uuid == uuid) match = networked;
  });
  return match;
}

// Writes the kind number and then the layout RecordOf picks. The number is an index into the kind
// table, so the record reads correctly only where both machines order their kinds alike.
void WriteInstanceRecord(MessageWriter& w, const Instance& instance) {
  const auto* networked = dynamic_cast<const parZOZavObject*>(&instance);
  w(static_cast<std::uint16_t>(instance.Kind().index));
  const std::uint32_t uuid = networked ? networked->zozav_uuid : 0;
  switch (RecordOf(instance.Kind())) {
    case Record::Herb: {
      const auto& herb = dynamic_cast<const parHerb&>(instance);
      w(static_cast<float>(herb.x.Get())), w(static_cast<float>(herb.y.Get()));
      w(WireInt<std::uint8_t>(herb.imageIndex)), w(herb.grows), w(uuid);
      return;
    }
    case Record::Object: WriteObject(w, dynamic_cast<const parObject&>(instance)); return;
    case Record::Entity: WriteEntity(w, dynamic_cast<const parEntity&>(instance)); return;
    case Record::DigSpot:
      w(static_cast<float>(instance.x.Get())), w(static_cast<float>(instance.y.Get()));
      w(WireInt<std::uint8_t>(instance.imageIndex)), w(Optional(instance, "puzzle") != 0), w(uuid);
      return;
    case Record::Plain:
      w(static_cast<float>(instance.x.Get())), w(static_cast<float>(instance.y.Get())), w(uuid);
      return;
  }
}

// Reads one record and makes its instance, or returns null. The kind is checked before anything is
// made, and a refused kind fails the reader, because the length of its record cannot be known and
// nothing after it could be read.
Instance* CreateInstanceFromRecord(MessageReader& r, bool fromClient) {
  const KindId kind{r.Number<std::uint16_t>()};
  if (r.Failed() || !MayCreate(kind, fromClient)) {
    r.Fail();
    return nullptr;
  }
  const FromMessage quiet;
  switch (RecordOf(kind)) {
    case Record::Herb: {
      // One declaration reads both floats in order, x first. As two arguments of a single call
      // their order would not be fixed.
      const float x = r.Number<float>(), y = r.Number<float>();
      const std::uint8_t frame = r.Number<std::uint8_t>();
      bool grows = false;
      r(grows);
      const std::uint32_t uuid = r.Number<std::uint32_t>();
      // The place is judged only after the last field, so a herb outside the bounds is dropped
      // while the reader already stands at the end of its record.
      if (r.Failed() || !InRoom(x, y)) return nullptr;
      auto* herb = dynamic_cast<parHerb*>(TheWorld().Create(kind, x, y, 0));
      if (!herb) return nullptr;
      herb->imageIndex = frame;
      herb->grows = grows;
      herb->zozav_uuid = uuid;
      return herb;
    }
    case Record::Object: {
      const std::string sprite = r.Text(128);
      const std::uint8_t frame = r.Number<std::uint8_t>();
      const double speed = r.HalfNumber();
      const float x = r.Number<float>(), y = r.Number<float>();
      if (r.Failed() || !InRoom(x, y)) return nullptr;
      auto* object = dynamic_cast<parObject*>(TheWorld().Create(kind, x, y, 0));
      if (!object) return nullptr;
      const bool ok = ReadObject(r, *object);
      object->imageIndex = frame;
      object->imageSpeed = speed;
      // Only the small treasure chest takes the sprite from the record. For other objects the name
      // is read to keep the place in the message, and they keep the sprite creation gave them.
      static const KindId small = Named("objTreasureChestSmall");
      if (small && kind == small) {
        if (const SpriteId id = FindSprite(sprite)) object->SetSprite(id);
      }
      return Finish(object, ok);
    }
    case Record::Entity: {
      const std::string sprite = r.Text(128);
      // Creation needs the place, which lies behind the frame byte. A copy of the reader looks
      // ahead, and the original stays at the frame for ReadEntity.
      MessageReader peek = r;
      (void)peek.Number<std::uint8_t>();
      const float x = peek.Number<float>(), y = peek.Number<float>();
      if (peek.Failed() || !InRoom(x, y)) {
        // A failure in the copy does not reach the original reader, so it is failed here by hand.
        r.Fail();
        return nullptr;
      }
      auto* entity = dynamic_cast<parEntity*>(TheWorld().Create(kind, x, y, 0));
      if (!entity) return nullptr;
      return Finish(entity, ReadEntity(r, *entity, sprite));
    }
    case Record::DigSpot: {
      const float x = r.Number<float>(), y = r.Number<float>();
      const std::uint8_t frame = r.Number<std::uint8_t>();
      bool puzzle = false;
      r(puzzle);
      const std::uint32_t uuid = r.Number<std::uint32_t>();
      if (r.Failed() || !InRoom(x, y)) return nullptr;
      Instance* made = TheWorld().Create(kind, x, y, 0);
      if (!made) return nullptr;
      made->imageIndex = frame;
      SetOptional(*made, "puzzle", puzzle ? 1 : 0);
      if (auto* networked = dynamic_cast<parZOZavObject*>(made)) networked->zozav_uuid = uuid;
      return made;
    }
    case Record::Plain: {
      const float x = r.Number<float>(), y = r.Number<float>();
      const std::uint32_t uuid = r.Number<std::uint32_t>();
      if (r.Failed() || !InRoom(x, y)) return nullptr;
      Instance* made = TheWorld().Create(kind, x, y, 0);
      if (auto* networked = dynamic_cast<parZOZavObject*>(made)) networked->zozav_uuid = uuid;
      return made;
    }
  }
  return nullptr;
}

Instance* CreateInstanceFromRecord(MessageReader& reader) { return CreateInstanceFromRecord(reader, false); }

// When the instance is already gone the message carries an empty body, which
// syncInsNewCreate_2FormHost ignores.
NetMessage getNewInsCreateInfoWithUUID(KindId object, std::uint32_t uuid) {
  NetMessage message = BeginGame(NetKind::CreateRecord);
  if (const parZOZavObject* found = FindNetInstance(object, uuid)) {
    MessageWriter writer(message);
    WriteInstanceRecord(writer, *found);
  }
  return message;
}

// --- Announcing -----------------------------------------------------------------------------------

void instanceCreateSync(KindId object, std::uint32_t uuid, double x, double y) {
  objNetManager* manager = NetManager();
  // Only an idle host announces. What it makes from a partner's message is left out by the count,
  // since the partner already has that instance and would otherwise get a second one.
  if (!manager || isClient() || !isStatusHostIdle() || CreatingFromMessage() > 0) return;
  if (const WorldControl* world = TheWorldControl(); world && world->bBackToGameMap) return;
  manager->regiestNewCreateInstance(object, uuid, x, y);
}

// The killer's id travels along so that the client can tell whether the kill, with its drops and
// experience, is its own.
void instanceDestroySync(KindId object, std::uint32_t uuid, std::int32_t killer) {
  objNetManager* manager = NetManager();
  if (!manager || isClient() || !isStatusHostIdle()) return;
  manager->setSendBuffer(
      kQueueReliable,
      GameMessage(NetKind::Destroyed, DestroyedBody{static_cast<std::uint16_t>(object.index), uuid, killer}));
}

void objNetManager::regiestNewCreateInstance(KindId object, std::uint32_t uuid, double x, double y) {
  if (isNotConnect()) return;
  const KindId bridge = FindKind("objBridge");
  const KindId bomb = FindKind("objBomb");
  // Bridges and bombs are sent at once in the short form of kind, id and place. Every other kind
  // is only put on the list here.
  if ((bridge && object == bridge) || (bomb && object == bomb)) {
    NetMessage message =
        GameMessage(NetKind::CreateShort, CreateShortBody{static_cast<std::uint16_t>(object.index), uuid,
                                                          static_cast<float>(x), static_cast<float>(y)});
    if (bomb && object == bomb) {
      const auto* laid = dynamic_cast<const objBomb*>(FindNetInstance(object, uuid));
      // Writes on behind the short body already in the message. The receiver looks for this extra
      // byte only when the kind is a bomb.
      MessageWriter writer(message);
      writer(BombLookBody{static_cast<std::uint8_t>(laid && laid->IsEmp() ? 1 : 0)});
    }
    setSendBuffer(kQueueReliable, std::move(message));
    return;
  }
  zozavUpdateSpecialList.push_back({object, uuid, 3});
}

// The killer id must be set on the instance before it is destroyed, because it is read here,
// during the destruction.
void parZOZavObject::OnDestroy() {
  if (!IsExcludedFromSync(Kind())) instanceDestroySync(Kind(), zozav_uuid, obj_destroy_zozav_player_id);
}

// Sends the id as it stands now, so zozav_uuid must already be set. Copies made from a message get
// theirs only after creation, while the guard keeps this quiet.
void AnnounceNetCreation(parZOZavObject& self) {
  if (!IsExcludedFromSync(self.Kind())) instanceCreateSync(self.Kind(), self.zozav_uuid, self.x, self.y);
}

// --- Hits -----------------------------------------------------------------------------------------

void checkAndSetInstanceDamage(parZOZavObject& self, double hpAfter, double damage, double burn) {
  objNetManager* manager = NetManager();
  if (!manager || isNotConnect() || IsExcludedFromSync(self.Kind())) return;
  const auto object = static_cast<std::uint16_t>(self.Kind().index);
  // Only the low 16 bits travel, so a burn of -1 becomes 65535, which both receivers take as
  // "leave the burn as it is".
  const auto burnWire = static_cast<std::uint16_t>(WireInt<std::int32_t>(burn) & 0xFFFF);
  if (isClient()) {
    manager->setSendBuffer(
        kQueuePlay, GameMessage(NetKind::ClientHit,
                                ClientHitBody{manager->zoZavConnectId.value_or(0), object, self.zozav_uuid,
                                              Half{hpAfter}, Half{damage}, burnWire}));
  } else if (isHost()) {
    // The host notes its own hit as the claim to the drops. If the partner then lands the killing
    // blow, syncInsDmgFormClient clears this record.
    SetDropItemRecord(DropRecord{self.zozav_uuid, manager->zoZavConnectId.value_or(0)});
    manager->setSendBuffer(kQueuePlay, GameMessage(NetKind::HostHit, HostHitBody{object, self.zozav_uuid,
                                                                                 Half{hpAfter}, burnWire}));
  }
}

void checkClientInstanceHP(GameObject& self) {
  // A client's copy does not die by its own reckoning: 0.4 or -20 becomes 1, and the end comes
  // with the host's destruction message.
  if (isClient() && self.hp < 1) self.hp = 1;
}

void objNetManager::syncInsDmgFormClient(std::int32_t sender, MessageReader& body) {
  ClientHitBody report;
  body(report);
  // The id inside the body must match the sender the relay reported; otherwise the hit is dropped.
  // So is one that reaches a machine that does not own the room.
  if (!body.Complete() || !Owner() || report.sender != sender) return;
  parZOZavObject* found = FindNetInstance(KindId{report.object}, report.uuid);
  if (!found) return;
  // The killer, the experience target and the drop record are all set before DestroyInstance. The
  // destruction sends the killer's id from OnDestroy, so setting it afterwards would be too late.
  if (report.hp.value <= 0) {
    found->hp = 0;
    found->obj_destroy_zozav_player_id = sender;
    SetGainXpTarget(sender);
    // The kill is the partner's: nothing of it falls here, whoever hit it before.
    if (const auto record = DropItemRecord(); record && record->instanceUuid == report.uuid)
      SetDropItemRecord(std::nullopt);
    DestroyInstance(*found);
    return;
  }
  // Hit points travel as half floats, which above 2048 lose whole points: a partner's small hit on a
  // boss or the dummy would round away. When the host's own hit points less the reported damage travel
  // as the same half, that exact value is what the partner's machine reckoned.
  double hpAfter = report.hp.value;
  // Say the host has 5000 and the partner hits for 1. Halves in this range step by 4, so 4999
  // arrives as 5000 and the hit would vanish. The host's 5000 - 1 = 4999 rounds to the same half,
  // so the exact 4999 is used.
  const double reckoned = found->hp - report.damage.value;
  if (reckoned > 0 && HalfToFloat(FloatToHalf(static_cast<float>(reckoned))) == static_cast<float>(hpAfter))
    hpAfter = reckoned;
  found->hp = std::min(hpAfter, found->hpMax > 0 ? std::max(found->hpMax, hpAfter) : hpAfter);
  if (found->Is<parObject>()) found->burn = report.burn == 65535 ? found->burn : report.burn;
}

void objNetManager::syncInsDmgFormHost(MessageReader& body) {
  HostHitBody report;
  body(report);
  if (!body.Complete() || Owner()) return;
  parZOZavObject* found = FindNetInstance(KindId{report.object}, report.uuid);
  if (!found) return;
  // Even a reported 0 is held at 1 here, so that the copy lives until syncInsDestroyFormHost
  // removes it.
  found->hp = report.hp.value < 1 ? 1 : report.hp.value;
  if (found->Is<parObject>() && report.burn != 65535) found->burn = report.burn;
}

void objNetManager::syncInsDestroyFormHost(MessageReader& body) {
  DestroyedBody report;
  body(report);
  if (!body.Complete() || Owner()) return;
  parZOZavObject* found = FindNetInstance(KindId{report.object}, report.uuid);
  if (!found) return;
  // Both targets are settled before the destruction. When the killer is someone else they are
  // cleared, so that a record left from an earlier hit of this machine's own claims nothing. On a
  // client, OnDestroy sends no message back.
  if (zoZavConnectId && report.killer == *zoZavConnectId) {
    SetDropItemRecord(DropRecord{report.uuid, *zoZavConnectId});
    SetGainXpTarget(*zoZavConnectId);
  } else {
    SetDropItemRecord(std::nullopt);
    SetGainXpTarget(std::nullopt);
  }
  DestroyInstance(*found);
}

void objNetManager::syncInsNewCreate_1FormHost(MessageReader& body) {
  CreateShortBody create;
  body(create);
  const KindId kind{create.object};
  const KindId bridge = FindKind("objBridge");
  const KindId bomb = FindKind("objBomb");
  BombLookBody look;
  if (bomb && kind == bomb && body.Remaining() > 0) body(look);
  if (!body.Complete() || look.emp > 1) return;
  // Both sides take bridges, but only a machine that does not own the room takes bombs.
  const bool allowed = (bridge && kind == bridge) || (!Owner() && bomb && kind == bomb);
  if (!allowed || !MayCreate(kind, Owner()) || !InRoom(create.x, create.y)) return;
  // The host holds the partner to the room itself: 0 is allowed, kRoomSize is not.
  if (Owner() && (create.x < 0 || create.y < 0 || create.x >= kRoomSize || create.y >= kRoomSize)) return;
  const FromMessage quiet;
  Instance* made = TheWorld().Create(kind, create.x, create.y, 0);
  // The id is set after Create, so the copy answers to the same id as the sender's instance. Later
  // hit and destruction messages find it by that id.
  if (auto* networked = dynamic_cast<parZOZavObject*>(made)) networked->zozav_uuid = create.uuid;
  if (auto* laid = dynamic_cast<objBomb*>(made); laid && look.emp) laid->MakeEmp();
}

void objNetManager::syncInsNewCreate_2FormHost(MessageReader& body) {
  if (body.Remaining() == 0) return;
  // Works on a copy, so the caller's reader does not move.
  MessageReader reader = body;
  Instance* made = CreateInstanceFromRecord(reader, Owner());
  if (!made) return;
  // Bytes left over after a readable record also count against the message, and the instance just
  // made is removed again.
  if (!reader.Complete()) {
    DestroyInstance(*made, false);
    return;
  }
  // A structure the partner placed stands where a player could place it: inside the room.
  if (Owner() && (made->x < 0 || made->y < 0 || made->x >= kRoomSize || made->y >= kRoomSize)) {
    DestroyInstance(*made, false);
  }
}

bool checkNetAllPlayerStatus() {
  // True only on the host, when neither its own player nor any listed avatar is visible. A player
  // or avatar that no longer exists counts as not visible, so with no player and no manager the
  // answer is true.
  if (!isHost()) return false;
  const Instance* player = PlayerFind(0);
  if (player && player->visible) return false;
  const objNetManager* manager = NetManager();
  if (!manager) return true;
  for (const Ref<Instance>& avatar : manager->otherPlayerInsList) {
    if (const Instance* shown = avatar.Get(); shown && shown->visible) return false;
  }
  return true;
}

// The instance plays no part in the answer; it depends only on this machine being the client.
bool request_event_object_for_p2(const Instance&) { return isClient(); }

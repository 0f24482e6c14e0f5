/*
 * Turns room descriptions into live world contents in two stages: text is parsed into plain
 * RoomData kept in one shared list, and entering a room builds that data into layers, tile maps
 * and instances. LoadFolder reads the play order, parses the rooms it names and stores them
 * through Add, which also reserves their placed ids. The Goto functions check the target and hand
 * the world a callback to BuildRoom; the callback holds an index, so the room is looked up again
 * when it runs. Creation functions sit in a registry of their own and must be registered before a
 * room that names them is built.
 */
#include "engine/runtime/room.h"

#include <algorithm>
#include <map>

#include "engine/base/log.h"
#include "engine/graphics/autotile.h"
#include "engine/graphics/sprite.h"
#include "engine/io/files.h"
#include "engine/io/json.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"

namespace {

// A value of the wrong type counts as missing: "width": "320" gives the fallback, with no error.
double NumberOr(const JsonValue& json, std::string_view key, double fallback) {
  const JsonValue* value = json.Find(key);
  return value && value->IsNumber() ? value->AsNumber() : fallback;
}

std::string TextOr(const JsonValue& json, std::string_view key, std::string_view fallback) {
  const JsonValue* value = json.Find(key);
  return value && value->IsString() ? value->AsString() : std::string(fallback);
}

bool BoolOr(const JsonValue& json, std::string_view key, bool fallback) {
  const JsonValue* value = json.Find(key);
  return value && value->IsBool() ? value->AsBool() : fallback;
}

// Returns a reference into the parsed document or to one static empty array, so callers can loop
// over a missing key without a check. The reference must not outlive the document.
const JsonValue::Array& ItemsOf(const JsonValue& json, std::string_view key) {
  static const JsonValue::Array kNone;
  const JsonValue* value = json.Find(key);
  return value ? value->Items() : kNone;
}

bool ReadTilemap(const JsonValue& json, RoomTilemap& map, std::string& error) {
  map.tileset = TextOr(json, "tileset", "");
  map.columns = ToInt(NumberOr(json, "columns", 0));
  map.rows = ToInt(NumberOr(json, "rows", 0));
  map.x = NumberOr(json, "x", 0);
  map.y = NumberOr(json, "y", 0);
  // The product is taken as a double because two ints could overflow: 65536 by 65536 is refused,
  // while 4096 by 4096 is exactly 1 << 24 and passes. This has to come before the cells are
  // allocated.
  if (map.columns < 0 || map.rows < 0 || static_cast<double>(map.columns) * map.rows > 1 << 24) {
    error = "a tile map has an impossible size";
    return false;
  }
  map.cells.assign(static_cast<std::size_t>(map.columns) * map.rows, 0);
  {
    // Missing cells stay empty and extra ones are ignored, as with any write outside the map.
    const JsonValue::Array& cells = ItemsOf(json, "cells");
    const std::size_t count = std::min(cells.size(), map.cells.size());
    for (std::size_t i = 0; i < count; ++i) {
      const double tile = cells[i].AsNumber();
      // The range is tested before the cast, since converting a double outside the target's range
      // is undefined. A tile of -1 or 70000 becomes 0, and 3.9 is cut to 3.
      map.cells[i] = tile >= 0 && tile <= 65535 ? static_cast<std::uint16_t>(tile) : 0;
    }
  }
  return true;
}

bool ReadInstance(const JsonValue& json, double depth, PlacedInstance& placed, std::string& error) {
  placed.id = ToInt(NumberOr(json, "id", 0));
  placed.kind = TextOr(json, "kind", "");
  placed.x = NumberOr(json, "x", 0);
  placed.y = NumberOr(json, "y", 0);
  placed.depth = NumberOr(json, "depth", depth);
  placed.creation = TextOr(json, "create", "");
  // The kind is tested before the id because the message about the id names the kind.
  if (placed.kind.empty()) {
    error = "a placed instance names no kind";
    return false;
  }
  if (placed.id < kFirstInstanceId) {
    error = Format("placed instance {} needs an id of at least {}", placed.kind, kFirstInstanceId);
    return false;
  }
  if (const JsonValue* sprite = json.Find("sprite"); sprite && sprite->IsString())
    placed.look.sprite = sprite->AsString();
  // Leaves the optional empty when the key is missing or holds no number, which ApplyLook takes as
  // "keep the instance's own value".
  const auto optional = [&](std::string_view key, std::optional<double>& into) {
    if (const JsonValue* value = json.Find(key); value && value->IsNumber()) into = value->AsNumber();
  };
  optional("frame", placed.look.frame);
  optional("xscale", placed.look.xscale);
  optional("yscale", placed.look.yscale);
  optional("angle", placed.look.angle);
  optional("alpha", placed.look.alpha);
  if (const JsonValue* tint = json.Find("tint"); tint && tint->IsNumber()) {
    placed.look.tint = Color::FromNumber(static_cast<std::uint32_t>(ToInt64(tint->AsNumber())));
  }
  if (const JsonValue* fields = json.Find("fields")) {
    for (const auto& [name, value] : fields->Members()) {
      PlacedField field{.name = name};
      if (value.IsString()) {
        field.isText = true;
        field.text = value.AsString();
      } else if (value.IsBool()) {
        // PlacedField knows only text and numbers, so a boolean is stored as 1 or 0.
        field.number = value.AsBool() ? 1 : 0;
      } else {
        field.number = value.AsNumber();
      }
      placed.fields.push_back(std::move(field));
    }
  }
  // Read after the plain fields, so elements are appended once those are set, whatever the order
  // of the two keys in the file. Each array element becomes a field of its own: two ids under one
  // name give two append fields.
  if (const JsonValue* append = json.Find("append")) {
    for (const auto& [name, value] : append->Members()) {
      for (const JsonValue& element : value.Items()) {
        placed.fields.push_back(PlacedField{.name = name, .number = element.AsNumber(), .append = true});
      }
    }
  }
  return true;
}

std::map<std::string, CreationFunction, std::less<>>& Creations() {
  // Made on first use, so registrations that run from static initialisers in other source files
  // find a live map, whatever order those files are initialised in.
  static std::map<std::string, CreationFunction, std::less<>> creations;
  return creations;
}

}  // namespace

std::optional<RoomData> ParseRoom(std::string_view name, std::string_view text, std::string& error) {
  const JsonParseResult parsed = JsonParse(text);
  if (!parsed) {
    error = parsed.error.Text();
    return std::nullopt;
  }
  const JsonValue& json = parsed.value;
  if (!json.IsObject()) {
    error = "a room file holds one object";
    return std::nullopt;
  }
  RoomData room;
  room.name = name;
  room.width = NumberOr(json, "width", 0);
  room.height = NumberOr(json, "height", 0);
  room.speed = ToInt(NumberOr(json, "speed", 60));
  // Collected over all layers, because the instances of every layer end up in one list and an id
  // must be unique in the whole room.
  std::vector<int> ids;
  for (const JsonValue& entry : ItemsOf(json, "layers")) {
    // The reference holds for this pass only; the next emplace_back may move the layers.
    RoomLayer& layer = room.layers.emplace_back();
    layer.name = TextOr(entry, "name", "");
    layer.depth = NumberOr(entry, "depth", 0);
    layer.visible = BoolOr(entry, "visible", true);
    if (const JsonValue* back = entry.Find("background")) {
      layer.background = RoomBackground{
          .sprite = TextOr(*back, "sprite", ""),
          .color = Color::FromNumber(static_cast<std::uint32_t>(ToInt64(NumberOr(*back, "color", 0)))),
          .tiled = BoolOr(*back, "tiled", false),
          .x = NumberOr(*back, "x", 0),
          .y = NumberOr(*back, "y", 0),
      };
    }
    for (const JsonValue& map : ItemsOf(entry, "tilemaps")) {
      if (!ReadTilemap(map, layer.tilemaps.emplace_back(), error)) return std::nullopt;
    }
    for (const JsonValue& placed : ItemsOf(entry, "instances")) {
      PlacedInstance& instance = room.instances.emplace_back();
      if (!ReadInstance(placed, layer.depth, instance, error)) return std::nullopt;
      if (std::find(ids.begin(), ids.end(), instance.id) != ids.end()) {
        error = Format("instance id {} is placed twice", instance.id);
        return std::nullopt;
      }
      ids.push_back(instance.id);
    }
  }
  return room;
}

// A room that cannot be read or parsed is logged and skipped while the others still load, so false
// can leave a partly filled list. Only an unreadable order.txt ends the work at once.
bool Rooms::LoadFolder(std::string_view folder) {
  const std::string base(folder);
  const IoResult<std::string> order = FileReadText(base + "/order.txt");
  if (!order) {
    LogError("the room order in {} cannot be read: {}", base, order.error);
    return false;
  }
  bool ok = true;
  std::string_view rest = *order;
  while (!rest.empty()) {
    // The last line may lack a newline, and min then turns npos into the remaining length. For
    // "a\nb" the first pass drops two characters, and the second drops min(2, 1) = 1, which ends
    // the loop.
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    std::string line(rest.substr(0, end));
    rest.remove_prefix(std::min(end + 1, rest.size()));
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    IoResult<std::string> text = FileReadText(base + "/" + line + ".json");
    // The JSON form wins when both exist. When neither does, the text still holds the error of the
    // JSON attempt, and that is the one logged.
    const bool isMap = !text && FileExists(base + "/maps/" + line + ".map");
    if (isMap) text = FileReadText(base + "/maps/" + line + ".map");
    if (!text) {
      LogError("the room {} cannot be read: {}", line, text.error);
      ok = false;
      continue;
    }
    std::string error;
    std::optional<RoomData> room = isMap ? ParseRoomMap(line, *text, error) : ParseRoom(line, *text, error);
    if (!room) {
      LogError("the room {} is broken: {}", line, error);
      ok = false;
      continue;
    }
    Add(std::move(*room));
  }
  return ok;
}

void Rooms::Add(RoomData room) {
  // Run-time ids must never meet an id that some room places.
  for (const PlacedInstance& placed : room.instances) TheWorld().ReserveIdsUpTo(placed.id);
  // Replacing in place keeps the room's index and so the play order. A name listed twice in
  // order.txt leaves one entry with the later data.
  const int existing = Find(room.name);
  if (existing >= 0) {
    rooms_[existing] = std::move(room);
  } else {
    rooms_.push_back(std::move(room));
  }
}

int Rooms::Find(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    if (rooms_[i].name == name) return i;
  }
  return -1;
}

// The pointer leads into the vector, so a later Add or Clear can leave it dangling; keep the index
// for longer use. An index out of range, -1 included, gives null.
const RoomData* Rooms::Get(int index) const {
  return index >= 0 && index < Count() ? &rooms_[index] : nullptr;
}

Rooms& TheRooms() {
  static Rooms rooms;
  return rooms;
}

void RegisterCreation(std::string_view name, CreationFunction function) {
  // A second registration under the same name replaces the first.
  Creations()[std::string(name)] = function;
}

namespace {

void ApplyField(Instance& instance, const PlacedField& field) {
  const FieldSlot slot = FindField(instance, field.name);
  double number = field.number;
  // The base is read from the live instance, so the fields must be applied in their stored order.
  // If hp was set to 5 just before, a field computed from hp with number 2 becomes 7.
  if (!field.from.empty()) {
    const std::optional<double> base = FindField(instance, field.from).GetNumber();
    if (!base) {
      LogError("room data computes {}.{} from {}, which it has not", instance.KindName(), field.name,
               field.from);
      return;
    }
    number += *base;
  }
  bool ok = false;
  if (slot && field.append) {
    ok = slot.Append(number);
  } else if (slot) {
    ok = field.isText ? slot.SetText(field.text) : slot.SetNumber(number);
  }
  // One message covers both an unknown field and a value the slot refuses, since ok is still false
  // in either case.
  if (!ok) LogError("room data sets {}.{}, which it has not of that type", instance.KindName(), field.name);
}

void ApplyLook(Instance& instance, const PlacedLook& look, std::string_view room) {
  // The sprite goes first so that the frame, scales and other values given here have the last
  // word. A missing sprite is logged and the rest of the look still applies.
  if (!look.sprite.empty()) {
    const SpriteId sprite = FindSprite(look.sprite);
    if (sprite) {
      instance.SetSprite(sprite);
    } else {
      LogError("room {} gives a {} the sprite {}, which does not exist", room, instance.KindName(),
               look.sprite);
    }
  }
  if (look.frame) instance.imageIndex = *look.frame;
  if (look.xscale) instance.xscale = *look.xscale;
  if (look.yscale) instance.yscale = *look.yscale;
  if (look.angle) instance.angle = *look.angle;
  if (look.alpha) instance.alpha = *look.alpha;
  if (look.tint) instance.blend = *look.tint;
}

// An autotile map holds 1 for each cell of its terrain; each becomes the tile its neighbours call for.
void ResolveAutotile(Tilemap& map, TilesetId tileset) {
  const AutotileKind kind = tileset ? GetTileset(tileset).autotile : AutotileKind::None;
  // Neighbours are tested on a copy, because the loop overwrites the cells as it goes and would
  // otherwise mix terrain flags with tiles already chosen.
  const std::vector<std::uint16_t> filled = map.cells;
  const auto at = [&](int column, int row) {
    // Terrain counts as running on past the map's edge: the one filled cell of a 1 by 1 map has
    // all eight neighbours, a mask of 255.
    if (column < 0 || row < 0 || column >= map.columns || row >= map.rows) return true;
    return filled[static_cast<std::size_t>(row) * map.columns + column] != 0;
  };
  // Clockwise from the cell above, one bit each, in the order TileFor has to expect. Terrain only
  // above (bit 0) and to the right (bit 2) gives 1 + 4 = 5.
  static constexpr int kSteps[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  for (int row = 0; row < map.rows; ++row) {
    for (int column = 0; column < map.columns; ++column) {
      std::uint16_t& cell = map.cells[static_cast<std::size_t>(row) * map.columns + column];
      if (!filled[static_cast<std::size_t>(row) * map.columns + column]) continue;
      int neighbours = 0;
      for (int bit = 0; bit < 8; ++bit) {
        if (at(column + kSteps[bit][0], row + kSteps[bit][1])) neighbours |= 1 << bit;
      }
      cell = static_cast<std::uint16_t>(kind == AutotileKind::None ? 1 : autotile::TileFor(kind, neighbours));
    }
  }
}

void BuildRoom(int index) {
  const RoomData* room = TheRooms().Get(index);
  World& world = TheWorld();
  // Recorded before anything is made, so CurrentRoom already answers with the new room while its
  // instances are created.
  world.SetRoomIndex(index);
  if (!room) return;
  world.SetRoomSize(room->width, room->height);
  // A room that nobody gave a view shows all of itself.
  Camera& camera = world.GetCamera();
  if (camera.width <= 0 || camera.height <= 0) {
    camera.width = room->width;
    camera.height = room->height;
  }
  for (const RoomLayer& data : room->layers) {
    Layer& layer = world.GetLayers().Create(data.name, data.depth, world.TakeOrder());
    layer.visible = data.visible;
    if (data.background) {
      layer.background = Background{.sprite = FindSprite(data.background->sprite),
                                    .color = data.background->color,
                                    .tiled = data.background->tiled,
                                    .x = data.background->x,
                                    .y = data.background->y};
    }
    for (const RoomTilemap& map : data.tilemaps) {
      const TilesetId tileset = FindTileset(map.tileset);
      if (!tileset) LogError("room {} uses the tile set {}, which does not exist", room->name, map.tileset);
      Tilemap* made = world.GetLayers().AddTilemap(layer.id, tileset, map.columns, map.rows);
      made->x = map.x;
      made->y = map.y;
      made->cells = map.cells;
      if (map.autotile) ResolveAutotile(*made, tileset);
    }
  }
  for (const PlacedInstance& placed : room->instances) {
    // A persistent instance from an earlier visit is still here.
    if (world.Find(placed.id)) continue;
    const KindId kind = FindKind(placed.kind);
    if (!kind) {
      LogError("room {} places a {}, which is no kind", room->name, placed.kind);
      continue;
    }
    Instance* instance = world.Create(kind, placed.x, placed.y, placed.depth, placed.id);
    // Creation can end with no instance or with one that is already gone; nothing more may be
    // applied to it then.
    if (!instance || !instance->Exists()) continue;
    ApplyLook(*instance, placed.look, room->name);
    for (const PlacedField& field : placed.fields) ApplyField(*instance, field);
    if (placed.creation.empty()) continue;
    auto creation = Creations().find(placed.creation);
    if (creation == Creations().end()) {
      LogError("room {} names the creation function {}, which does not exist", room->name, placed.creation);
      continue;
    }
    // Runs last, so the function sees the final look and fields.
    world.Guard(*instance, Event::Create, [&] { creation->second(*instance); });
  }
}

}  // namespace

// True means that the change was asked for, not that it has happened.
bool RoomGotoIndex(int index) {
  if (!TheRooms().Get(index)) {
    LogError("there is no room number {}", index);
    return false;
  }
  TheWorld().RequestRoomChange([index] { BuildRoom(index); });
  return true;
}

bool RoomGoto(std::string_view name) {
  const int index = TheRooms().Find(name);
  if (index < 0) {
    LogError("there is no room {}", name);
    return false;
  }
  return RoomGotoIndex(index);
}

// Takes the same path as any other change, so persistent instances survive a restart and BuildRoom
// skips them. Before the first room it does nothing.
void RoomRestart() {
  const int index = CurrentRoom();
  if (index >= 0) RoomGotoIndex(index);
}

bool RoomGotoNext() {
  const int next = RoomNext(CurrentRoom());
  // The test for -1 makes the last room answer false quietly, without the error RoomGotoIndex
  // would log.
  return next >= 0 && RoomGotoIndex(next);
}

bool RoomGotoPrevious() {
  const int previous = RoomPrevious(CurrentRoom());
  return previous >= 0 && RoomGotoIndex(previous);
}

bool EnterRoom(std::string_view name) {
  const int index = TheRooms().Find(name);
  if (index < 0) {
    LogError("there is no room {}", name);
    return false;
  }
  TheWorld().ChangeRoom([index] { BuildRoom(index); });
  return true;
}

int CurrentRoom() { return TheWorld().RoomIndex(); }

// The view points into the stored room, so it must not be kept across an Add or Clear. It is empty
// when no room is in play.
std::string_view CurrentRoomName() {
  const RoomData* room = TheRooms().Get(CurrentRoom());
  return room ? std::string_view(room->name) : std::string_view();
}

// With three rooms, 1 gives 2 and 2 gives -1. An index of -1 gives -1 as well, not the first room.
int RoomNext(int index) { return index >= 0 && index + 1 < TheRooms().Count() ? index + 1 : -1; }

int RoomPrevious(int index) { return index > 0 && index - 1 < TheRooms().Count() ? index - 1 : -1; }

#include "engine/runtime/room.h"

#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/base/log.h"
#include "engine/graphics/sprite.h"
#include "engine/runtime/reflection.h"
#include "engine/runtime/world.h"

namespace {

// The little JSON that room files use: objects, arrays, numbers, texts, true, false and null.
struct Json {
  enum class Type { Null, Bool, Number, Text, Array, Object };
  Type type = Type::Null;
  double number = 0;
  std::string text;
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json* Member(std::string_view key) const {
    for (const auto& [name, value] : members) {
      if (name == key) return &value;
    }
    return nullptr;
  }
  double NumberOr(std::string_view key, double fallback) const {
    const Json* value = Member(key);
    return value && value->type == Type::Number ? value->number : fallback;
  }
  std::string TextOr(std::string_view key, std::string_view fallback) const {
    const Json* value = Member(key);
    return value && value->type == Type::Text ? value->text : std::string(fallback);
  }
  bool BoolOr(std::string_view key, bool fallback) const {
    const Json* value = Member(key);
    return value && value->type == Type::Bool ? value->number != 0 : fallback;
  }
};

class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  bool Read(Json& out, std::string& error) {
    // Deep nesting is refused rather than recursed into without end.
    if (!Value(out, 0) || (Skip(), at_ != text_.size())) {
      error = Format("{} at character {}", problem_.empty() ? "unexpected text" : problem_, at_ + 1);
      return false;
    }
    return true;
  }

 private:
  static constexpr int kMaxDepth = 64;

  void Skip() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }
  bool Fail(std::string_view why) {
    if (problem_.empty()) problem_ = why;
    return false;
  }
  bool Literal(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) return Fail("unknown word");
    at_ += word.size();
    return true;
  }

  bool Value(Json& out, int depth) {
    if (depth > kMaxDepth) return Fail("nested too deeply");
    Skip();
    if (at_ >= text_.size()) return Fail("unexpected end");
    const char c = text_[at_];
    if (c == '{') return Object(out, depth);
    if (c == '[') return Array(out, depth);
    if (c == '"') {
      out.type = Json::Type::Text;
      return Text(out.text);
    }
    if (c == 't' || c == 'f') {
      out.type = Json::Type::Bool;
      out.number = c == 't';
      return Literal(c == 't' ? "true" : "false");
    }
    if (c == 'n') return Literal("null");
    return Number(out);
  }

  bool Number(Json& out) {
    const char* begin = text_.data() + at_;
    const char* end = text_.data() + text_.size();
    double value = 0;
    auto [next, failure] = std::from_chars(begin, end, value);
    if (failure != std::errc() || next == begin) return Fail("not a number");
    out.type = Json::Type::Number;
    out.number = value;
    at_ += static_cast<std::size_t>(next - begin);
    return true;
  }

  static void AppendUtf8(std::string& out, unsigned code) {
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | code >> 6);
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | code >> 12);
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | code >> 18);
      out += static_cast<char>(0x80 | (code >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }

  bool Hex4(unsigned& code) {
    if (at_ + 4 > text_.size()) return Fail("short escape");
    code = 0;
    for (int i = 0; i < 4; ++i) {
      const char h = text_[at_++];
      code <<= 4;
      if (h >= '0' && h <= '9')
        code |= h - '0';
      else if (h >= 'a' && h <= 'f')
        code |= h - 'a' + 10;
      else if (h >= 'A' && h <= 'F')
        code |= h - 'A' + 10;
      else
        return Fail("bad escape");
    }
    return true;
  }

  bool Text(std::string& out) {
    ++at_;
    while (at_ < text_.size()) {
      const char c = text_[at_++];
      if (c == '"') return true;
      if (c != '\\') {
        out += c;
        continue;
      }
      if (at_ >= text_.size()) break;
      const char e = text_[at_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          unsigned code = 0;
          if (!Hex4(code)) return false;
          if (code >= 0xD800 && code < 0xDC00 && text_.substr(at_, 2) == "\\u") {
            at_ += 2;
            unsigned low = 0;
            if (!Hex4(low)) return false;
            code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
          }
          AppendUtf8(out, code);
          break;
        }
        default: return Fail("bad escape");
      }
    }
    return Fail("unterminated text");
  }

  bool Array(Json& out, int depth) {
    out.type = Json::Type::Array;
    ++at_;
    Skip();
    if (at_ < text_.size() && text_[at_] == ']') {
      ++at_;
      return true;
    }
    while (true) {
      if (!Value(out.items.emplace_back(), depth + 1)) return false;
      Skip();
      if (at_ >= text_.size()) return Fail("unexpected end");
      if (text_[at_] == ']') {
        ++at_;
        return true;
      }
      if (text_[at_++] != ',') return Fail("expected , or ]");
    }
  }

  bool Object(Json& out, int depth) {
    out.type = Json::Type::Object;
    ++at_;
    Skip();
    if (at_ < text_.size() && text_[at_] == '}') {
      ++at_;
      return true;
    }
    while (true) {
      Skip();
      if (at_ >= text_.size() || text_[at_] != '"') return Fail("expected a key");
      auto& member = out.members.emplace_back();
      if (!Text(member.first)) return false;
      Skip();
      if (at_ >= text_.size() || text_[at_++] != ':') return Fail("expected :");
      if (!Value(member.second, depth + 1)) return false;
      Skip();
      if (at_ >= text_.size()) return Fail("unexpected end");
      if (text_[at_] == '}') {
        ++at_;
        return true;
      }
      if (text_[at_++] != ',') return Fail("expected , or }");
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string problem_;
};

bool ReadTilemap(const Json& json, RoomTilemap& map, std::string& error) {
  map.tileset = json.TextOr("tileset", "");
  map.columns = ToInt(json.NumberOr("columns", 0));
  map.rows = ToInt(json.NumberOr("rows", 0));
  map.x = json.NumberOr("x", 0);
  map.y = json.NumberOr("y", 0);
  if (map.columns < 0 || map.rows < 0 || static_cast<double>(map.columns) * map.rows > 1 << 24) {
    error = "a tile map has an impossible size";
    return false;
  }
  map.cells.assign(static_cast<std::size_t>(map.columns) * map.rows, 0);
  if (const Json* cells = json.Member("cells")) {
    // Missing cells stay empty and extra ones are ignored, as with any write outside the map.
    const std::size_t count = std::min(cells->items.size(), map.cells.size());
    for (std::size_t i = 0; i < count; ++i) {
      const double tile = cells->items[i].number;
      map.cells[i] = tile >= 0 && tile <= 65535 ? static_cast<std::uint16_t>(tile) : 0;
    }
  }
  return true;
}

bool ReadInstance(const Json& json, double depth, PlacedInstance& placed, std::string& error) {
  placed.id = ToInt(json.NumberOr("id", 0));
  placed.kind = json.TextOr("kind", "");
  placed.x = json.NumberOr("x", 0);
  placed.y = json.NumberOr("y", 0);
  placed.depth = json.NumberOr("depth", depth);
  placed.creation = json.TextOr("create", "");
  if (placed.kind.empty()) {
    error = "a placed instance names no kind";
    return false;
  }
  if (placed.id < kFirstInstanceId) {
    error = Format("placed instance {} needs an id of at least {}", placed.kind, kFirstInstanceId);
    return false;
  }
  if (const Json* fields = json.Member("fields")) {
    for (const auto& [name, value] : fields->members) {
      PlacedField field{.name = name};
      if (value.type == Json::Type::Text) {
        field.isText = true;
        field.text = value.text;
      } else {
        field.number = value.number;
      }
      placed.fields.push_back(std::move(field));
    }
  }
  return true;
}

std::map<std::string, CreationFunction, std::less<>>& Creations() {
  static std::map<std::string, CreationFunction, std::less<>> creations;
  return creations;
}

}  // namespace

std::optional<RoomData> ParseRoom(std::string_view name, std::string_view text, std::string& error) {
  Json json;
  if (!JsonReader(text).Read(json, error)) return std::nullopt;
  if (json.type != Json::Type::Object) {
    error = "a room file holds one object";
    return std::nullopt;
  }
  RoomData room;
  room.name = name;
  room.width = json.NumberOr("width", 0);
  room.height = json.NumberOr("height", 0);
  room.speed = ToInt(json.NumberOr("speed", 60));
  std::vector<int> ids;
  if (const Json* layers = json.Member("layers")) {
    for (const Json& entry : layers->items) {
      RoomLayer& layer = room.layers.emplace_back();
      layer.name = entry.TextOr("name", "");
      layer.depth = entry.NumberOr("depth", 0);
      layer.visible = entry.BoolOr("visible", true);
      if (const Json* back = entry.Member("background")) {
        layer.background = RoomBackground{
            .sprite = back->TextOr("sprite", ""),
            .color = Color::FromNumber(static_cast<std::uint32_t>(ToInt64(back->NumberOr("color", 0)))),
            .tiled = back->BoolOr("tiled", false),
            .x = back->NumberOr("x", 0),
            .y = back->NumberOr("y", 0),
        };
      }
      if (const Json* maps = entry.Member("tilemaps")) {
        for (const Json& map : maps->items) {
          if (!ReadTilemap(map, layer.tilemaps.emplace_back(), error)) return std::nullopt;
        }
      }
      if (const Json* instances = entry.Member("instances")) {
        for (const Json& placed : instances->items) {
          PlacedInstance& instance = room.instances.emplace_back();
          if (!ReadInstance(placed, layer.depth, instance, error)) return std::nullopt;
          if (std::find(ids.begin(), ids.end(), instance.id) != ids.end()) {
            error = Format("instance id {} is placed twice", instance.id);
            return std::nullopt;
          }
          ids.push_back(instance.id);
        }
      }
    }
  }
  return room;
}

bool Rooms::LoadFolder(std::string_view folder) {
  const std::string base(folder);
  std::ifstream order(base + "/order.txt");
  if (!order) {
    LogError("the room order {}/order.txt cannot be read", base);
    return false;
  }
  std::string line;
  bool ok = true;
  while (std::getline(order, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    std::ifstream file(base + "/" + line + ".json", std::ios::binary);
    if (!file) {
      LogError("the room {} cannot be read from {}", line, base);
      ok = false;
      continue;
    }
    std::stringstream text;
    text << file.rdbuf();
    std::string error;
    std::optional<RoomData> room = ParseRoom(line, text.str(), error);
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

const RoomData* Rooms::Get(int index) const {
  return index >= 0 && index < Count() ? &rooms_[index] : nullptr;
}

Rooms& TheRooms() {
  static Rooms rooms;
  return rooms;
}

void RegisterCreation(std::string_view name, CreationFunction function) {
  Creations()[std::string(name)] = function;
}

namespace {

void ApplyField(Instance& instance, const PlacedField& field) {
  const FieldSlot slot = FindField(instance, field.name);
  const bool ok = slot && (field.isText ? slot.SetText(field.text) : slot.SetNumber(field.number));
  if (!ok) LogError("room data sets {}.{}, which it has not of that type", instance.KindName(), field.name);
}

void BuildRoom(int index) {
  const RoomData* room = TheRooms().Get(index);
  World& world = TheWorld();
  world.SetRoomIndex(index);
  if (!room) return;
  world.SetRoomSize(room->width, room->height);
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
    if (!instance || !instance->Exists()) continue;
    for (const PlacedField& field : placed.fields) ApplyField(*instance, field);
    if (placed.creation.empty()) continue;
    auto creation = Creations().find(placed.creation);
    if (creation == Creations().end()) {
      LogError("room {} names the creation function {}, which does not exist", room->name, placed.creation);
      continue;
    }
    world.Guard(*instance, Event::Create, [&] { creation->second(*instance); });
  }
}

}  // namespace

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

void RoomRestart() {
  const int index = CurrentRoom();
  if (index >= 0) RoomGotoIndex(index);
}

bool RoomGotoNext() {
  const int next = RoomNext(CurrentRoom());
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

std::string_view CurrentRoomName() {
  const RoomData* room = TheRooms().Get(CurrentRoom());
  return room ? std::string_view(room->name) : std::string_view();
}

int RoomNext(int index) { return index >= 0 && index + 1 < TheRooms().Count() ? index + 1 : -1; }

int RoomPrevious(int index) { return index > 0 && index - 1 < TheRooms().Count() ? index - 1 : -1; }

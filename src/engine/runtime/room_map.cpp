// The text map form of a room: a grid of 16-pixel cells drawn in characters, a legend that says what
// each character lays down, and one line for each instance that carries an id of its own. The form is
// described for level authors in docs/rooms.md.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <set>

#include "engine/base/format.h"
#include "engine/base/math.h"
#include "engine/runtime/room.h"
#include "engine/runtime/world.h"

namespace {

// One thing a legend character lays down in each of its cells.
struct CellAction {
  // Tile writes a tile from a range, Auto writes a terrain flag, Solid makes one instance for each
  // horizontal run of cells, and Each makes one for each cell.
  enum class What { Tile, Auto, Solid, Each } what = What::Tile;
  std::string target;  // a layer for tiles, a kind for instances
  // Both ends belong to the range, which only Tile uses; equal ends mean one fixed tile.
  int first = 0;
  int last = 0;
  std::vector<std::string> options;  // key=value words given to each instance
};

// The list may be empty: "floor" lays nothing down, yet its character then has a key and does not
// fall back on the markers' key.
struct Legend {
  std::vector<CellAction> actions;
};

// What a layer line declares. Build turns it into a RoomLayer, which gets a tile map only if a
// tile set is named.
struct TileLayer {
  std::string name;
  double depth = 0;
  std::string tileset;
  bool autotile = false;
};

// Splits a line into words; a word in double quotes keeps its spaces. A # that begins the line or is
// followed by a space ends it (#RRGGBB is a colour); the character after `key` is always the key.
std::vector<std::string> Words(std::string_view line, std::string& error) {
  std::vector<std::string> words;
  std::size_t i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // The character of a key is itself, whatever it is.
    if ((words.size() == 1 && (words[0] == "key" || words[0] == "markers"))) {
      // Takes exactly one character, so in "key # solid objWall" the # is the key and starts no
      // comment. Blanks were skipped above, so a space cannot become a key.
      words.emplace_back(1, c);
      ++i;
      continue;
    }
    if (c == '#' && (words.empty() || i + 1 == line.size() || line[i + 1] == ' ' || line[i + 1] == '\t'))
      break;
    std::string word;
    bool quoted = false;
    // Quotes may open in the middle of a word, so msg="Big rock" stays one word. The quote marks
    // are kept, because ApplyOption knows a text by them.
    while (i < line.size() && (quoted || (line[i] != ' ' && line[i] != '\t' && line[i] != '\r'))) {
      if (line[i] == '"') {
        quoted = !quoted;
        word += '"';
      } else {
        word += line[i];
      }
      ++i;
    }
    if (quoted) {
      error = "a quoted text is not closed";
      // An empty list is also what a blank or comment line gives, so callers must look at the
      // error and not at the list.
      return {};
    }
    words.push_back(std::move(word));
  }
  return words;
}

bool ParseNumber(std::string_view text, double& out) {
  if (text.empty()) return false;
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    // from_chars accepts no 0x prefix, so it is stepped over: 0x10 gives 16. A value too large for
    // unsigned is reported as an error and refused.
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = value;
    return true;
  }
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text has to be used up, so "12px" fails. from_chars also reads "inf" and "nan",
  // which the last test turns away.
  return ec == std::errc() && end == text.data() + text.size() && std::isfinite(out);
}

bool ParseInt(std::string_view text, int& out) {
  double number = 0;
  // Going through a double lets 1e3 and 0x10 count as whole numbers, 1000 and 16, while 2.5 is
  // refused. The limit of 1e9 keeps the cast below within a 32-bit int.
  if (!ParseNumber(text, number) || number != std::floor(number) || std::abs(number) > 1e9) return false;
  out = static_cast<int>(number);
  return true;
}

// "X,Y" as two numbers.
bool ParsePair(std::string_view text, double& a, double& b) {
  const std::size_t comma = text.find(',');
  // The first number may already be written when the second fails, so the outputs count only if
  // this returns true. "1,2,3" fails, as "2,3" is no number.
  return comma != std::string_view::npos && ParseNumber(text.substr(0, comma), a) &&
         ParseNumber(text.substr(comma + 1), b);
}

// A colour as the game stores it: rgb(R,G,B), #RRGGBB, or the stored number itself.
bool ParseColor(std::string_view text, Color& out) {
  if (text.starts_with("rgb(") && text.ends_with(")")) {
    // Takes off the four characters of "rgb(" and the closing bracket: "rgb(1,2,3)" has 10
    // characters, which leaves the 5 of "1,2,3".
    const std::string_view inner = text.substr(4, text.size() - 5);
    const std::size_t first = inner.find(',');
    // A missing first comma is carried on as npos, so the one test below covers both commas.
    const std::size_t second = first == std::string_view::npos ? first : inner.find(',', first + 1);
    double r = 0, g = 0, b = 0;
    if (second == std::string_view::npos || !ParseNumber(inner.substr(0, first), r) ||
        !ParseNumber(inner.substr(first + 1, second - first - 1), g) ||
        !ParseNumber(inner.substr(second + 1), b)) {
      return false;
    }
    out = Color::Rgb(r, g, b);
    return true;
  }
  if (text.starts_with("#") && text.size() == 7) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), value, 16);
    if (ec != std::errc() || end != text.data() + text.size()) return false;
    out = Color::Hex(value);
    return true;
  }
  double number = 0;
  if (!ParseNumber(text, number) || number < 0 || number > 0xFFFFFF) return false;
  out = Color::FromNumber(static_cast<std::uint32_t>(number));
  return true;
}

bool IsName(std::string_view text) {
  // The cast matters here and below: passing a negative char to the character tests is undefined.
  if (text.empty() || !(std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '_')) return false;
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// Works in two passes. Parse walks the lines, reads each statement as it comes and only stores
// grid rows and place lines; Build then lays everything out, once size, legend and grid are
// complete. A step that fails returns false with the reason in error_, and Fail joins it to a line
// number. A parser serves one text, since Parse moves the finished room out.
class MapParser {
 public:
  MapParser(std::string_view name, std::string_view text) : text_(text) { room_.name = name; }

  std::optional<RoomData> Parse(std::string& error) {
    std::string_view rest = text_;
    bool inGrid = false;
    while (!rest.empty()) {
      const std::size_t end = std::min(rest.find('\n'), rest.size());
      std::string_view line = rest.substr(0, end);
      rest.remove_prefix(std::min(end + 1, rest.size()));
      ++lineNumber_;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Grid rows bypass Words, because spaces and # are cells there, and even a blank line counts
      // as a row. Only a line that is exactly "end" closes the grid.
      if (inGrid) {
        if (line == "end") {
          inGrid = false;
        } else {
          grid_.emplace_back(line);
          gridLines_.push_back(lineNumber_);
        }
        continue;
      }
      std::vector<std::string> words = Words(line, error_);
      if (!error_.empty()) return Fail(error);
      if (words.empty()) continue;
      if (words[0] == "grid" && words.size() == 1) {
        if (!grid_.empty()) return Fail(error, "the map has a second grid");
        inGrid = true;
        continue;
      }
      if (!Statement(words)) return Fail(error);
    }
    if (inGrid) return Fail(error, "the grid has no `end`");
    if (grid_.empty()) return Fail(error, "the map has no grid");
    if (!Build()) return Fail(error);
    return std::move(room_);
  }

 private:
  // Returns false so that a failing step can report and leave in one statement.
  bool Problem(std::string message) {
    error_ = std::move(message);
    return false;
  }

  // Without a message, the reason a step left in error_ is used. errorLine_ goes first when set:
  // Build runs after the last line was read, so lineNumber_ would then point at the end of the
  // map.
  std::optional<RoomData> Fail(std::string& error, std::string message = {}) {
    if (!message.empty()) error_ = std::move(message);
    error = Format("line {}: {}", errorLine_ ? errorLine_ : lineNumber_, error_);
    return std::nullopt;
  }

  bool Statement(const std::vector<std::string>& words) {
    const std::string& head = words[0];
    if (head == "size") {
      // Zero is refused because Build takes 0 columns or rows as "no size given".
      if (words.size() != 3 || !ParseInt(words[1], columns_) || !ParseInt(words[2], rows_) || columns_ <= 0 ||
          rows_ <= 0 || columns_ > 1024 || rows_ > 1024) {
        return Problem("size takes the columns and rows, 1 to 1024 each");
      }
      return true;
    }
    if (head == "speed") {
      if (words.size() != 2 || !ParseInt(words[1], room_.speed) || room_.speed <= 0) {
        return Problem("speed takes the frames a second");
      }
      return true;
    }
    if (head == "ids") {
      // Only Build draws on this number, so the line may stand before or after the grid.
      if (words.size() != 2 || !ParseInt(words[1], nextId_) || nextId_ < kFirstInstanceId) {
        return Problem(
            Format("ids takes the first id for the grid's instances, at least {}", kFirstInstanceId));
      }
      return true;
    }
    if (head == "markers") {
      if (words.size() != 2 || words[1].size() != 1)
        return Problem("markers takes the key that markers lay down");
      // Whether this key exists is not checked here. Build looks it up when a character without a
      // key turns up, so the markers line may come before the key line it refers to.
      markerKey_ = words[1][0];
      return true;
    }
    if (head == "layer") return LayerStatement(words);
    if (head == "background") return BackgroundStatement(words);
    if (head == "key") return KeyStatement(words);
    if (head == "place") return PlaceStatement(words);
    return Problem(Format("{} is no statement of a map", head));
  }

  // layer NAME DEPTH [tileset SET] [auto]
  bool LayerStatement(const std::vector<std::string>& words) {
    TileLayer layer;
    if (words.size() < 3 || !ParseNumber(words[2], layer.depth))
      return Problem("layer takes a name and a depth");
    layer.name = words[1];
    for (std::size_t i = 3; i < words.size(); ++i) {
      if (words[i] == "tileset" && i + 1 < words.size()) {
        layer.tileset = words[++i];
      } else if (words[i] == "auto") {
        layer.autotile = true;
      } else {
        return Problem(Format("a layer knows no {}", words[i]));
      }
    }
    // Keys find their layer by name, and the first match is taken, so a second layer of the same
    // name would be out of reach.
    if (FindLayer(layer.name)) return Problem(Format("the layer {} is declared twice", layer.name));
    layers_.push_back(std::move(layer));
    return true;
  }

  // background NAME DEPTH [sprite SPRITE] [color C] [tiled]
  bool BackgroundStatement(const std::vector<std::string>& words) {
    RoomLayer layer;
    if (words.size() < 3 || !ParseNumber(words[2], layer.depth))
      return Problem("background takes a name and a depth");
    layer.name = words[1];
    RoomBackground back;
    for (std::size_t i = 3; i < words.size(); ++i) {
      if (words[i] == "sprite" && i + 1 < words.size()) {
        back.sprite = words[++i];
      } else if (words[i] == "color" && i + 1 < words.size()) {
        if (!ParseColor(words[++i], back.color)) return Problem(Format("{} is no colour", words[i]));
      } else if (words[i] == "tiled") {
        back.tiled = true;
      } else {
        return Problem(Format("a background knows no {}", words[i]));
      }
    }
    layer.background = back;
    backgrounds_.push_back(std::move(layer));
    return true;
  }

  // The pointer leads into layers_ and holds until the next layer is added.
  const TileLayer* FindLayer(std::string_view name) const {
    for (const TileLayer& layer : layers_) {
      if (layer.name == name) return &layer;
    }
    return nullptr;
  }

  // key C ACTION [, ACTION]...  with ACTION one of: tile LAYER N[-M] | solid KIND [opts] | each KIND [opts]
  // | like C | floor (nothing of its own)
  bool KeyStatement(const std::vector<std::string>& words) {
    // Splits the words at commas into actions and checks each against the layers and keys read so
    // far, so those must stand earlier in the map. The key enters the legend only when all its
    // actions hold.
    if (words.size() < 2 || words[1].size() != 1)
      return Problem("key takes one character, then what it lays down");
    const char key = words[1][0];
    if (key == ' ' || legend_.contains(key)) return Problem(Format("the key {} is given twice", words[1]));
    Legend legend;
    std::vector<std::vector<std::string>> parts(1);
    for (std::size_t i = 2; i < words.size(); ++i) {
      std::string word = words[i];
      // The comma may hang on a word or stand alone: "tile Floor 3, solid objWall" and "tile Floor
      // 3 , solid objWall" both make two parts. One inside a word, as in rgb(1,2,3), splits
      // nothing.
      const bool split = word.ends_with(",") && word.size() > 1;
      if (split) word.pop_back();
      if (word == ",") {
        parts.emplace_back();
        continue;
      }
      parts.back().push_back(word);
      if (split) parts.emplace_back();
    }
    for (const std::vector<std::string>& part : parts) {
      // A trailing or doubled comma leaves an empty part, which lays down nothing.
      if (part.empty()) continue;
      CellAction action;
      const std::string& what = part[0];
      if (what == "floor" && part.size() == 1) continue;
      if (what == "like" && part.size() == 2 && part[1].size() == 1) {
        // The actions are copied from a key that is already complete. The key being read is not in
        // the legend yet, so it cannot be like itself.
        auto other = legend_.find(part[1][0]);
        if (other == legend_.end())
          return Problem(Format("key {} is like {}, which is not given yet", key, part[1]));
        legend.actions.insert(legend.actions.end(), other->second.actions.begin(),
                              other->second.actions.end());
        continue;
      }
      if (what == "tile" && part.size() == 3) {
        action.what = CellAction::What::Tile;
        action.target = part[1];
        const TileLayer* layer = FindLayer(action.target);
        if (!layer) return Problem(Format("there is no tile layer {}", action.target));
        if (layer->autotile) {
          return Problem(
              Format("{} is an autotile layer: its key says only `tile {} auto`", layer->name, layer->name));
        }
        const std::string& range = part[2];
        // The search starts at 1 so that a leading minus is read as a sign: "-3" is one number,
        // refused by the range test below, while "4-7" is a range.
        const std::size_t dash = range.find('-', 1);
        if (dash == std::string::npos) {
          if (!ParseInt(range, action.first)) return Problem(Format("{} is no tile number", range));
          action.last = action.first;
        } else if (!ParseInt(range.substr(0, dash), action.first) ||
                   !ParseInt(range.substr(dash + 1), action.last) || action.last < action.first) {
          return Problem(Format("{} is no range of tiles", range));
        }
        if (action.first < 0 || action.last > 65535) return Problem("tiles run from 0 to 65535");
        legend.actions.push_back(std::move(action));
        continue;
      }
      if (what == "tile" && part.size() == 2) {
        const TileLayer* layer = FindLayer(part[1]);
        if (!layer) return Problem(Format("there is no tile layer {}", part[1]));
        if (!layer->autotile) return Problem(Format("{} is no autotile layer: give the tile", part[1]));
        action.what = CellAction::What::Auto;
        action.target = part[1];
        legend.actions.push_back(std::move(action));
        continue;
      }
      if ((what == "solid" || what == "each") && part.size() >= 2 && IsName(part[1])) {
        action.what = what == "solid" ? CellAction::What::Solid : CellAction::What::Each;
        action.target = part[1];
        // The options stay plain words until an instance is placed, so a bad one is reported at
        // the grid row that uses the key, not at the key's own line.
        action.options.assign(part.begin() + 2, part.end());
        legend.actions.push_back(std::move(action));
        continue;
      }
      return Problem(Format("a key cannot lay down \"{}\"", what));
    }
    legend_[key] = std::move(legend);
    return true;
  }

  // Where a place line puts its instance: a marker character, cell X,Y (its centre) or @X,Y in pixels,
  // each with an optional pixel offset +DX,DY.
  bool Position(std::string_view where, double& x, double& y) {
    double dx = 0, dy = 0;
    // Searching from 1 lets + itself be a marker: "++4,0" is the marker + moved 4 pixels right. A
    // negative offset is written after the plus, as in "A+-4,0".
    if (const std::size_t plus = where.find('+', 1); plus != std::string_view::npos) {
      if (!ParsePair(where.substr(plus + 1), dx, dy))
        return Problem(Format("{} is no offset", where.substr(plus)));
      where = where.substr(0, plus);
    }
    if (where.starts_with("@")) {
      if (!ParsePair(where.substr(1), x, y)) return Problem(Format("{} is no position in pixels", where));
    } else if (where.size() == 1) {
      const auto found = markers_.find(where[0]);
      if (found == markers_.end()) return Problem(Format("the marker {} is not in the grid", where));
      // One place line makes one instance, so a marker that stands in several cells would leave
      // its position open.
      if (found->second.size() != 1) {
        return Problem(Format("the marker {} stands {} times in the grid", where, found->second.size()));
      }
      x = found->second[0].first * kRoomCell + kRoomCell / 2.0;
      y = found->second[0].second * kRoomCell + kRoomCell / 2.0;
    } else {
      double column = 0, row = 0;
      if (!ParsePair(where, column, row)) return Problem(Format("{} is no cell", where));
      // Column 2 gives 2 * 16 + 8 = 40, the middle of the cell. Fractions are allowed, so column
      // 2.5 gives 48.
      x = column * kRoomCell + kRoomCell / 2.0;
      y = row * kRoomCell + kRoomCell / 2.0;
    }
    x += dx;
    y += dy;
    return true;
  }

  // place ID KIND WHERE [key=value]...   or   place ID KIND rect X1,Y1 X2,Y2 [key=value]...
  bool PlaceStatement(const std::vector<std::string>& words) {
    // Kept unread until Build, because the marker positions are known only when the whole grid has
    // been laid out. The line number goes along for error messages.
    places_.push_back({words, lineNumber_});
    return true;
  }

  // Puts one key=value word into the look, the depth, the creation name or a new field. The list
  // "set" holds the fields given earlier for the same instance; look keys never enter it, so no
  // field can be computed from them.
  bool ApplyOption(PlacedInstance& placed, const std::string& option, std::vector<std::string>& set) {
    const std::size_t equals = option.find('=');
    if (equals == std::string::npos || equals == 0) return Problem(Format("{} is no key=value", option));
    // In "toKill+=100801" the character before the = is a plus, so the key is toKill and the value
    // is appended. The test above for = in first place keeps this index valid.
    const bool append = option[equals - 1] == '+';
    const std::string key = option.substr(0, append ? equals - 1 : equals);
    std::string value = option.substr(equals + 1);
    if (!IsName(key)) return Problem(Format("{} is no field name", key));
    if (value.empty()) return Problem(Format("{} has no value", key));
    PlacedLook& look = placed.look;
    const auto number = [&](std::optional<double>& into) {
      double n = 0;
      if (!ParseNumber(value, n)) return Problem(Format("{} takes a number, not {}", key, value));
      into = n;
      return true;
    };
    // These words are special only with a plain =. "depth=5" sets the instance's depth, while
    // "depth+=5" appends to a field called depth.
    if (!append) {
      if (key == "sprite") {
        look.sprite = value;
        return true;
      }
      if (key == "frame") return number(look.frame);
      if (key == "xscale") return number(look.xscale);
      if (key == "yscale") return number(look.yscale);
      if (key == "angle") return number(look.angle);
      if (key == "alpha") return number(look.alpha);
      if (key == "tint") {
        Color tint;
        if (!ParseColor(value, tint)) return Problem(Format("{} is no colour", value));
        look.tint = tint;
        return true;
      }
      if (key == "depth") {
        if (!ParseNumber(value, placed.depth)) return Problem(Format("depth takes a number, not {}", value));
        return true;
      }
      if (key == "create") {
        placed.creation = value;
        return true;
      }
    }
    PlacedField field{.name = key, .append = append};
    // The readings are tried from the most definite to the least: quoted text, boolean, number,
    // colour, then a name. The number branch has an empty body because its test already writes the
    // field.
    if (value.front() == '"') {
      if (value.size() < 2 || value.back() != '"') return Problem(Format("{} has a broken text", key));
      field.isText = true;
      field.text = value.substr(1, value.size() - 2);
    } else if (value == "true" || value == "false") {
      field.number = value == "true" ? 1 : 0;
    } else if (ParseNumber(value, field.number)) {
    } else if (Color color; value.starts_with("rgb(") && ParseColor(value, color)) {
      // Red is the lowest byte: the channels 1, 2 and 3 give 1 + 512 + 196608 = 197121.
      field.number = color.r + color.g * 256.0 + color.b * 65536.0;
    } else {
      // NAME+N or NAME-N, from a field that this line has set before.
      std::size_t sign = value.find_first_of("+-", 1);
      // "hp-2" splits into the name hp and the offset -2. Without a sign the whole value is the
      // name and the offset stays 0.
      const std::string from = value.substr(0, sign);
      double offset = 0;
      // The number parser takes no leading plus, so the sign is read apart.
      if (sign != std::string::npos) {
        if (!ParseNumber(value.substr(sign + 1), offset)) return Problem(Format("{} is no value", value));
        if (value[sign] == '-') offset = -offset;
      }
      // A field set earlier wins over plain text: after "hp=5", "max=hp" refers to that field, but
      // without it the same word stores the text "hp". Only the name and offset are kept here;
      // ApplyField adds the base's value once the instance exists.
      if (std::find(set.begin(), set.end(), from) != set.end()) {
        field.from = from;
        field.number = offset;
      } else if (IsName(value)) {
        field.isText = true;
        field.text = value;
      } else {
        return Problem(Format("{} is no value, nor computed from a field set before it", value));
      }
    }
    // Recorded last, so a field cannot be computed from itself: "hp=hp+1" is refused unless hp was
    // set before it.
    set.push_back(key);
    placed.fields.push_back(std::move(field));
    return true;
  }

  bool ApplyOptions(PlacedInstance& placed, const std::vector<std::string>& options, std::size_t from) {
    // Starts empty for each instance, so a value can refer only to fields of its own option list.
    std::vector<std::string> set;
    for (std::size_t i = from; i < options.size(); ++i) {
      if (!ApplyOption(placed, options[i], set)) return false;
    }
    return true;
  }

  bool TakeId(int id) {
    // insert tells whether the id was new, which makes the test and the record one step.
    if (!ids_.insert(id).second) return Problem(Format("instance id {} is placed twice", id));
    return true;
  }

  // Gives the next id that is neither used nor claimed by a place line. With "ids 100001" and a
  // place line for 100002, the grid's instances get 100001, 100003 and so on.
  int NextAutoId() {
    // 0 means that no ids line was read. It is also what callers take as failure, with the reason
    // already in error_.
    if (nextId_ == 0) {
      Problem("the grid places instances: give their first id with `ids N`");
      return 0;
    }
    while (ids_.contains(nextId_) || reserved_.contains(nextId_)) ++nextId_;
    ids_.insert(nextId_);
    return nextId_++;
  }

  // The order of the steps matters: the size decides how large the tile maps are, the reserved ids
  // must be known before the grid takes any, and the grid fills the markers that place lines look
  // up.
  bool Build() {
    int width = columns_;
    int height = rows_;
    // Rows may differ in length, and the longest one counts. Without a size line the grid alone
    // decides; with "size 20 12" and a grid 15 cells wide, the map is 20 cells or 320 pixels wide.
    for (const std::string& row : grid_) width = std::max(width, static_cast<int>(row.size()));
    height = std::max(height, static_cast<int>(grid_.size()));
    if (columns_ && width > columns_) {
      return Problem(Format("the grid is {} cells wide, more than the size says", width));
    }
    if (rows_ && height > rows_)
      return Problem(Format("the grid has {} rows, more than the size says", height));
    // Still needed after the check on the size line, because a grid without one can be of any
    // extent.
    if (width > 1024 || height > 1024) return Problem("a map holds at most 1024 by 1024 cells");
    room_.width = width * kRoomCell;
    room_.height = height * kRoomCell;

    // The ids that place lines give are theirs, whatever their order against the grid.
    for (const auto& [words, line] : places_) {
      int id = 0;
      // A malformed id is passed over here, since the same words are checked again below, where
      // the error can name their line.
      if (words.size() >= 2 && ParseInt(words[1], id)) reserved_.insert(id);
    }

    // Backgrounds go before the tile layers, wherever their lines stand, and BuildRoom makes the
    // layers in this order.
    for (RoomLayer& back : backgrounds_) room_.layers.push_back(std::move(back));
    std::vector<RoomTilemap*> maps;
    for (const TileLayer& layer : layers_) {
      RoomLayer& made = room_.layers.emplace_back();
      made.name = layer.name;
      made.depth = layer.depth;
      // A layer without a tile set still exists in the room, but a key that lays tiles on it fails
      // in the grid pass.
      if (!layer.tileset.empty()) {
        RoomTilemap& map = made.tilemaps.emplace_back();
        map.tileset = layer.tileset;
        map.columns = width;
        map.rows = height;
        map.autotile = layer.autotile;
        map.cells.assign(static_cast<std::size_t>(width) * height, 0);
      }
    }
    const auto mapOf = [&](std::string_view name) -> RoomTilemap* {
      for (RoomLayer& layer : room_.layers) {
        // Asking for a tile map also passes over a background of the same name, which stands
        // earlier in the list.
        if (layer.name == name && !layer.tilemaps.empty()) return &layer.tilemaps.front();
      }
      return nullptr;
    };

    // The cells, row by row; runs of a solid kind become one instance each.
    for (int row = 0; row < static_cast<int>(grid_.size()); ++row) {
      const std::string& cells = grid_[row];
      errorLine_ = gridLines_[row];
      for (int column = 0; column < static_cast<int>(cells.size()); ++column) {
        const char key = cells[column];
        if (key == ' ') continue;
        // A character without a key of its own is a marker for place lines, and lays down what the
        // markers' key does.
        auto found = legend_.find(key);
        if (found == legend_.end() && markerKey_) found = legend_.find(*markerKey_);
        if (found == legend_.end()) {
          return Problem(Format("the grid's {} at column {} has no key (and no `markers` key is given)",
                                std::string(1, key), column));
        }
        // Noted for characters with a key of their own too, so any character that stands just once
        // in the grid can serve a place line.
        markers_[key].push_back({column, row});
        // The actions run in the order of the key line, so a later tile on the same layer
        // overwrites an earlier one.
        for (const CellAction& action : found->second.actions) {
          switch (action.what) {
            case CellAction::What::Tile:
            case CellAction::What::Auto: {
              RoomTilemap* map = mapOf(action.target);
              if (!map) return Problem(Format("the layer {} has no tile set", action.target));
              // For Auto this 1 stays as the terrain flag, which ResolveAutotile turns into a real
              // tile when the room is built.
              std::uint16_t tile = 1;
              if (action.what == CellAction::What::Tile) {
                // The same cell always picks the same variant.
                const unsigned hash =
                    static_cast<unsigned>(column) * 73856093u ^ static_cast<unsigned>(row) * 19349663u;
                // The range 4-7 has 7 - 4 + 1 = 4 variants. Column 1 of row 0 hashes to 73856093,
                // which leaves 1 when divided by 4, so that cell gets tile 5.
                tile = static_cast<std::uint16_t>(action.first +
                                                  static_cast<int>(hash % (action.last - action.first + 1)));
              }
              // Indexed by the map's width and not the row's length, as a row may be shorter than
              // the map.
              map->cells[static_cast<std::size_t>(row) * width + column] = tile;
              break;
            }
            case CellAction::What::Solid: {
              // Only the first cell of a run places; the run's length is its stretch.
              if (column > 0 && cells[column - 1] == key) break;
              // In the row "WW.W", columns 0 and 3 place an instance, with runs of 2 and 1.
              // Characters are compared, not kinds, so two keys for the same kind do not join, and
              // neither do cells in different rows.
              int run = 1;
              while (column + run < static_cast<int>(cells.size()) && cells[column + run] == key) ++run;
              PlacedInstance& placed = gridPlaced_.emplace_back();
              placed.id = NextAutoId();
              if (!placed.id) return false;
              placed.kind = action.target;
              // This is the top left corner of the run, so the stretch covers its cells only for a
              // 16-pixel sprite with its origin there. "each" uses the middle of the cell instead.
              placed.x = column * kRoomCell;
              placed.y = row * kRoomCell;
              placed.look.xscale = run;
              // Applied after the position and stretch, so an xscale among the key's options
              // replaces the run's length.
              if (!ApplyOptions(placed, action.options, 0)) return false;
              break;
            }
            case CellAction::What::Each: {
              PlacedInstance& placed = gridPlaced_.emplace_back();
              placed.id = NextAutoId();
              if (!placed.id) return false;
              placed.kind = action.target;
              placed.x = column * kRoomCell + kRoomCell / 2.0;
              placed.y = row * kRoomCell + kRoomCell / 2.0;
              if (!ApplyOptions(placed, action.options, 0)) return false;
              break;
            }
          }
        }
      }
    }
    errorLine_ = 0;
    // The grid's instances come before those of the place lines, and BuildRoom creates them in
    // this order.
    for (const PlacedInstance& placed : gridPlaced_) room_.instances.push_back(placed);

    for (const auto& [words, line] : places_) {
      errorLine_ = line;
      PlacedInstance placed;
      if (words.size() < 4 || !ParseInt(words[1], placed.id) || !IsName(words[2])) {
        return Problem("place takes an id, a kind and a position");
      }
      if (placed.id < kFirstInstanceId) return Problem(Format("placed ids start at {}", kFirstInstanceId));
      // Finds two place lines with the same id. The grid cannot have taken it, as NextAutoId steps
      // over reserved ids.
      if (!TakeId(placed.id)) return false;
      placed.kind = words[2];
      std::size_t next = 4;
      if (words[3] == "rect") {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        // Both corner cells belong to the rectangle. "rect 2,1 4,1" covers 3 by 1 cells: x is (2 +
        // 4 + 1) / 2 * 16 = 56, y is (1 + 1 + 1) / 2 * 16 = 24, and the scales are 3 and 1.
        if (words.size() < 6 || !ParsePair(words[4], x1, y1) || !ParsePair(words[5], x2, y2) || x2 < x1 ||
            y2 < y1) {
          return Problem("rect takes the first and the last cell, X1,Y1 X2,Y2");
        }
        // A 16-pixel sprite with its origin in the middle, stretched over the cells.
        placed.x = (x1 + x2 + 1) / 2 * kRoomCell;
        placed.y = (y1 + y2 + 1) / 2 * kRoomCell;
        placed.look.xscale = x2 - x1 + 1;
        placed.look.yscale = y2 - y1 + 1;
        // The two corners take words 4 and 5, so the options start at 6 instead of 4.
        next = 6;
      } else if (!Position(words[3], placed.x, placed.y)) {
        return false;
      }
      if (!ApplyOptions(placed, words, next)) return false;
      room_.instances.push_back(std::move(placed));
    }
    errorLine_ = 0;
    return true;
  }

  // A view of the caller's text, which must stay alive until Parse returns.
  std::string_view text_;
  RoomData room_;
  std::string error_;
  int lineNumber_ = 0;
  int errorLine_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  int nextId_ = 0;
  std::optional<char> markerKey_;
  std::vector<TileLayer> layers_;
  std::vector<RoomLayer> backgrounds_;
  std::map<char, Legend> legend_;
  std::vector<std::string> grid_;
  // Runs parallel to grid_: the line of the map on which each row stands.
  std::vector<int> gridLines_;
  // The cells, as column and row, in which each character of the grid stands.
  std::map<char, std::vector<std::pair<int, int>>> markers_;
  std::vector<std::pair<std::vector<std::string>, int>> places_;
  std::vector<PlacedInstance> gridPlaced_;
  std::set<int> ids_;
  // Kept apart from ids_, because an id put there in advance would make TakeId call its own place
  // line a duplicate.
  std::set<int> reserved_;
};

}  // namespace

std::optional<RoomData> ParseRoomMap(std::string_view name, std::string_view text, std::string& error) {
  return MapParser(name, text).Parse(error);
}

/*
 * Turns JSON text into JsonValue trees and back. Parsing first scans the text for nesting depth,
 * then lets nlohmann's SAX parser drive Builder, which assembles the tree on its own stack of open
 * containers; the root is handed over only when the parser succeeds. Writing is one recursive walk
 * that appends to a single string. A kind mismatch never throws: const accessors hand out empty
 * values, while the non-const ones convert the value in place.
 */
#include "engine/io/json.h"

#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/base/format.h"
#include "engine/io/files.h"

namespace {

// The const accessors return references, so a value of another kind needs something lasting to
// refer to.
const std::string kEmptyString;
const JsonValue::Array kEmptyArray;
const JsonValue::Object kEmptyObject;

JsonError ErrorAt(std::string_view text, std::size_t index, std::string message) {
  // An offset past the end points just behind the last byte.
  index = std::min(index, text.size());
  JsonError error{.line = 1, .column = 1, .message = std::move(message)};
  for (std::size_t i = 0; i < index; ++i) {
    if (text[i] == '\n') {
      ++error.line;
      error.column = 1;
    } else {
      ++error.column;
    }
  }
  return error;
}

// The library's parser keeps its own stack, but the values we build are freed and compared by
// recursion, so deep nesting is refused before parsing starts.
std::optional<JsonError> CheckDepth(std::string_view text) {
  // Brackets inside strings must not count, hence the tracking of quotes and escapes. Brackets are
  // not matched by type here; a stray closer only lowers the count, and the parser stops at it
  // anyway.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      // Counted before the comparison, so 512 open containers pass and the 513th is refused, with
      // the error at its opening bracket.
      if (++depth > kJsonMaxDepth) return ErrorAt(text, i, Format("nested deeper than {}", kJsonMaxDepth));
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return std::nullopt;
}

// Builds our values straight from the parser's events, without a second tree in between.
class Builder : public nlohmann::json_sax<nlohmann::json> {
 public:
  // Only a view is kept, so the text must outlive the builder; parse_error counts lines in it.
  explicit Builder(std::string_view text) : text_(text) {}

  bool null() override { return Add(JsonValue()); }
  bool boolean(bool value) override { return Add(JsonValue(value)); }
  // Every number becomes a double, so integers beyond 2^53 may be rounded: 9007199254740993 turns
  // into 9007199254740992.
  bool number_integer(number_integer_t value) override { return Add(JsonValue(static_cast<double>(value))); }
  bool number_unsigned(number_unsigned_t value) override {
    return Add(JsonValue(static_cast<double>(value)));
  }
  bool number_float(number_float_t value, const string_t&) override { return Add(JsonValue(value)); }
  bool string(string_t& value) override { return Add(JsonValue(std::move(value))); }
  bool binary(binary_t&) override { return false; }
  bool start_object(std::size_t) override {
    open_.push_back(JsonValue::MakeObject());
    return true;
  }
  // The key waits here until its value is complete, which for a container is when it closes.
  bool key(string_t& value) override {
    keys_.push_back(std::move(value));
    return true;
  }
  bool end_object() override { return Close(); }
  bool start_array(std::size_t) override {
    open_.push_back(JsonValue::MakeArray());
    return true;
  }
  bool end_array() override { return Close(); }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) override {
    // The library counts the bytes read, the one that broke the text included.
    std::string message = ex.what();
    // The library puts its own id and position before the reason. Both are cut off, as JsonError
    // carries the position itself; a message without a column, such as one for a number overflow,
    // is kept whole.
    if (const std::size_t column = message.find("column "); column != std::string::npos) {
      if (const std::size_t colon = message.find(": ", column); colon != std::string::npos) {
        message.erase(0, colon + 2);
      }
    }
    // Position 0 stays 0, since subtracting from it would wrap around.
    error_ = ErrorAt(text_, position > 0 ? position - 1 : 0, std::move(message));
    return false;
  }

  JsonValue& Root() { return root_; }
  const JsonError& Error() const { return error_; }

 private:
  // Puts a finished value into the innermost open container, or makes it the root when none is
  // open. In {"a":{"b":1}} the keys stack up as a, b; the 1 takes b, then the closed inner object
  // takes a.
  bool Add(JsonValue value) {
    if (open_.empty()) {
      root_ = std::move(value);
    } else if (open_.back().IsArray()) {
      open_.back().Push(std::move(value));
    } else {
      // Set replaces an existing member, so a duplicate key keeps its first place and its last
      // value.
      open_.back().Set(keys_.back(), std::move(value));
      keys_.pop_back();
    }
    return true;
  }
  // The container must leave the stack before it is added, or Add would take it for its own
  // parent.
  bool Close() {
    JsonValue done = std::move(open_.back());
    open_.pop_back();
    return Add(std::move(done));
  }

  std::string_view text_;
  JsonValue root_;
  std::vector<JsonValue> open_;
  std::vector<std::string> keys_;
  JsonError error_;
};

void WriteString(std::string& out, const std::string& text) {
  out += '"';
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        // Without the cast, bytes from 0x80 up would be negative where char is signed and be
        // escaped as control characters. They pass unchanged, so UTF-8 stays readable.
        if (static_cast<unsigned char>(c) < 0x20) {
          out += Format("\\u{:04x}", static_cast<int>(c));
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void WriteNumber(std::string& out, double number) {
  if (!std::isfinite(number)) {
    out += "null";
    return;
  }
  // Enough for either form: the shortest text of a double takes at most 24 characters.
  char digits[32];
  std::to_chars_result written{};
  // Going through an integer writes a million as 1000000 rather than 1e+06, and negative zero as
  // 0. The limit also keeps the cast in range.
  if (number == std::trunc(number) && std::fabs(number) <= 0x1p53) {
    written = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(number));
  } else {
    // Gives the shortest text that reads back as the same double.
    written = std::to_chars(digits, digits + sizeof digits, number);
  }
  out.append(digits, written.ptr);
}

// `depth` is the level of the value itself; its items go one level deeper and its closing bracket
// returns to `depth`.
void Write(std::string& out, const JsonValue& value, int indent, int depth) {
  const auto newline = [&](int level) {
    if (indent <= 0) return;
    out += '\n';
    out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(level), ' ');
  };
  // GetKind casts the variant's index, so Kind and the variant must list their types in the same
  // order.
  switch (value.GetKind()) {
    case JsonValue::Kind::Null: out += "null"; break;
    case JsonValue::Kind::Bool: out += value.AsBool() ? "true" : "false"; break;
    case JsonValue::Kind::Number: WriteNumber(out, value.AsNumber()); break;
    case JsonValue::Kind::String: WriteString(out, value.AsString()); break;
    case JsonValue::Kind::Array: {
      out += '[';
      bool first = true;
      for (const JsonValue& item : value.Items()) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        Write(out, item, indent, depth + 1);
      }
      // An empty container stays on one line, as [].
      if (!value.Items().empty()) newline(depth);
      out += ']';
      break;
    }
    case JsonValue::Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [key, member] : value.Members()) {
        if (!first) out += ',';
        first = false;
        newline(depth + 1);
        WriteString(out, key);
        out += indent > 0 ? ": " : ":";
        Write(out, member, indent, depth + 1);
      }
      if (!value.Members().empty()) newline(depth);
      out += '}';
      break;
    }
  }
}

}  // namespace

bool JsonValue::AsBool() const {
  const bool* value = std::get_if<bool>(&value_);
  return value && *value;
}

double JsonValue::AsNumber() const {
  const double* value = std::get_if<double>(&value_);
  return value ? *value : 0;
}

const std::string& JsonValue::AsString() const {
  const std::string* value = std::get_if<std::string>(&value_);
  return value ? *value : kEmptyString;
}

const JsonValue::Array& JsonValue::Items() const {
  const Array* value = std::get_if<Array>(&value_);
  return value ? *value : kEmptyArray;
}

const JsonValue::Object& JsonValue::Members() const {
  const Object* value = std::get_if<Object>(&value_);
  return value ? *value : kEmptyObject;
}

// Constness picks the overload: even a mere read through a non-const value of another kind
// discards its content. Push relies on this conversion.
JsonValue::Array& JsonValue::Items() {
  if (!IsArray()) value_ = Array{};
  return std::get<Array>(value_);
}

JsonValue::Object& JsonValue::Members() {
  if (!IsObject()) value_ = Object{};
  return std::get<Object>(value_);
}

const JsonValue* JsonValue::Find(std::string_view key) const {
  for (const auto& member : Members()) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

JsonValue* JsonValue::Find(std::string_view key) {
  // Members() would turn another kind into an object, and a lookup must not change the value.
  if (!IsObject()) return nullptr;
  for (auto& member : Members()) {
    if (member.first == key) return &member.second;
  }
  return nullptr;
}

// The reference points into the member list, so adding or removing members later can invalidate
// it.
JsonValue& JsonValue::Set(std::string_view key, JsonValue value) {
  if (JsonValue* found = Find(key)) return *found = std::move(value);
  return Members().emplace_back(std::string(key), std::move(value)).second;
}

bool JsonValue::Remove(std::string_view key) {
  if (!IsObject()) return false;
  Object& members = Members();
  const auto found =
      std::find_if(members.begin(), members.end(), [&](const Member& m) { return m.first == key; });
  if (found == members.end()) return false;
  members.erase(found);
  return true;
}

std::string JsonError::Text() const { return Format("line {}, column {}: {}", line, column, message); }

JsonParseResult JsonParse(std::string_view text) {
  JsonParseResult result;
  if (auto tooDeep = CheckDepth(text)) {
    result.error = *tooDeep;
    return result;
  }
  Builder builder(text);
  // The library is strict by default: anything but whitespace after the value is an error too.
  if (!nlohmann::json::sax_parse(text.begin(), text.end(), &builder)) {
    result.error = builder.Error();
    return result;
  }
  result.value = std::move(builder.Root());
  result.ok = true;
  return result;
}

std::string JsonWrite(const JsonValue& value, int indent) {
  std::string out;
  Write(out, value, indent, 0);
  return out;
}

IoResult<JsonValue> JsonReadFile(std::string_view path) {
  auto text = FileReadText(path);
  if (!text) return IoResult<JsonValue>::Fail(text.error);
  JsonParseResult parsed = JsonParse(*text);
  if (!parsed) return IoResult<JsonValue>::Fail(Format("{}: {}", path, parsed.error.Text()));
  return std::move(parsed.value);
}

IoStatus JsonWriteFile(std::string_view path, const JsonValue& value, int indent) {
  return FileWriteText(path, JsonWrite(value, indent));
}

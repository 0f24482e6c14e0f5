/*
 * Binds the engine's data functions for mods and carries late results back to them. The bound
 * functions and the frame step share one Services object, reached through S(): a mod's call opens
 * a socket, starts a request or asks a question, and ModEngineFrame later collects the outcome and
 * passes it to Post, which builds a map and queues it in the world. The frame step first removes
 * what the previous results left behind and then polls, so a mod has to copy whatever it wants to
 * keep. ModEngineShutdown releases the sockets, the HTTP client, the buffers and the maps.
 */
#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "content/enemy.h"
#include "engine/base/format.h"
#include "engine/input/input.h"
#include "engine/input/prompts.h"
#include "engine/io/byte_buffer.h"
#include "engine/io/text.h"
#include "engine/net/http.h"
#include "engine/net/socket_pool.h"
#include "engine/runtime/world.h"
#include "engine/script/value.h"
#include "mods/api/mod_bind.h"
#include "mods/api/mod_engine.h"
#include "mods/mod_control.h"
#include "mods/mod_data.h"
#include "mods/mod_events.h"
#include "world/world_control.h"

// The engine's values, strings, arrays, sockets, byte buffers, JSON, HTTP and dialogs as mods call
// them. Sockets, requests and dialogs answer later: once a frame their results become maps that the
// world controller hands to the mods as "OnNetworkAsync", "OnHTTPAsync" and "OnDialogAsync", each map
// (and the buffer of a packet) living for that one frame.

using modapi::Bind;
using modapi::BindError;
using script::NativeCall;
using script::Value;

namespace {

constexpr std::size_t kMaxBufferBytes = 64u << 20;
// Buffers made by mods and buffers of arrived packets count towards this limit together.
constexpr std::size_t kMaxBuffers = 1024;

struct Services {
  SocketPool sockets;
  // Null until the first request and again after a shutdown; go through Http() to start a request,
  // as it makes the client when needed.
  std::unique_ptr<HttpClient> http;
  // Keyed by the id that mods hold. A std::map keeps references to its elements valid while others
  // are added or erased, so the reference from BufferOf lasts until that very buffer goes.
  std::map<int, ByteBuffer> buffers;
  // Goes only up, also across a shutdown, so a stale id does not come to name a newer buffer.
  int nextBuffer = 1;
  // What the last frame's results left behind: their maps and packet buffers.
  std::vector<std::int64_t> maps;
  std::vector<int> packetBuffers;
  // Ids of the questions that mods have asked and that are still unanswered. ModEngineFrame uses
  // them to tell the mods' answers from others.
  std::vector<int> prompts;
  // The interpreter whose store holds `maps`; a new mod controller starts a new store.
  const script::Interpreter* store = nullptr;
};
Services& S() {
  static Services services;
  return services;
}

HttpClient& Http() {
  if (!S().http) S().http = std::make_unique<HttpClient>();
  return *S().http;
}

// The reference is to the stored buffer itself. A fractional id raises an error even if its whole
// part names a buffer, so 3.5 does not reach buffer 3.
ByteBuffer& BufferOf(double id) {
  const auto found = S().buffers.find(ToInt(id));
  if (found == S().buffers.end() || id != std::floor(id)) throw BindError{Format("no such buffer {}", id)};
  return found->second;
}

// Throws when the limit is reached, which is fine inside a bound function, where Wrap catches it.
// A caller outside one has to test the limit first, as ModEngineFrame does.
int AddBuffer(ByteBuffer buffer) {
  if (S().buffers.size() >= kMaxBuffers) throw BindError{"too many buffers"};
  const int id = S().nextBuffer++;
  S().buffers.emplace(id, std::move(buffer));
  return id;
}

SocketKind KindOfSocket(double type) {
  if (type == 0) return SocketKind::Tcp;
  if (type == 1) return SocketKind::Udp;
  throw BindError{"socket types are 0 (TCP) and 1 (UDP)"};
}

// A view of the first `size` bytes, from the start of the buffer and not from its read position.
// The size is cut to what the buffer holds: for a buffer of 100 bytes, 500 gives 100 and -1 gives
// 0. The view borrows the buffer's memory, so use it before the buffer is changed or erased.
std::span<const std::uint8_t> BufferBytes(double buffer, double size) {
  ByteBuffer& bytes = BufferOf(buffer);
  const std::size_t count =
      std::clamp<std::size_t>(size < 0 ? 0 : static_cast<std::size_t>(ToInt64(size)), 0, bytes.Size());
  return bytes.Bytes().first(count);
}

// The number is cast straight to BufferType, so the order of that enumeration is part of what mods
// rely on.
BufferType TypeOf(double type) {
  const int t = ToInt(type);
  if (t < 1 || t > 13 || type != std::floor(type)) throw BindError{"buffer data types are 1 to 13"};
  return static_cast<BufferType>(t);
}

// An asynchronous result for the mods, as a map of the interpreter's store.
void Post(AsyncKind kind, int request, const std::vector<std::pair<std::string, Value>>& entries) {
  // Without a controller there is no store to hold the map, so the result is dropped.
  ModControl* control = TheModControl();
  if (!control) return;
  script::ContainerStore& store = control->Interpreter().Containers();
  const std::int64_t map = store.Create(script::BoxKind::Map);
  // ModEngineFrame compares this with the current interpreter before it destroys any map, since an
  // id from one store must not be used in another.
  S().store = &control->Interpreter();
  for (const auto& [key, value] : entries) store.MapSet(map, Value(key), value);
  S().maps.push_back(map);
  TheWorld().PostAsync(
      {.kind = kind, .request = request, .payload = ModAsyncResult{static_cast<double>(map)}});
}

// The vector comes by reference, so array_set and array_copy_range change the mod's own array
// through it.
std::vector<Value>& Items(const Value& array) { return array.Items(); }

}  // namespace

void ModEngineFrame() {
  Services& s = S();
  ModControl* control = TheModControl();
  // The ids belong to a store that is no longer the current one, so they are forgotten without a
  // Destroy, which could otherwise hit unrelated maps of the new store.
  if (!control || s.store != &control->Interpreter()) s.maps.clear();
  if (control) {
    s.store = &control->Interpreter();
    for (const std::int64_t map : s.maps)
      control->Interpreter().Containers().Destroy(script::BoxKind::Map, map);
  }
  s.maps.clear();
  // A mod may have deleted a packet's buffer already. Erasing an absent key does nothing, and ids
  // are not used twice, so no other buffer can be lost here.
  for (const int buffer : s.packetBuffers) s.buffers.erase(buffer);
  s.packetBuffers.clear();
  // Nothing is polled without a controller, because Post would drop whatever was taken out.
  if (!control) return;

  for (SocketEvent& event : s.sockets.Poll()) {
    std::vector<std::pair<std::string, Value>> entries{{"type", Value(static_cast<int>(event.type))},
                                                       {"id", Value(event.id)},
                                                       {"socket", Value(event.socket)},
                                                       {"ip", Value(event.ip)},
                                                       {"port", Value(event.port)}};
    if (event.type == SocketEvent::Type::ConnectFinished)
      entries.emplace_back("succeeded", Value(event.succeeded));
    // The limit is tested here because AddBuffer would throw outside any bound call. When no
    // buffer is free the event is still posted, but without its "buffer" and "size" entries.
    if (event.type == SocketEvent::Type::Data && s.buffers.size() < kMaxBuffers) {
      const std::size_t size = event.data.size();
      const int buffer = AddBuffer(ByteBuffer::FromBytes(event.data, BufferKind::Grow));
      s.packetBuffers.push_back(buffer);
      entries.emplace_back("buffer", Value(buffer));
      entries.emplace_back("size", Value(static_cast<double>(size)));
    }
    Post(AsyncKind::Networking, event.id, entries);
  }
  // Tests the pointer instead of calling Http(), so that no client is made just to be polled.
  if (s.http) {
    for (HttpEvent& event : s.http->Poll()) {
      Post(AsyncKind::Http, event.id,
           {{"id", Value(event.id)},
            {"status", Value(event.status)},
            {"http_status", Value(static_cast<double>(event.code))},
            {"result", Value(event.body)}});
    }
  }
  if (Input* devices = WorldDevices()) {
    for (const PromptAnswer& answer : devices->PromptQueue().TakeAnswers()) {
      // std::erase returns how many ids it removed: 0 means that no mod asked this question, and a
      // match also takes the question off the waiting list.
      if (!std::erase(s.prompts, answer.id)) {
        // Not asked by a mod; the game's own asker never takes answers, so nothing is lost.
        continue;
      }
      // "result" holds the number if the answer has no text and a value other than 0, and the text
      // otherwise, while "value" holds the number in either case.
      Post(AsyncKind::Dialog, answer.id,
           {{"id", Value(answer.id)},
            {"status", Value(answer.ok)},
            {"result", answer.text.empty() && answer.value != 0 ? Value(answer.value) : Value(answer.text)},
            {"value", Value(answer.value)}});
    }
  }
}

void ModEngineShutdown() {
  ModEngineFreeSurfaces();
  EnemyClearAdded();
  Services& s = S();
  s.sockets.Clear();
  s.http.reset();
  s.buffers.clear();
  s.packetBuffers.clear();
  // The maps live in the controller's interpreter, so they can be destroyed only while there is a
  // controller; without one just their ids are forgotten.
  if (ModControl* control = TheModControl()) {
    for (const std::int64_t map : s.maps)
      control->Interpreter().Containers().Destroy(script::BoxKind::Map, map);
  }
  s.maps.clear();
}

// Bind turns each lambda into a plain function pointer, so none of them can capture anything:
// shared state is reached through S(), and a function that needs the interpreter takes NativeCall&
// first. A BindError thrown in a body is caught by Wrap and ends the mod's call with an error,
// just like a bad argument.
void ModEngineDataInit(script::Interpreter& in) {
  // --- Values and types (the language's own string(), typeof() and is_ tests stand beside these) ---
  Bind(in, "real(val:any)", [](Value v) -> double {
    if (v.IsNumeric()) return v.Number();
    if (v.IsString()) {
      const std::string text(v.Text());
      char* end = nullptr;
      // strtod reads as much of the start as forms a number, so "12abc" gives 12. If it reads
      // nothing, as with "abc", `end` stays at the start and the call raises an error.
      const double number = std::strtod(text.c_str(), &end);
      if (end == text.c_str()) throw BindError{Format("\"{}\" is not a number", text)};
      return number;
    }
    throw BindError{"expected a number or a text"};
  });
  Bind(in, "bool(val:any)", [](Value v) { return v.Truthy(); });
  Bind(in, "int64(val:any)", [](Value v) -> double {
    // Unlike real(), a text without a number gives 0 here and no error. The result goes back as a
    // double, so whole numbers beyond 2^53 may be rounded.
    return static_cast<double>(
        ToInt64(v.IsNumeric() ? v.Number() : std::strtod(modapi::ValueText(v).c_str(), nullptr)));
  });
  Bind(in, "ptr(val:any)", [](Value v) { return v.IsNumeric() ? std::trunc(v.Number()) : 0.0; });
  Bind(in, "is_real(val:any)", [](Value v) { return v.Type() == script::ValueType::Number; });
  Bind(in, "is_int32(val:any)", [](Value v) {
    return v.Type() == script::ValueType::Number && std::floor(v.Number()) == v.Number() &&
           std::abs(v.Number()) <= 2147483647.0;
  });
  // The bound is strict because 2^63 is one more than the largest 64-bit integer. Infinity equals
  // its own floor but fails this bound, and NaN fails the comparison with its floor.
  Bind(in, "is_int64(val:any)", [](Value v) {
    return v.Type() == script::ValueType::Number && std::floor(v.Number()) == v.Number() &&
           std::abs(v.Number()) < 0x1p63;
  });
  Bind(in, "is_ptr(val:any)", [](Value) { return false; });
  Bind(in, "is_vec3(val:any)", [](Value) { return false; });
  Bind(in, "is_vec4(val:any)", [](Value) { return false; });
  // Only the length is tested: an array of 16 items passes, whatever the items are.
  Bind(in, "is_matrix(val:any)", [](Value v) { return v.IsArray() && Items(v).size() == 16; });
  Bind(in, "is_infinity(val:any)", [](Value v) { return v.IsNumeric() && std::isinf(v.Number()); });

  // --- Strings: what the language's own string functions leave out ---
  Bind(in, "string_format(val:number, tot:number, dec:number)",
       [](double value, double total, double decimals) {
         return TextFormatNumber(value, std::clamp(ToInt(total), 0, 64), std::clamp(ToInt(decimals), 0, 32));
       });
  Bind(in, "ansi_char(val:number)", [](double code) {
    const int c = ToInt(code);
    if (c < 0 || c > 255) return std::string();
    return std::string(1, static_cast<char>(c));
  });
  Bind(in, "string_ord_at(str:string, index:number)",
       [](std::string text, double index) -> double { return TextCodeAt(text, ToInt(index)); });
  Bind(in, "string_byte_at(str:string, index:number)",
       [](std::string text, double index) -> double { return TextByteAt(text, ToInt(index)); });
  Bind(in, "string_set_byte_at(str:string, index:number, val:number)",
       [](std::string text, double index, double byte) {
         const int at = ToInt(index);
         // Byte places count from 1, so a text of 3 bytes has the places 1 to 3.
         if (at < 1 || at > static_cast<int>(text.size())) throw BindError{"no byte at that place"};
         return TextSetByteAt(text, at, std::clamp(ToInt(byte), 0, 255));
       });
  Bind(in, "string_delete(str:string, index:number, count:number)",
       [](std::string text, double index, double count) {
         return TextDelete(text, ToInt(index), ToInt(count));
       });
  Bind(in, "string_insert(substr:string, str:string, index:number)",
       [](std::string part, std::string text, double index) {
         if (text.size() + part.size() > (16u << 20)) throw BindError{"the text would be too long"};
         return TextInsert(part, text, ToInt(index));
       });
  Bind(in, "string_letters(str:string)", [](std::string text) { return TextLetters(text); });
  Bind(in, "string_digits(str:string)", [](std::string text) { return TextDigits(text); });
  Bind(in, "string_lettersdigits(str:string)", [](std::string text) { return TextLettersDigits(text); });
  Bind(in, "string_hash_to_newline(str:string)", [](std::string text) { return TextHashToNewline(text); });

  // --- Arrays ---
  Bind(in, "array_length_1d(variable:array)", [](Value a) { return static_cast<double>(Items(a).size()); });
  Bind(in, "array_length_2d(variable:array, index:number)", [](Value a, double index) -> double {
    const auto& items = Items(a);
    const int at = ToInt(index);
    // A row that is out of range or is no array has length 0, where array_get would raise an error
    // for a bad index.
    if (at < 0 || at >= static_cast<int>(items.size()) || !items[at].IsArray()) return 0;
    return static_cast<double>(items[at].Items().size());
  });
  Bind(in, "array_height_2d(variable:array)", [](Value a) { return static_cast<double>(Items(a).size()); });
  Bind(in, "array_equals(var1:array, var2:array)", [](Value a, Value b) {
    const auto& x = Items(a);
    const auto& y = Items(b);
    if (x.size() != y.size()) return false;
    for (std::size_t i = 0; i < x.size(); ++i) {
      if (!script::Equal(x[i], y[i])) return false;
    }
    return true;
  });
  Bind(in, "array_copy_range(dest:array, dest_index:number, src:array, src_index:number, length:number)",
       [](NativeCall& call, Value dest, double destIndex, Value src, double srcIndex, double length) {
         // Copied first, so that source and destination may be the same array with overlapping
         // ranges, and so that resizing the destination cannot disturb the source.
         const std::vector<Value> from = Items(src);
         const int start = ToInt(srcIndex);
         const int at = ToInt(destIndex);
         if (start < 0 || at < 0) throw BindError{"indexes start at 0"};
         // Cut to what the source has from `start` on: with 5 items, start 3 and length 10, the
         // count is 2. A start past the end gives 0.
         const int count = std::clamp(ToInt(length), 0, std::max(0, static_cast<int>(from.size()) - start));
         const std::size_t end = static_cast<std::size_t>(at) + static_cast<std::size_t>(count);
         if (end > (1u << 22)) throw BindError{"the array would be too long"};
         std::vector<Value>& to = Items(dest);
         if (to.size() < end) {
           call.interpreter.CheckArray(end);
           to.resize(end);
         }
         for (int i = 0; i < count; ++i) to[at + i] = from[start + i];
         call.interpreter.Account(dest.ArrayObj());
         call.interpreter.Adopt(dest.ArrayObj());
       });
  Bind(in, "array_get(variable:array, index:number)", [](Value a, double index) -> Value {
    const auto& items = Items(a);
    // The index is cut to a whole number when it is used: with 3 items, 2.9 reads item 2, while 3
    // raises an error.
    if (index < 0 || index >= static_cast<double>(items.size())) throw BindError{"index out of range"};
    return items[static_cast<std::size_t>(index)];
  });
  Bind(in, "array_set(variable:array, index:number, val:any)",
       [](NativeCall& call, Value a, double index, Value value) {
         if (index < 0 || index >= (1u << 22)) throw BindError{"index out of range"};
         auto& items = Items(a);
         // Writing past the end lengthens the array: index 5 in an array of 2 items makes it 6
         // long, with default values at 2 to 4.
         if (items.size() <= static_cast<std::size_t>(index)) {
           call.interpreter.CheckArray(static_cast<std::size_t>(index) + 1);
           items.resize(static_cast<std::size_t>(index) + 1);
         }
         items[static_cast<std::size_t>(index)] = std::move(value);
         call.interpreter.Account(a.ArrayObj());
         call.interpreter.Adopt(a.ArrayObj());
       });

  // --- Networking ---
  Bind(in, "network_create_server(type:number, port:number, maxclients:number)",
       [](double type, double port, double max) {
         return S().sockets.CreateServer(KindOfSocket(type), ToInt(port), ToInt(max));
       });
  Bind(in, "network_create_socket(type:number)",
       [](double type) { return S().sockets.CreateSocket(KindOfSocket(type)); });
  Bind(in, "network_create_socket_ext(type:number, port:number)", [](double type, double port) {
    return S().sockets.CreateSocketOnPort(KindOfSocket(type), ToInt(port));
  });
  Bind(in, "network_connect(socket:number, url:string, port:number)",
       [](double socket, std::string url, double port) {
         S().sockets.SetConnectTimeout(5000);
         return S().sockets.Connect(ToInt(socket), url, ToInt(port));
       });
  Bind(in, "network_send_packet(socket:number, bufferid:number, size:number)",
       [](double socket, double buffer, double size) {
         return S().sockets.Send(ToInt(socket), BufferBytes(buffer, size));
       });
  Bind(in, "network_send_broadcast(socket:number, port:number, bufferid:number, size:number)",
       [](double socket, double port, double buffer, double size) {
         return S().sockets.Broadcast(ToInt(socket), ToInt(port), BufferBytes(buffer, size));
       });
  Bind(in, "network_destroy(socket:number)", [](double socket) { S().sockets.Destroy(ToInt(socket)); });

  // --- Byte buffers ---
  Bind(in, "buffer_create(size:number, type:number, alignment:number)",
       [](double size, double type, double alignment) {
         // Written as a negated range so that NaN is refused as well, before the size is cast to
         // an unsigned type.
         if (!(size >= 0 && size <= static_cast<double>(kMaxBufferBytes)))
           throw BindError{"a buffer holds 0 to 64 MiB"};
         const int kind = ToInt(type);
         if (kind < 0 || kind > 3) throw BindError{"buffer kinds are 0 to 3"};
         const int align = std::clamp(ToInt(alignment), 1, 1024);
         return AddBuffer(ByteBuffer(static_cast<std::size_t>(size), static_cast<BufferKind>(kind),
                                     static_cast<std::size_t>(align)));
       });
  Bind(in, "buffer_delete(buffer:number)", [](double buffer) {
    // Called only for its check, so that deleting an unknown buffer raises an error instead of
    // passing silently.
    BufferOf(buffer);
    S().buffers.erase(ToInt(buffer));
  });
  Bind(in, "buffer_write(buffer:number, type:number, value:any)",
       [](double buffer, double type, Value value) {
         ByteBuffer& bytes = BufferOf(buffer);
         const BufferType t = TypeOf(type);
         BufferValue written;
         if (t == BufferType::String || t == BufferType::Text) {
           written = modapi::ValueText(value);
         } else if (t == BufferType::U64) {
           // Goes through a signed 64-bit integer, so -1 is written as the largest unsigned value.
           written = static_cast<std::uint64_t>(ToInt64(value.IsNumeric() ? value.Number() : 0));
         } else {
           written = value.IsNumeric() ? value.Number() : 0.0;
         }
         if (bytes.Kind() == BufferKind::Grow && bytes.Size() > kMaxBufferBytes)
           throw BindError{"the buffer is full"};
         // Mods get 0 for a value that was written and -1 for one that was not.
         return bytes.Write(t, written) ? 0 : -1;
       });
  Bind(in, "buffer_read(buffer:number, type:number)", [](double buffer, double type) -> Value {
    const auto read = BufferOf(buffer).Read(TypeOf(type));
    // A failed read gives undefined, not an error, so a mod can tell it from a 0 that was really
    // stored.
    if (!read) return {};
    if (const auto* text = std::get_if<std::string>(&*read)) return Value(*text);
    // Script numbers are doubles, so a large value loses its low bits: 9007199254740993 arrives as
    // 9007199254740992.
    if (const auto* big = std::get_if<std::uint64_t>(&*read)) return Value(static_cast<double>(*big));
    return Value(std::get<double>(*read));
  });
  Bind(in, "buffer_tell(buffer:number)",
       [](double buffer) { return static_cast<double>(BufferOf(buffer).Tell()); });

  // --- JSON: a map of the calling mod's own, which it reads at once and which goes with its program ---
  Bind(in, "json_decode(string:string)", [](NativeCall& call, std::string text) -> Value {
    // A text that is no JSON object gives -1, as the engine's decoder does.
    const auto parsed = nlohmann::json::parse(text, nullptr, false);
    // This parse only checks the text, with exceptions turned off, and JsonTextToMap is then given
    // the text itself. Valid JSON with another top level, such as [1,2], also gives -1.
    if (parsed.is_discarded() || !parsed.is_object()) return Value(-1);
    return JsonTextToMap(call.interpreter, text);
  });

  // --- HTTP ---
  Bind(in, "http_get(url:string)", [](std::string url) { return Http().Get(url); });
  Bind(in, "http_post_string(url:string, string:string)",
       [](std::string url, std::string body) { return Http().Post(url, body); });

  // --- Dialogs: the answer comes as "OnDialogAsync" ---
  Bind(in, "get_string_async(message:string, default:string)",
       [](std::string message, std::string text) -> double {
         Input* devices = WorldDevices();
         // With no input devices nothing is asked: the mod gets -1 and no answer event will
         // follow.
         if (!devices) return -1;
         const int id = devices->PromptQueue().AskText(std::move(message), std::move(text));
         // Without this entry ModEngineFrame would take the answer for someone else's and skip it.
         // The id returned is the one that comes back as "id" in the event.
         S().prompts.push_back(id);
         return id;
       });
  Bind(in, "get_integer_async(message:string, default:number)",
       [](std::string message, double value) -> double {
         Input* devices = WorldDevices();
         if (!devices) return -1;
         const int id = devices->PromptQueue().AskInteger(std::move(message), value);
         // Recorded in the same list as the text questions, since both kinds of answer come out of
         // one queue.
         S().prompts.push_back(id);
         return id;
       });
}

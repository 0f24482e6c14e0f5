// The functions that every program has: maths, text, arrays, and the lists, maps and grids kept in the
// container store. None of them reaches files, processes or the network. Text is UTF-8 and is counted
// and cut by characters; positions count from 0.

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/base/math.h"
#include "engine/io/text.h"
#include "engine/script/error.h"
#include "engine/script/interpreter.h"

namespace script {
namespace {

using Call = NativeCall;

// Byte offsets of each character of a UTF-8 text, with the text's length at the end.
std::vector<std::size_t> CharacterStarts(std::string_view text) {
  // Every byte except a UTF-8 continuation byte (binary 10xxxxxx) starts a character. "aé" is the
  // bytes 61 C3 A9 and gives 0, 1, 3, so character i lies between entries i and i + 1. An empty
  // text gives the single entry 0; the result is therefore never empty and size() - 1 is the
  // number of characters.
  CountScriptWork(text.size());
  std::vector<std::size_t> starts;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) starts.push_back(i);
  }
  starts.push_back(text.size());
  return starts;
}

// Uses the same test as CharacterStarts but builds no list, for callers that need only the number.
std::size_t CharacterCount(std::string_view text) {
  CountScriptWork(text.size());
  std::size_t count = 0;
  for (char c : text) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return count;
}

// A count or position given by mod code: whole, and clamped into what a size can be.
std::int64_t Whole(double value) { return ToInt64(std::floor(value)); }

// Turns bytes into budget units, 16 to one, with the remainder dropped. Callers with another price
// scale their figure first: a size times 16 costs one unit per item, and times 4 costs a quarter
// of a unit.
void Charge(Call& call, std::size_t units) { call.interpreter.Charge(static_cast<std::int64_t>(units / 16)); }

// Checks the length only once the text exists. A function whose result can grow far beyond its
// arguments has to check before or while it builds, as string_repeat and string_replace_all do.
Value MakeText(Call& call, std::string text) {
  call.interpreter.CheckString(text.size());
  return Value(text);
}

// Gives the array's own items and not a copy, so changes made through the reference are seen by
// the script. Use it only for a parameter that the signature declares as an array.
std::vector<Value>& ArrayArg(Call& call, std::size_t index) { return call.Arg(index).Items(); }

// Combines all arguments from left to right, starting from a value that leaves the first one
// unchanged. An argument that is not numeric ends the call with the function's own name in the
// message.
double Fold(Call& call, double start, double (*step)(double, double)) {
  double result = start;
  for (const Value& value : call.args) {
    if (!value.IsNumeric())
      call.interpreter.Fail(std::string(call.name) + ": every argument must be a number");
    result = step(result, value.Number());
  }
  return result;
}

// Unbox only notes its error for when the function returns and gives -1. Failing here leaves at
// once, so no store method is called with that -1. The argument number in the message counts from
// 0.
std::int64_t UnboxArg(Call& call, std::size_t index, BoxKind kind) {
  std::int64_t handle = call.interpreter.Unbox(call.Arg(index), kind);
  if (handle < 0)
    call.interpreter.Fail("argument " + std::to_string(index) + " must be a live " +
                          std::string(BoxKindName(kind)));
  return handle;
}

// Reads a position that must be exact: 1.5 is refused and not rounded. With endAllowed the size
// itself is accepted too, which insertion needs in order to append.
std::size_t Index(Call& call, std::size_t argument, std::size_t size, bool endAllowed) {
  double number = call.Number(argument);
  // The comparisons are made on the double, before the cast, because casting a double that does
  // not fit a size is undefined. NaN fails the first test since it differs from everything, and
  // infinity fails the one against the size.
  if (number != std::floor(number) || number < 0 || number > static_cast<double>(size) ||
      (!endAllowed && number == static_cast<double>(size))) {
    call.interpreter.Fail("index " + NumberToText(number) + " is outside 0 to " +
                          std::to_string(endAllowed ? size : size - 1));
  }
  return static_cast<std::size_t>(number);
}

// Strings compare byte by byte, so "Z" comes before "a"; for UTF-8 that is also the order of the
// character codes. Fail does not return, which is why the last path has no return statement.
bool Less(Call& call, const Value& a, const Value& b) {
  if (a.IsNumeric() && b.IsNumeric()) return a.Number() < b.Number();
  if (a.IsString() && b.IsString()) return a.Text() < b.Text();
  call.interpreter.Fail("array_sort sorts numbers or strings, not a mix");
}

// Pairs a signature string with a plain function pointer. The lambdas in the tables must therefore
// capture nothing and take whatever they need from the Call.
struct Entry {
  const char* signature;
  Value (*function)(Call&);
};

// Takes a double, so that int results such as GridWidth's are widened before a Value is made from
// them.
Value Number(double value) { return Value(value); }

// These entries rely on the number types in their signatures, because c.Number gives 0 for
// anything that is not numeric. A result outside a function's domain goes back to the script as a
// value: sqrt(-1) is NaN, which is_nan can test, and ln(0) is minus infinity. round uses
// nearbyint, which in the default rounding mode takes halves to the even neighbour, so 2.5 gives 2
// and 3.5 gives 4.
const Entry kMaths[] = {
    {"abs(x:number)", [](Call& c) { return Number(std::fabs(c.Number(0))); }},
    {"sign(x:number)", [](Call& c) { return Number(Sign(c.Number(0))); }},
    {"floor(x:number)", [](Call& c) { return Number(std::floor(c.Number(0))); }},
    {"ceil(x:number)", [](Call& c) { return Number(std::ceil(c.Number(0))); }},
    {"round(x:number)", [](Call& c) { return Number(std::nearbyint(c.Number(0))); }},
    {"frac(x:number)", [](Call& c) { return Number(Frac(c.Number(0))); }},
    {"sqrt(x:number)", [](Call& c) { return Number(std::sqrt(c.Number(0))); }},
    {"power(x:number, y:number)", [](Call& c) { return Number(std::pow(c.Number(0), c.Number(1))); }},
    {"exp(x:number)", [](Call& c) { return Number(std::exp(c.Number(0))); }},
    {"ln(x:number)", [](Call& c) { return Number(std::log(c.Number(0))); }},
    {"log10(x:number)", [](Call& c) { return Number(std::log10(c.Number(0))); }},
    {"log2(x:number)", [](Call& c) { return Number(std::log2(c.Number(0))); }},
    {"sin(radians:number)", [](Call& c) { return Number(std::sin(c.Number(0))); }},
    {"cos(radians:number)", [](Call& c) { return Number(std::cos(c.Number(0))); }},
    {"tan(radians:number)", [](Call& c) { return Number(std::tan(c.Number(0))); }},
    {"arcsin(x:number)", [](Call& c) { return Number(std::asin(c.Number(0))); }},
    {"arccos(x:number)", [](Call& c) { return Number(std::acos(c.Number(0))); }},
    {"arctan(x:number)", [](Call& c) { return Number(std::atan(c.Number(0))); }},
    {"arctan2(y:number, x:number)", [](Call& c) { return Number(std::atan2(c.Number(0), c.Number(1))); }},
    {"degtorad(degrees:number)", [](Call& c) { return Number(Radians(c.Number(0))); }},
    {"radtodeg(radians:number)", [](Call& c) { return Number(Degrees(c.Number(0))); }},
    {"min(...x:number)",
     [](Call& c) {
       // A rest parameter may be empty, and Fold would then hand back its starting value,
       // infinity. A NaN among the arguments is passed over, because the comparison inside
       // std::min is false for it.
       if (c.Count() == 0) c.interpreter.Fail("min needs at least one number");
       return Number(Fold(c, INFINITY, [](double a, double b) { return std::min(a, b); }));
     }},
    {"max(...x:number)",
     [](Call& c) {
       // Without this, max() would give minus infinity.
       if (c.Count() == 0) c.interpreter.Fail("max needs at least one number");
       return Number(Fold(c, -INFINITY, [](double a, double b) { return std::max(a, b); }));
     }},
    {"mean(...x:number)",
     [](Call& c) {
       // Without this, mean() would divide 0 by 0 and give NaN. For 2, 4 and 9 the sum is 15 and
       // the result 5.
       if (c.Count() == 0) c.interpreter.Fail("mean needs at least one number");
       return Number(Fold(c, 0, [](double a, double b) { return a + b; }) / static_cast<double>(c.Count()));
     }},
    {"clamp(x:number, low:number, high:number)",
     [](Call& c) { return Number(Clamp(c.Number(0), c.Number(1), c.Number(2))); }},
    {"lerp(from:number, to:number, amount:number)",
     [](Call& c) { return Number(Lerp(c.Number(0), c.Number(1), c.Number(2))); }},
    {"point_distance(x1:number, y1:number, x2:number, y2:number)",
     [](Call& c) { return Number(PointDistance(c.Number(0), c.Number(1), c.Number(2), c.Number(3))); }},
    {"point_direction(x1:number, y1:number, x2:number, y2:number)",
     [](Call& c) { return Number(PointDirection(c.Number(0), c.Number(1), c.Number(2), c.Number(3))); }},
    {"lengthdir_x(length:number, direction:number)",
     [](Call& c) { return Number(LengthDirX(c.Number(0), c.Number(1))); }},
    {"lengthdir_y(length:number, direction:number)",
     [](Call& c) { return Number(LengthDirY(c.Number(0), c.Number(1))); }},
    {"angle_difference(to:number, from:number)",
     [](Call& c) { return Number(AngleDifference(c.Number(0), c.Number(1))); }},
    {"is_nan(x:number)", [](Call& c) { return Value(std::isnan(c.Number(0))); }},
};

// The type tests look at the exact type, so is_number is false for true and false, which have the
// type Bool. Their parameters carry no type name, since they must accept whatever a script passes.
const Entry kValues[] = {
    {"typeof(value)", [](Call& c) { return Value(TypeName(c.Arg(0).Type())); }},
    {"is_number(value)", [](Call& c) { return Value(c.Arg(0).Type() == ValueType::Number); }},
    {"is_bool(value)", [](Call& c) { return Value(c.Arg(0).Type() == ValueType::Bool); }},
    {"is_string(value)", [](Call& c) { return Value(c.Arg(0).IsString()); }},
    {"is_array(value)", [](Call& c) { return Value(c.Arg(0).IsArray()); }},
    {"is_undefined(value)", [](Call& c) { return Value(c.Arg(0).IsUndefined()); }},
    {"string(value)",
     [](Call& c) { return MakeText(c, ToText(c.Arg(0), c.interpreter.LimitsInForce().stringBytes)); }},
    {"number(value)",
     [](Call& c) {
       // Numeric values pass straight through. A string is read as a whole after the spaces at its
       // ends are dropped; tabs and line breaks are not removed and make it fail.
       const Value& value = c.Arg(0);
       if (value.IsNumeric()) return Number(value.Number());
       if (!value.IsString()) c.interpreter.Fail("number() reads a number or a string");
       std::string_view text = value.Text();
       CountScriptWork(text.size());
       while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
       while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
       // from_chars does not accept a leading plus, so it is removed here to let "+5" read as 5.
       if (!text.empty() && text.front() == '+') text.remove_prefix(1);
       double number = 0;
       auto result = std::from_chars(text.data(), text.data() + text.size(), number);
       // The end pointer must reach the end of the text: "12px" stops at the p and is refused. A
       // number too large for a double, such as "1e999", is refused through the error code.
       if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size()) {
         c.interpreter.Fail("\"" + std::string(value.Text().substr(0, 40)) + "\" is not a number");
       }
       return Number(number);
     }},
    {"assert(condition, ?message:string)",
     [](Call& c) {
       // The count of arguments decides which text is used, because c.Text gives "" for a message
       // that was left out.
       if (!c.Arg(0).Truthy()) c.interpreter.Fail(c.Count() > 1 ? c.Text(1) : "assertion failed");
       return Value();
     }},
    {"error(message:string)", [](Call& c) -> Value { c.interpreter.Fail(c.Text(0)); }},
};

// Positions and lengths are in characters, while the views underneath work in bytes. Functions
// that cut a text go through CharacterStarts to translate, and pay for a walk over the whole text
// even when they take one character.
const Entry kStrings[] = {
    {"string_length(text:string)",
     [](Call& c) { return Number(static_cast<double>(CharacterCount(c.Arg(0).Text()))); }},
    {"string_byte_length(text:string)",
     [](Call& c) { return Number(static_cast<double>(c.Arg(0).Text().size())); }},
    {"string_char_at(text:string, index:number)",
     [](Call& c) {
       std::string_view text = c.Arg(0).Text();
       auto starts = CharacterStarts(text);
       double index = c.Number(1);
       // A position outside the text gives an empty string and no error. A fraction is cut off by
       // the cast below, so 1.7 reads character 1.
       if (index < 0 || index >= static_cast<double>(starts.size() - 1)) return Value("");
       std::size_t at = static_cast<std::size_t>(index);
       return Value(text.substr(starts[at], starts[at + 1] - starts[at]));
     }},
    {"string_copy(text:string, start:number, count:number)",
     [](Call& c) {
       std::string_view text = c.Arg(0).Text();
       auto starts = CharacterStarts(text);
       std::int64_t characters = static_cast<std::int64_t>(starts.size() - 1);
       // The start must be clamped first, since the room left after it is the upper bound for the
       // count and must not be negative. string_copy("héllo", 3, 10) has 5 characters, so the
       // count drops to 2 and the result is "lo". A negative start becomes 0 without shortening
       // the count.
       std::int64_t from = std::clamp<std::int64_t>(Whole(c.Number(1)), 0, characters);
       std::int64_t count = std::clamp<std::int64_t>(Whole(c.Number(2)), 0, characters - from);
       return Value(text.substr(starts[from], starts[from + count] - starts[from]));
     }},
    {"string_pos(part:string, text:string)",
     [](Call& c) {
       std::string_view text = c.Arg(1).Text();
       CountScriptWork(text.size());
       // The search gives a byte offset; counting the characters in front of it turns that into a
       // position. For "l" in "héllo" the offset is 3, the text before it is "hé", and the result
       // is 2. An empty part is found at 0.
       std::size_t at = text.find(c.Arg(0).Text());
       return Number(at == std::string_view::npos ? -1.0
                                                  : static_cast<double>(CharacterCount(text.substr(0, at))));
     }},
    {"string_count(part:string, text:string)",
     [](Call& c) {
       CountScriptWork(c.Arg(1).Text().size());
       return Number(TextCount(c.Arg(0).Text(), c.Arg(1).Text()));
     }},
    {"string_upper(text:string)", [](Call& c) { return Value(TextUpper(c.Arg(0).Text())); }},
    {"string_lower(text:string)", [](Call& c) { return Value(TextLower(c.Arg(0).Text())); }},
    {"string_trim(text:string)",
     [](Call& c) {
       std::string_view text = c.Arg(0).Text();
       CountScriptWork(text.size());
       std::size_t first = text.find_first_not_of(" \t\r\n");
       // A text of blanks alone has to leave here, because substr throws when it is given npos as
       // its start.
       if (first == std::string_view::npos) return Value("");
       return Value(text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1));
     }},
    {"string_starts_with(text:string, start:string)",
     [](Call& c) { return Value(c.Arg(0).Text().starts_with(c.Arg(1).Text())); }},
    {"string_ends_with(text:string, end:string)",
     [](Call& c) { return Value(c.Arg(0).Text().ends_with(c.Arg(1).Text())); }},
    {"string_replace(text:string, find:string, with:string)",
     [](Call& c) { return MakeText(c, TextReplace(c.Arg(0).Text(), c.Arg(1).Text(), c.Arg(2).Text())); }},
    {"string_replace_all(text:string, find:string, with:string)",
     [](Call& c) {
       std::string_view text = c.Arg(0).Text(), find = c.Arg(1).Text(), with = c.Arg(2).Text();
       // An empty search text matches at every position without moving forward, so the loop below
       // would never end.
       if (find.empty()) return c.Arg(0);
       std::string out;
       std::size_t from = 0;
       // Each search starts after the last match in the original text, so inserted text is not
       // searched again. Replacing "aa" by "b" in "aaa" gives "ba".
       for (std::size_t at = text.find(find); at != std::string_view::npos; at = text.find(find, from)) {
         out += text.substr(from, at - from);
         out += with;
         from = at + find.size();
         // Checked in every round, so that a long replacement cannot grow the result far past the
         // limit before the call fails.
         c.interpreter.CheckString(out.size());
       }
       out += text.substr(from);
       Charge(c, out.size());
       return MakeText(c, std::move(out));
     }},
    {"string_repeat(text:string, count:number)",
     [](Call& c) {
       std::string_view text = c.Arg(0).Text();
       std::int64_t count = std::max<std::int64_t>(Whole(c.Number(1)), 0);
       // The size is checked before anything is built. Capping the count keeps the product within
       // 64 bits, and a count that large still exceeds the default string limit for even a single
       // byte.
       if (!text.empty())
         c.interpreter.CheckString(text.size() *
                                   static_cast<std::size_t>(std::min<std::int64_t>(count, INT32_MAX)));
       std::string out;
       // The test for an empty text stops the loop at once, where a huge count would otherwise
       // spin without adding anything.
       for (std::int64_t i = 0; i < count && !text.empty(); ++i) out += text;
       Charge(c, out.size());
       return MakeText(c, std::move(out));
     }},
    {"string_split(text:string, separator:string)",
     [](Call& c) {
       std::string_view text = c.Arg(0).Text(), separator = c.Arg(1).Text();
       CountScriptWork(text.size());
       std::vector<Value> parts;
       // An empty separator splits into single characters, so an empty text then gives an empty
       // array. With a real separator an empty text gives one empty string.
       if (separator.empty()) {
         auto starts = CharacterStarts(text);
         for (std::size_t i = 0; i + 1 < starts.size(); ++i)
           parts.emplace_back(text.substr(starts[i], starts[i + 1] - starts[i]));
       } else {
         std::size_t from = 0;
         for (std::size_t at = text.find(separator); at != std::string_view::npos;
              at = text.find(separator, from)) {
           parts.emplace_back(text.substr(from, at - from));
           from = at + separator.size();
         }
         // The rest after the last separator is always a part, even when empty: "a,,b" gives three
         // parts and "a," gives two.
         parts.emplace_back(text.substr(from));
       }
       // The factor cancels the division in Charge, so that each part costs one unit.
       Charge(c, parts.size() * 16);
       return c.interpreter.NewArray(std::move(parts));
     }},
    {"string_join(items:array, separator:string)",
     [](Call& c) {
       std::string out;
       bool first = true;
       for (const Value& item : ArrayArg(c, 0)) {
         // The separator goes in front of every item but the first, so one item has none and an
         // empty array gives "".
         if (!first) out += c.Arg(1).Text();
         first = false;
         out += ToText(item, c.interpreter.LimitsInForce().stringBytes);
         c.interpreter.CheckString(out.size());
       }
       Charge(c, out.size());
       return MakeText(c, std::move(out));
     }},
    {"chr(code:number)",
     [](Call& c) {
       const std::int64_t code = Whole(c.Number(0));
       // The range is tested on the 64-bit value before it is narrowed to int. A code below 0 or
       // above the last Unicode code point gives an empty string.
       return Value(code < 0 || code > 0x10FFFF ? std::string() : TextFromCode(static_cast<int>(code)));
     }},
    {"ord(text:string)",
     [](Call& c) { return Number(c.Arg(0).Text().empty() ? -1 : TextCodeAt(c.Arg(0).Text(), 1)); }},
};

// These functions change the script's array in place through ArrayArg. Those that add items keep
// one order: check the length, adopt the target when an array goes into it, change it, then call
// Account. With the check first, a refused call leaves the array as it was.
const Entry kArrays[] = {
    {"array_length(items:array)", [](Call& c) { return Number(static_cast<double>(ArrayArg(c, 0).size())); }},
    {"array_create(length:number, ?value)",
     [](Call& c) {
       // A negative length counts as 0. The limit and the budget are both checked before the
       // vector is allocated, so an oversized request fails without taking the memory. When the
       // value is left out, c.Arg gives undefined and the array is filled with that.
       std::int64_t length = std::max<std::int64_t>(Whole(c.Number(0)), 0);
       c.interpreter.CheckArray(static_cast<std::size_t>(std::min<std::int64_t>(length, INT32_MAX)));
       Charge(c, static_cast<std::size_t>(length));
       return c.interpreter.NewArray(std::vector<Value>(static_cast<std::size_t>(length), c.Arg(1)));
     }},
    {"array_push(items:array, ...value)",
     [](Call& c) {
       auto& items = ArrayArg(c, 0);
       // One is taken off because the count of arguments includes the array itself.
       c.interpreter.CheckArray(items.size() + c.Count() - 1);
       for (std::size_t i = 1; i < c.Count(); ++i) {
         // An array stored in an array can close a cycle. Adopt makes the outer one known to the
         // running program, which can then break the cycle when it is destroyed.
         if (c.Arg(i).IsArray()) c.interpreter.Adopt(c.Arg(0).ArrayObj());
         items.push_back(c.Arg(i));
       }
       c.interpreter.Account(c.Arg(0).ArrayObj());
       return Number(static_cast<double>(items.size()));
     }},
    {"array_pop(items:array)",
     [](Call& c) {
       auto& items = ArrayArg(c, 0);
       // An empty array gives undefined, not an error, so a script can pop until nothing is left.
       if (items.empty()) return Value();
       Value last = std::move(items.back());
       items.pop_back();
       return last;
     }},
    {"array_insert(items:array, index:number, value)",
     [](Call& c) {
       auto& items = ArrayArg(c, 0);
       // The position may equal the length, which appends.
       std::size_t at = Index(c, 1, items.size(), true);
       c.interpreter.CheckArray(items.size() + 1);
       if (c.Arg(2).IsArray()) c.interpreter.Adopt(c.Arg(0).ArrayObj());
       items.insert(items.begin() + static_cast<std::ptrdiff_t>(at), c.Arg(2));
       c.interpreter.Account(c.Arg(0).ArrayObj());
       // Priced by the whole length, since an insertion near the front moves almost every item.
       Charge(c, items.size());
       return Value();
     }},
    {"array_delete(items:array, index:number, ?count:number)",
     [](Call& c) {
       auto& items = ArrayArg(c, 0);
       std::size_t at = Index(c, 1, items.size(), false);
       std::int64_t count = c.Count() > 2 ? Whole(c.Number(2)) : 1;
       // The count is cut to what lies between the position and the end, and a negative one
       // becomes 0. With 5 items, position 3 and count 10, two items go and end is 5.
       std::size_t end = at + static_cast<std::size_t>(std::clamp<std::int64_t>(
                                  count, 0, static_cast<std::int64_t>(items.size() - at)));
       // The removed values move here first and are released when the function ends. Whatever
       // their release sets off then happens after erase has finished and the array is whole
       // again.
       std::vector<Value> gone(std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(at)),
                               std::make_move_iterator(items.begin() + static_cast<std::ptrdiff_t>(end)));
       items.erase(items.begin() + static_cast<std::ptrdiff_t>(at),
                   items.begin() + static_cast<std::ptrdiff_t>(end));
       Charge(c, items.size());
       return Value();
     }},
    {"array_copy(items:array)",
     [](Call& c) {
       Charge(c, ArrayArg(c, 0).size());
       // NewArray takes its vector by value, so passing the items copies them and leaves the
       // source array untouched.
       return c.interpreter.NewArray(ArrayArg(c, 0));
     }},
    {"array_find(items:array, value)",
     [](Call& c) {
       const auto& items = ArrayArg(c, 0);
       // The full length is charged in advance, wherever the match turns out to be.
       Charge(c, items.size());
       for (std::size_t i = 0; i < items.size(); ++i) {
         if (Equal(items[i], c.Arg(1))) return Number(static_cast<double>(i));
       }
       return Number(-1);
     }},
    {"array_sort(items:array)",
     [](Call& c) {
       // The price is worked out before sorting: 7 items give log2(8) + 1 = 4, then 7 * 16 * 4 =
       // 448, which Charge turns into 28 units. Adding 1 to the size keeps the logarithm defined
       // for an empty array, which costs nothing.
       auto& items = ArrayArg(c, 0);
       // n log n comparisons, each about a unit.
       Charge(c, items.size() * 16 * static_cast<std::size_t>(std::log2(items.size() + 1.0) + 1));
       // Checked first, so the comparison that sort sees is a strict order.
       for (std::size_t i = 1; i < items.size(); ++i) Less(c, items[0], items[i]);
       std::stable_sort(items.begin(), items.end(),
                        [&](const Value& a, const Value& b) { return Less(c, a, b); });
       return Value();
     }},
    {"array_reverse(items:array)",
     [](Call& c) {
       auto& items = ArrayArg(c, 0);
       Charge(c, items.size());
       std::reverse(items.begin(), items.end());
       return Value();
     }},
};

// Shared by the destroy entries of lists, maps and grids; c.name puts the one that was called into
// the message. A refusal from DestroyContainer ends the call and is not passed over in silence.
Value Destroy(Call& c) {
  if (!c.interpreter.DestroyContainer(c.Arg(0))) {
    c.interpreter.Fail(std::string(c.name) + ": only a container that this mod made can be destroyed");
  }
  return Value();
}

// Container parameters have no type name in their signatures, so each function checks the box
// itself, mostly through UnboxArg. The contents live in the store in force, which may belong to
// the game, and are reached only by handle.
const Entry kContainers[] = {
    {"list_create()", [](Call& c) { return c.interpreter.CreateContainer(BoxKind::List); }},
    {"list_destroy(list)", Destroy},
    {"list_exists(list)",
     [](Call& c) {
       const Value& box = c.Arg(0);
       // The kind and the handle are read only once the value is known to be a box. Unlike
       // UnboxArg this answers false and does not fail, so a script can ask about a container that
       // is already gone.
       return Value(box.IsBox() && box.Kind() == BoxKind::List &&
                    c.interpreter.Containers().Exists(BoxKind::List, box.Handle()));
     }},
    {"list_size(list)",
     [](Call& c) {
       return Number(static_cast<double>(c.interpreter.Containers().ListSize(UnboxArg(c, 0, BoxKind::List))));
     }},
    {"list_add(list, ...value)",
     [](Call& c) {
       std::int64_t list = UnboxArg(c, 0, BoxKind::List);
       ContainerStore& store = c.interpreter.Containers();
       c.interpreter.CheckArray(store.ListSize(list) + c.Count());
       // The size is read again for each value because every insertion moves the end; the values
       // keep the order of the arguments.
       for (std::size_t i = 1; i < c.Count(); ++i) store.ListInsert(list, store.ListSize(list), c.Arg(i));
       return Value();
     }},
    {"list_get(list, index:number)",
     [](Call& c) {
       std::int64_t list = UnboxArg(c, 0, BoxKind::List);
       return c.interpreter.Containers().ListGet(
           list, Index(c, 1, c.interpreter.Containers().ListSize(list), false));
     }},
    {"list_set(list, index:number, value)",
     [](Call& c) {
       std::int64_t list = UnboxArg(c, 0, BoxKind::List);
       c.interpreter.Containers().ListSet(list, Index(c, 1, c.interpreter.Containers().ListSize(list), false),
                                          c.Arg(2));
       return Value();
     }},
    {"list_insert(list, index:number, value)",
     [](Call& c) {
       std::int64_t list = UnboxArg(c, 0, BoxKind::List);
       // Read before the insertion, since the limit, the range of the position and the price all
       // refer to the old size.
       std::size_t size = c.interpreter.Containers().ListSize(list);
       c.interpreter.CheckArray(size + 1);
       c.interpreter.Containers().ListInsert(list, Index(c, 1, size, true), c.Arg(2));
       Charge(c, size);
       return Value();
     }},
    {"list_delete(list, index:number)",
     [](Call& c) {
       std::int64_t list = UnboxArg(c, 0, BoxKind::List);
       std::size_t size = c.interpreter.Containers().ListSize(list);
       c.interpreter.Containers().ListErase(list, Index(c, 1, size, false));
       Charge(c, size);
       return Value();
     }},
    {"list_find(list, value)",
     [](Call& c) {
       std::int64_t list = UnboxArg(c, 0, BoxKind::List);
       ContainerStore& store = c.interpreter.Containers();
       std::size_t size = store.ListSize(list);
       Charge(c, size);
       // Goes up from position 0, so the first equal item wins among duplicates; -1 means that
       // none was found.
       for (std::size_t i = 0; i < size; ++i) {
         if (Equal(store.ListGet(list, i), c.Arg(1))) return Number(static_cast<double>(i));
       }
       return Number(-1);
     }},
    {"list_clear(list)",
     [](Call& c) {
       c.interpreter.Containers().ListClear(UnboxArg(c, 0, BoxKind::List));
       return Value();
     }},
    {"map_create()", [](Call& c) { return c.interpreter.CreateContainer(BoxKind::Map); }},
    {"map_destroy(map)", Destroy},
    {"map_exists(map)",
     [](Call& c) {
       const Value& box = c.Arg(0);
       return Value(box.IsBox() && box.Kind() == BoxKind::Map &&
                    c.interpreter.Containers().Exists(BoxKind::Map, box.Handle()));
     }},
    {"map_size(map)",
     [](Call& c) {
       // The size is found by fetching all keys and counting them, so it costs more on a larger
       // map: 40 keys are 40 * 4 / 16 = 10 units.
       std::size_t size = c.interpreter.Containers().MapKeys(UnboxArg(c, 0, BoxKind::Map)).size();
       Charge(c, size * 4);
       return Number(static_cast<double>(size));
     }},
    {"map_set(map, key, value)",
     [](Call& c) {
       // Only a string key has a length to check; any other key counts as 0 bytes, and its text is
       // not read.
       c.interpreter.CheckString(c.Arg(1).IsString() ? c.Arg(1).Text().size() : 0);
       c.interpreter.Containers().MapSet(UnboxArg(c, 0, BoxKind::Map), c.Arg(1), c.Arg(2));
       return Value();
     }},
    {"map_get(map, key)",
     [](Call& c) {
       // A missing key gives undefined and no error. map_has looks at whether the lookup found an
       // entry, not at the value inside.
       return c.interpreter.Containers().MapGet(UnboxArg(c, 0, BoxKind::Map), c.Arg(1)).value_or(Value());
     }},
    {"map_has(map, key)",
     [](Call& c) {
       return Value(c.interpreter.Containers().MapGet(UnboxArg(c, 0, BoxKind::Map), c.Arg(1)).has_value());
     }},
    {"map_delete(map, key)",
     [](Call& c) {
       return Value(c.interpreter.Containers().MapErase(UnboxArg(c, 0, BoxKind::Map), c.Arg(1)));
     }},
    {"map_keys(map)",
     [](Call& c) {
       // The keys are a snapshot, so a script may change the map while it walks the array made
       // from them.
       std::vector<Value> keys = c.interpreter.Containers().MapKeys(UnboxArg(c, 0, BoxKind::Map));
       Charge(c, keys.size() * 4);
       return c.interpreter.NewArray(std::move(keys));
     }},
    {"map_clear(map)",
     [](Call& c) {
       c.interpreter.Containers().MapClear(UnboxArg(c, 0, BoxKind::Map));
       return Value();
     }},
    {"grid_create(width:number, height:number)",
     [](Call& c) {
       std::int64_t width = Whole(c.Number(0)), height = Whole(c.Number(1));
       // Both sides are bounded before they are multiplied: the product of two values up to
       // INT32_MAX fits 64 bits, and the casts to int below lose nothing. A side of 0 is allowed,
       // and fractions were already rounded down.
       if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX)
         c.interpreter.Fail("a grid's size must be from 0");
       // The limit applies to the number of cells, not to each side. A grid of 4096 by 4096 has
       // 16777216 cells, four times the default array length, and is refused before it is made.
       c.interpreter.CheckArray(static_cast<std::size_t>(width * height));
       Charge(c, static_cast<std::size_t>(width * height));
       return c.interpreter.CreateContainer(BoxKind::Grid, static_cast<int>(width), static_cast<int>(height));
     }},
    {"grid_destroy(grid)", Destroy},
    {"grid_exists(grid)",
     [](Call& c) {
       const Value& box = c.Arg(0);
       return Value(box.IsBox() && box.Kind() == BoxKind::Grid &&
                    c.interpreter.Containers().Exists(BoxKind::Grid, box.Handle()));
     }},
    {"grid_width(grid)",
     [](Call& c) { return Number(c.interpreter.Containers().GridWidth(UnboxArg(c, 0, BoxKind::Grid))); }},
    {"grid_height(grid)",
     [](Call& c) { return Number(c.interpreter.Containers().GridHeight(UnboxArg(c, 0, BoxKind::Grid))); }},
    {"grid_get(grid, x:number, y:number)",
     [](Call& c) {
       std::int64_t grid = UnboxArg(c, 0, BoxKind::Grid);
       ContainerStore& store = c.interpreter.Containers();
       // Each coordinate is checked against its own side, so a wrong x fails and does not spill
       // into a neighbouring row.
       std::size_t x = Index(c, 1, static_cast<std::size_t>(store.GridWidth(grid)), false);
       std::size_t y = Index(c, 2, static_cast<std::size_t>(store.GridHeight(grid)), false);
       return store.GridGet(grid, static_cast<int>(x), static_cast<int>(y));
     }},
    {"grid_set(grid, x:number, y:number, value)",
     [](Call& c) {
       std::int64_t grid = UnboxArg(c, 0, BoxKind::Grid);
       ContainerStore& store = c.interpreter.Containers();
       std::size_t x = Index(c, 1, static_cast<std::size_t>(store.GridWidth(grid)), false);
       std::size_t y = Index(c, 2, static_cast<std::size_t>(store.GridHeight(grid)), false);
       store.GridSet(grid, static_cast<int>(x), static_cast<int>(y), c.Arg(3));
       return Value();
     }},
    {"grid_clear(grid, value)",
     [](Call& c) {
       std::int64_t grid = UnboxArg(c, 0, BoxKind::Grid);
       ContainerStore& store = c.interpreter.Containers();
       int width = store.GridWidth(grid), height = store.GridHeight(grid);
       // Charged before the loops, so a grid too large for the remaining budget is left unchanged.
       // The sides are widened first, so that the product is not computed in int.
       Charge(c, static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
       for (int y = 0; y < height; ++y) {
         for (int x = 0; x < width; ++x) store.GridSet(grid, x, y, c.Arg(1));
       }
       return Value();
     }},
    {"grid_resize(grid, width:number, height:number)",
     [](Call& c) {
       std::int64_t grid = UnboxArg(c, 0, BoxKind::Grid);
       std::int64_t width = Whole(c.Number(1)), height = Whole(c.Number(2));
       if (width < 0 || height < 0 || width > INT32_MAX || height > INT32_MAX)
         c.interpreter.Fail("a grid's size must be from 0");
       // The new size meets the same limit as grid_create and is paid for in full, even when the
       // grid shrinks.
       c.interpreter.CheckArray(static_cast<std::size_t>(width * height));
       Charge(c, static_cast<std::size_t>(width * height));
       c.interpreter.Containers().GridResize(grid, static_cast<int>(width), static_cast<int>(height));
       return Value();
     }},
};

}  // namespace

// Adds whatever TakeScriptWork returns to the units given, so even a call with 0 units can use up
// budget. With 10 left, 8 units and 5 of such work come to -3 and end the call.
void Interpreter::Charge(std::int64_t units) {
  budget_ -= units + TakeScriptWork();
  if (budget_ < 0) {
    // Leaves 0 and not a debt, so until the budget is set anew a further charge of even one unit
    // fails again.
    budget_ = 0;
    Fail("the call ran too long");
  }
}

// Takes the same path as functions registered by the game, so names, types and argument counts
// follow the same rules. RegisterFunction registers nothing for an unknown type or a malformed
// signature, so the type names used in the tables must be registered before this runs. Spans let
// one loop visit tables of different lengths.
void Interpreter::RegisterLibrary() {
  for (std::span<const Entry> table :
       {std::span<const Entry>(kMaths), std::span<const Entry>(kValues), std::span<const Entry>(kStrings),
        std::span<const Entry>(kArrays), std::span<const Entry>(kContainers)}) {
    for (const Entry& entry : table) RegisterFunction(entry.signature, entry.function);
  }
}

}  // namespace script

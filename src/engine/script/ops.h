/*
 * Evaluates the script language's operators on Value operands and returns the result or throws
 * ScriptError. Arith and Holds are the quick way in: they settle two plain numbers on the spot and
 * pass whatever they leave open to ArithSlow and HoldsSlow. From there Binary, Compare and
 * Concatenate sort out booleans, texts and operands that do not fit.
 */
#pragma once

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/math.h"
#include "engine/script/bytecode.h"
#include "engine/script/error.h"
#include "engine/script/value.h"

// The operators of the language, shared by the compiler's constant folding and the virtual machine.

namespace script {

[[noreturn]] inline void OperandError(std::string_view op, const Value& a, const Value& b) {
  throw ScriptError("cannot apply " + std::string(op) + " to " + std::string(TypeName(a.Type())) + " and " +
                    std::string(TypeName(b.Type())));
}

inline std::string_view OpSymbol(Op op) {
  switch (op) {
    case Op::Add: return "+";
    case Op::Subtract: return "-";
    case Op::Multiply: return "*";
    case Op::Divide: return "/";
    case Op::Modulo: return "%";
    case Op::BitAnd: return "&";
    case Op::BitOr: return "|";
    case Op::BitXor: return "^";
    case Op::ShiftLeft: return "<<";
    case Op::ShiftRight: return ">>";
    case Op::Less: return "<";
    case Op::LessEqual: return "<=";
    case Op::Greater: return ">";
    case Op::GreaterEqual: return ">=";
    default: return "?";
  }
}

// The remainder with the sign of the dividend; whole numbers, the common case, skip fmod.
inline double Remainder(double x, double y) {
  // Converting a double outside the range of int64 is undefined, so the bounds are tested before
  // the casts. NaN fails these tests and goes to fmod.
  if (x > -9e15 && x < 9e15 && y > -9e15 && y < 9e15) {
    auto whole = static_cast<std::int64_t>(x), divisor = static_cast<std::int64_t>(y);
    // Casting back shows whether a fraction was cut off: 7.5 becomes 7 and goes to fmod, while -7
    // and 3 stay whole and give -1. A divisor of 0.5 is cut to 0, which must not reach the integer
    // %.
    if (divisor != 0 && static_cast<double>(whole) == x && static_cast<double>(divisor) == y) {
      return static_cast<double>(whole % divisor);
    }
  }
  return std::fmod(x, y);
}

// Joins two texts, refusing to pass the string limit or the memory limit.
inline Value Concatenate(const Value& a, const Value& b, const Limits& limits) {
  std::string left = ToText(a, limits.stringBytes);
  std::string right = ToText(b, limits.stringBytes);
  std::size_t size = left.size() + right.size();
  if (size > limits.stringBytes) throw ScriptError("string too long (" + std::to_string(size) + " bytes)");
  if (LiveScriptBytes() + size > limits.memoryBytes) throw ScriptError("out of script memory");
  return Value(left + right);
}

inline bool Compare(Op op, const Value& a, const Value& b) {
  // Booleans take part as 1 and 0. The comparison is exact, without the tolerance Equal has, and
  // each default stands for >=, so only the four ordering operators may come in.
  if (a.IsNumeric() && b.IsNumeric()) {
    double x = a.Number(), y = b.Number();
    switch (op) {
      case Op::Less: return x < y;
      case Op::LessEqual: return x <= y;
      case Op::Greater: return x > y;
      default: return x >= y;
    }
  }
  if (a.IsString() && b.IsString()) {
    // A comparison reads no further than the end of the shorter text, so that length is the
    // charge. The order goes by bytes: "B" comes before "a" because 66 is less than 97.
    CountScriptWork(std::min(a.Text().size(), b.Text().size()));
    int order = a.Text().compare(b.Text());
    switch (op) {
      case Op::Less: return order < 0;
      case Op::LessEqual: return order <= 0;
      case Op::Greater: return order > 0;
      default: return order >= 0;
    }
  }
  OperandError(OpSymbol(op), a, b);
}

// Every binary operator but the comparisons of equality.
inline Value Binary(Op op, const Value& a, const Value& b, const Limits& limits) {
  // One text is enough to make + a join, so 1 + "a" gives "1a". This must precede the numeric
  // check below, which would refuse the text.
  if (op == Op::Add && (a.IsString() || b.IsString())) return Concatenate(a, b, limits);
  if (op == Op::Less || op == Op::LessEqual || op == Op::Greater || op == Op::GreaterEqual) {
    return Value(Compare(op, a, b));
  }
  if (!a.IsNumeric() || !b.IsNumeric()) OperandError(OpSymbol(op), a, b);
  double x = a.Number(), y = b.Number();
  switch (op) {
    case Op::Add: return x + y;
    case Op::Subtract: return x - y;
    case Op::Multiply: return x * y;
    case Op::Divide:
      if (y == 0) throw ScriptError("division by zero");
      return x / y;
    case Op::Modulo:
      if (y == 0) throw ScriptError("division by zero");
      return Remainder(x, y);
    case Op::BitAnd: return static_cast<double>(ToInt64(x) & ToInt64(y));
    case Op::BitOr: return static_cast<double>(ToInt64(x) | ToInt64(y));
    case Op::BitXor: return static_cast<double>(ToInt64(x) ^ ToInt64(y));
    case Op::ShiftLeft: {
      std::int64_t shift = ToInt64(y);
      // C++ leaves shifts by a negative count or by 64 and more undefined, so those counts get a
      // fixed result of 0.
      if (shift < 0 || shift > 63) return 0.0;
      return static_cast<double>(static_cast<std::int64_t>(static_cast<std::uint64_t>(ToInt64(x)) << shift));
    }
    case Op::ShiftRight: {
      std::int64_t shift = ToInt64(y);
      // For large counts this is what repeated copies of the sign bit would leave: -8 >> 70 is -1
      // and 8 >> 70 is 0. Negative counts end here too.
      if (shift < 0 || shift > 63) return ToInt64(x) < 0 ? -1.0 : 0.0;
      return static_cast<double>(ToInt64(x) >> shift);
    }
    default: throw ScriptError("unknown operator");
  }
}

// Not and ToBool take any type through Truthy; the other two need a number or a boolean, so -true
// is -1 and ~5 is -6.
inline Value Unary(Op op, const Value& a) {
  switch (op) {
    case Op::Not: return Value(!a.Truthy());
    case Op::ToBool: return Value(a.Truthy());
    case Op::Negate:
      if (!a.IsNumeric()) throw ScriptError("cannot negate " + std::string(TypeName(a.Type())));
      return -a.Number();
    case Op::BitNot:
      if (!a.IsNumeric()) throw ScriptError("cannot apply ~ to " + std::string(TypeName(a.Type())));
      return static_cast<double>(~ToInt64(a.Number()));
    default: throw ScriptError("unknown operator");
  }
}

inline bool IsComparisonOp(Op op) {
  return op == Op::Less || op == Op::LessEqual || op == Op::Greater || op == Op::GreaterEqual ||
         op == Op::Equal || op == Op::NotEqual;
}

// Equality must be picked off first, because Compare would treat an operator it does not know as
// >=.
[[gnu::noinline]] inline bool HoldsSlow(Op op, const Value& x, const Value& y) {
  if (op == Op::Equal) return Equal(x, y);
  if (op == Op::NotEqual) return !Equal(x, y);
  return Compare(op, x, y);
}

// Whether a comparison holds.
[[gnu::always_inline]] inline bool Holds(Op op, const Value& x, const Value& y) {
  // The test is for Number itself, not IsNumeric, so booleans take the slow way, where true == 1
  // goes through Equal to the same NearlyEqual.
  if (x.Type() == ValueType::Number && y.Type() == ValueType::Number) {
    double a = x.Number(), b = y.Number();
    switch (op) {
      case Op::Less: return a < b;
      case Op::LessEqual: return a <= b;
      case Op::Greater: return a > b;
      case Op::GreaterEqual: return a >= b;
      case Op::Equal: return NearlyEqual(a, b);
      default: return !NearlyEqual(a, b);
    }
  }
  return HoldsSlow(op, x, y);
}

// Any binary operator. The arithmetic of two numbers is inlined into the virtual machine's loop; the
// rest goes the long way.
[[gnu::noinline]] inline Value ArithSlow(Op op, const Value& x, const Value& y, const Limits& limits) {
  if (IsComparisonOp(op)) return Value(Holds(op, x, y));
  if (x.IsNumeric() && y.IsNumeric() && (op == Op::Divide || op == Op::Modulo) && y.Number() == 0) {
    throw ScriptError("division by zero");
  }
  return Binary(op, x, y, limits);
}

[[gnu::always_inline]] inline Value Arith(Op op, const Value& x, const Value& y, const Limits& limits) {
  if (x.Type() == ValueType::Number && y.Type() == ValueType::Number) {
    double a = x.Number(), b = y.Number();
    switch (op) {
      case Op::Add: return Value(a + b);
      case Op::Subtract: return Value(a - b);
      case Op::Multiply: return Value(a * b);
      case Op::Divide:
        // A zero divisor breaks out to ArithSlow, which throws, so the inlined code holds no throw
        // of its own.
        if (b != 0) return Value(a / b);
        break;
      case Op::Modulo:
        if (b != 0) return Value(Remainder(a, b));
        break;
      case Op::Less: return Value(a < b);
      case Op::LessEqual: return Value(a <= b);
      case Op::Greater: return Value(a > b);
      case Op::GreaterEqual: return Value(a >= b);
      default: break;
    }
  }
  return ArithSlow(op, x, y, limits);
}

}  // namespace script

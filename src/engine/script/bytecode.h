#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/script/interpreter.h"
#include "engine/script/value.h"

// The compiled form of a program: one list of instructions for each function, over a shared stack.
// Names are resolved before anything runs: locals and globals are slots, calls name a function's
// position or a registered function, constants and enumeration members are folded in.

namespace script {

enum class Op : std::uint8_t {
  Constant,  // a: constant
  Undefined,
  Pop,
  Dup,
  Dup2,
  LoadLocal,    // a: slot
  StoreLocal,   // a: slot
  LoadGlobal,   // a: slot
  StoreGlobal,  // a: slot
  LoadSelf,
  LoadOther,
  GetIndex,  // array index -> item
  SetIndex,  // array index value ->
  GetField,  // a: name, b: host field number or -1; target -> value
  SetField,  // target value ->
  // An element of a listed field: the host hands out a copy of the list, which goes back whole.
  GetFieldKeep,   // a: name, b: host field number or -1; target -> target value
  SetFieldIndex,  // a: name, b: host field number or -1; target list index value ->
  Add,
  Subtract,
  Multiply,
  Divide,
  Modulo,
  Negate,
  Not,
  BitAnd,
  BitOr,
  BitXor,
  BitNot,
  ShiftLeft,
  ShiftRight,
  Equal,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  ToBool,
  Jump,         // a: target
  JumpIfFalse,  // a: target; pops
  JumpIfTrue,   // a: target; pops
  // Fused forms of the common patterns; sub names the operator that they stand for.
  CompareJump,               // a: target when false; pops two
  CompareLocalConstantJump,  // a: target when false, b: slot, c: constant
  ArithLocalConstant,        // b: slot, c: constant; pushes the result
  ArithLocalLocal,           // b: slot, c: slot; pushes the result
  ArithConstant,             // c: constant; the top value becomes the result
  AddLocalConstant,          // a: slot, b: constant; the local grows in place
  Call,                      // a: function, b: arguments
  CallNative,                // a: registered function, b: arguments
  CallValue,                 // b: arguments; the callee sits below them
  Return,
  ReturnUndefined,
  NewArray,   // a: items on the stack
  WithBegin,  // a: the end of the block; pops the target
  WithNext,   // a: the start of the body
  WithEnd,
};

struct Instruction {
  Op op;
  Op sub = Op::Constant;
  std::int32_t a = 0;
  std::int32_t b = 0;
  std::int32_t c = 0;
};

struct Function {
  std::string name;
  int source = 0;
  int parameters = 0;
  int locals = 0;  // parameters included
  int maxStack = 0;
  std::vector<Instruction> code;
  std::vector<int> lines;  // one for each instruction
};

struct Program {
  ProgramId id;
  std::vector<std::string> sourceNames;
  std::vector<Function> functions;
  std::unordered_map<std::string, int> functionIndex;
  std::vector<Value> constants;
  std::vector<std::string> names;
  std::vector<Value> globals;
  std::unordered_map<std::string, int> globalIndex;
  ArrayObject arrays;  // the head of the list of arrays made while this program ran
  std::set<std::pair<BoxKind, std::int64_t>> containers;
  int running = 0;
  bool doomed = false;
};

}  // namespace script

namespace script {

struct Interpreter::Frame {
  const Function* function;
  const Instruction* pc;  // where the frame goes on once the function it called returns
  Value* base;            // its first local
  Scope scope;
};

// One pass of a with-statement: the instances it visits and the scope to restore.
struct Interpreter::WithState {
  std::vector<InstanceId> ids;
  std::size_t next = 0;
  Scope saved;
  std::size_t frame = 0;
};

// A call from the game, for as long as it runs.
struct Interpreter::CallRecord {
  Program* program;
  Scope scope;
  std::size_t frameBase;
  std::size_t withBase;
};

}  // namespace script

/*
 * Turns the source files of a script program into stack bytecode without building a syntax tree:
 * the parsing methods emit instructions while they read tokens. Compile lexes the sources,
 * declares their functions and globals, then walks the bodies from statements through expressions
 * down to names. Expression methods hand back an Expr, which tells where the value's code begins
 * and whether it is constant or assignable, so a caller can cut that code off again to fold or
 * assign. Emit and Push keep the modelled stack depth and the fusion barrier in the current
 * FunctionState. The first failure throws and becomes Compile's result.
 */
#include "engine/script/compiler.h"

#include <algorithm>

#include "engine/script/lexer.h"
#include "engine/script/ops.h"

namespace script {
namespace {

// Deeper nesting than this is refused, so that a hostile file cannot exhaust the compiler's stack.
constexpr int kMaxNesting = 200;
// Push stops a function at this many instructions, 4194304. Positions of that size fit easily in
// the 32-bit operand that holds a jump's target.
constexpr std::size_t kMaxCode = 1 << 22;

// Thrown from any depth of the parser and caught in Compile. The text already carries the source
// name and the line.
struct CompileError {
  std::string text;
};

}  // namespace

// The depth is that of the scope that declared it: EndScope uses it to find the locals that end,
// DeclareLocal to tell a clash from shadowing.
struct Compiler::Local {
  std::string name;
  int slot;
  int depth;
};

// A construct that break or continue can aim at, kept on a stack with the innermost last.
struct Compiler::Control {
  enum class Type { Loop, Switch, With };
  Type type;
  int withs;  // with-blocks open outside this one
  // Positions of jumps emitted before their target is known. They are patched once the construct's
  // body has been compiled.
  std::vector<std::size_t> breaks;
  std::vector<std::size_t> continues;
};

// Lives on the C++ stack of CompileFile or CompileFunction while state_ points to it. A function
// starts with a fresh one, so it cannot see the locals of the file's top-level code.
struct Compiler::FunctionState {
  Function* function = nullptr;
  std::vector<Local> locals;
  int scopeDepth = 0;
  int nextSlot = 0;
  // The number of values on the stack after the last instruction, as a running sum of StackEffect.
  // Where two paths meet, the sum has counted both, so the code that joins them sets it back by
  // hand.
  int depth = 0;
  int withs = 0;
  std::size_t barrier = 0;  // no fusion reaches back before this: a jump lands here
  std::vector<Control> controls;
};

// What the parser knows of an expression it has just compiled.
struct Compiler::Expr {
  // Anything but None promises that the last instruction emitted is the load of that place.
  // SimpleStatement relies on this when it removes the load and emits a store instead.
  enum class Place { None, Local, Global, Index, Field };
  // Where the expression's first instruction sits. Truncating to it removes the whole expression.
  std::size_t start = 0;
  bool constant = false;
  Value value;
  Place place = Place::None;
  int slot = 0;
  int name = 0;
  int field = -1;
  std::optional<int> kind;               // the expression names a kind known at compile time
  std::optional<std::size_t> listField;  // an element of a field: where that field is read
  // Set for a bare enumeration name, for which no code has been emitted yet. Postfix insists on a
  // member after it and turns the pair into a constant.
  const std::unordered_map<std::string, double>* enumeration = nullptr;
  std::string enumName;
};

Compiler::Compiler(Interpreter& interpreter, Program& program) : vm_(interpreter), program_(program) {}
Compiler::~Compiler() = default;

// Returns the text of the first error, or an empty string when the whole program compiled. After
// an error the program stays partly filled, as nothing is rolled back.
std::string Compiler::Compile(std::span<const Source> sources) {
  try {
    std::vector<std::vector<Lexeme>> tokens;
    for (std::size_t s = 0; s < sources.size(); ++s) {
      program_.sourceNames.push_back(sources[s].name);
      tokens.push_back(Tokenize(sources[s].text));
      // A lexing failure is looked for in the last lexeme alone, so one check covers the whole
      // source.
      const Lexeme& last = tokens.back().back();
      if (last.token == Token::Error) {
        throw CompileError{sources[s].name + ":" + std::to_string(last.line) + ": " + last.text};
      }
    }
    // Every function and global is known before any body is compiled, so order does not matter.
    for (std::size_t s = 0; s < sources.size(); ++s) {
      source_ = static_cast<int>(s);
      // The token lists are complete by now and no longer grow, so this pointer and the Lexeme
      // references that the parser holds stay valid.
      tokens_ = &tokens[s];
      // The file's top-level code is a function too and takes its position before the functions
      // declared in that file. CompileFile counts on this order to find it again.
      DeclareFunction(sources[s].function, 1);
      int braces = 0;
      for (std::size_t i = 0; i + 1 < tokens[s].size(); ++i) {
        const Lexeme& lexeme = tokens[s][i];
        if (lexeme.token == Token::LeftBrace) ++braces;
        if (lexeme.token == Token::RightBrace) --braces;
        // Only a function outside braces is declared here; Statement refuses one inside a block.
        if (lexeme.token == Token::Function && braces == 0 && tokens[s][i + 1].token == Token::Name) {
          DeclareFunction(tokens[s][i + 1].text, tokens[s][i + 1].line);
        }
        // Globals are picked up at any brace depth, so one declared inside a function is known to
        // the whole program. Repeated declarations of a name share one slot.
        if (lexeme.token == Token::Global && tokens[s][i + 1].token == Token::Name) {
          const std::string& name = tokens[s][i + 1].text;
          if (!program_.globalIndex.contains(name)) {
            program_.globalIndex[name] = static_cast<int>(program_.globals.size());
            program_.globals.emplace_back();
          }
        }
      }
    }
    // Bodies are compiled in source order, which matters for constants and enumerations: they
    // become known only when their own statement is reached.
    for (std::size_t s = 0; s < sources.size(); ++s) {
      source_ = static_cast<int>(s);
      tokens_ = &tokens[s];
      at_ = 0;
      CompileFile();
    }
  } catch (const CompileError& error) {
    return error.text;
  }
  return {};
}

void Compiler::DeclareFunction(const std::string& name, int line) {
  if (program_.functionIndex.contains(name)) {
    Error(line, "the function " + name + " is defined twice");
  }
  // Name tries script functions before native ones, so without this check a script function would
  // silently hide the native of the same name.
  if (vm_.nativeIndex_.contains(name))
    Error(line, "the function " + name + " has the name of a built-in or game function; give it another");
  int index = static_cast<int>(program_.functions.size());
  program_.functionIndex[name] = index;
  program_.functions.emplace_back();
  program_.functions.back().name = name;
  program_.functions.back().source = source_;
}

// Names the source through source_, so that must be set before anything here can fail.
[[noreturn]] void Compiler::Error(int line, const std::string& text) const {
  throw CompileError{program_.sourceNames[source_] + ":" + std::to_string(line) + ": " + text};
}

[[noreturn]] void Compiler::Error(const std::string& text) const { Error(Peek().line, text); }

const Lexeme& Compiler::Peek(std::size_t ahead) const {
  // Looking past the end gives the last lexeme again, so callers can peek without checking the
  // range.
  std::size_t index = std::min(at_ + ahead, tokens_->size() - 1);
  return (*tokens_)[index];
}

const Lexeme& Compiler::Next() {
  const Lexeme& lexeme = Peek();
  // Stays on the last lexeme, so loops that wait for a closing token must test for End themselves
  // or they would never finish.
  if (at_ + 1 < tokens_->size()) ++at_;
  return lexeme;
}

bool Compiler::Accept(Token token) {
  if (Peek().token != token) return false;
  Next();
  return true;
}

const Lexeme& Compiler::Expect(Token token, std::string_view where) {
  if (Peek().token != token) {
    Error("expected " + std::string(TokenText(token)) + " " + std::string(where) + ", found " +
          Describe(Peek()));
  }
  return Next();
}

std::string Compiler::Describe(const Lexeme& lexeme) const {
  switch (lexeme.token) {
    case Token::Name: return "'" + lexeme.text + "'";
    case Token::Number: return "the number " + NumberToText(lexeme.number);
    case Token::String: return "a string";
    default: return std::string(TokenText(lexeme.token));
  }
}

// ---- Emitting --------------------------------------------------------------------------------------

namespace {

// How many values an instruction leaves on the stack, less those it takes.
int StackEffect(const Instruction& instruction) {
  // Push adds this number and Truncate takes it back, so it must match what the instruction does
  // at run time; a wrong entry gives a wrong maxStack.
  switch (instruction.op) {
    case Op::Constant:
    case Op::Undefined:
    case Op::Dup:
    case Op::LoadLocal:
    case Op::LoadGlobal:
    case Op::LoadSelf:
    case Op::LoadOther:
    case Op::GetFieldKeep: return 1;
    case Op::Dup2: return 2;
    case Op::Pop:
    case Op::StoreLocal:
    case Op::StoreGlobal:
    case Op::GetIndex:
    case Op::JumpIfFalse:
    case Op::JumpIfTrue:
    case Op::Return:
    case Op::WithBegin:
    case Op::Add:
    case Op::Subtract:
    case Op::Multiply:
    case Op::Divide:
    case Op::Modulo:
    case Op::BitAnd:
    case Op::BitOr:
    case Op::BitXor:
    case Op::ShiftLeft:
    case Op::ShiftRight:
    case Op::Equal:
    case Op::NotEqual:
    case Op::Less:
    case Op::LessEqual:
    case Op::Greater:
    case Op::GreaterEqual: return -1;
    case Op::SetField: return -2;
    case Op::SetIndex: return -3;
    case Op::SetFieldIndex: return -4;
    case Op::Call:
    // The arguments go and one result comes: with three arguments the stack shrinks by two.
    case Op::CallNative: return 1 - instruction.b;
    // The callee lies below the arguments and goes with them, so one result in place of b + 1
    // values makes -b.
    case Op::CallValue: return -instruction.b;
    // With b set, the items are appended to an array already on the stack, which stays; otherwise
    // a new array is pushed. The first 64 items give 1 - 64 = -63, a later 64 give -64.
    case Op::NewArray: return (instruction.b ? 0 : 1) - instruction.a;
    case Op::ArithLocalConstant:
    case Op::ArithLocalLocal: return 1;
    case Op::ArithConstant: return 0;
    case Op::CompareJump: return -2;
    // The rest leave the depth as it is: they replace the top value, work on a local in place or
    // touch no value. A new instruction that pushes or pops needs its own case.
    default: return 0;
  }
}

// ForStatement moves code about and uses this to find the operands that are positions. A new jump
// that can occur in a loop's step must be listed here.
bool IsJump(Op op) {
  return op == Op::Jump || op == Op::JumpIfFalse || op == Op::JumpIfTrue || op == Op::CompareJump ||
         op == Op::CompareLocalConstantJump;
}

bool IsComparison(Op op) {
  return op == Op::Less || op == Op::LessEqual || op == Op::Greater || op == Op::GreaterEqual ||
         op == Op::Equal || op == Op::NotEqual;
}

bool IsFusable(Op op) {
  return IsComparison(op) || op == Op::Add || op == Op::Subtract || op == Op::Multiply || op == Op::Divide ||
         op == Op::Modulo;
}

}  // namespace

// Emits one instruction, fusing it with the ones before where a pattern is common and no jump lands
// between them.
std::size_t Compiler::Emit(Op op, int a, int b, int c) {
  Function& function = *state_->function;
  std::size_t size = function.code.size();
  // Both operands must lie at or after the barrier. A jump may land on the first of them, as the
  // fused instruction takes its place, but not on the second, whose position would vanish.
  if (IsFusable(op) && size >= 2 && state_->barrier <= size - 2) {
    Instruction first = function.code[size - 2];
    Instruction second = function.code[size - 1];
    // For i < 10 the load, the constant and the comparison become one ArithLocalConstant whose sub
    // is Less. The order counts: 10 < i has the constant first and does not match.
    if (first.op == Op::LoadLocal && (second.op == Op::Constant || second.op == Op::LoadLocal)) {
      Truncate(size - 2);
      Instruction fused{second.op == Op::Constant ? Op::ArithLocalConstant : Op::ArithLocalLocal, op, 0,
                        first.a, second.a};
      return Push(fused);
    }
    // The left operand is some longer expression that stays on the stack; only the constant is
    // absorbed.
    if (second.op == Op::Constant) {
      Truncate(size - 1);
      return Push({Op::ArithConstant, op, 0, 0, second.a});
    }
  } else if (IsFusable(op) && size >= 1 && state_->barrier <= size - 1 &&
             function.code[size - 1].op == Op::Constant) {
    // Reached when a jump lands on the constant itself, or when nothing precedes it. The left
    // operand cannot be fused then, but the constant still can, as in (c ? 1 : 2) + 3.
    int constant = function.code[size - 1].a;
    Truncate(size - 1);
    return Push({Op::ArithConstant, op, 0, 0, constant});
  }
  if (op == Op::JumpIfFalse && size >= 1 && state_->barrier <= size - 1) {
    Instruction last = function.code[size - 1];
    // A comparison followed by a test becomes one jump. The target stays in operand a, so callers
    // can patch the returned position without knowing which form was chosen.
    if (IsComparison(last.op)) {
      Truncate(size - 1);
      return Push({Op::CompareJump, last.op, a});
    }
    // Second stage of the same fusion: i < 10 is a single instruction by now and takes in the jump
    // as well, so a typical loop test costs one instruction instead of four.
    if (last.op == Op::ArithLocalConstant && IsComparison(last.sub)) {
      Truncate(size - 1);
      return Push({Op::CompareLocalConstantJump, last.sub, a, last.b, last.c});
    }
  }
  return Push({op, Op::Constant, a, b, c});
}

// The one place that keeps code, lines and depth in step; lines must have one entry for each
// instruction. Returns the position of the new instruction, for later patching.
std::size_t Compiler::Push(const Instruction& instruction) {
  Function& function = *state_->function;
  if (function.code.size() >= kMaxCode) Error("the function " + function.name + " is too long");
  function.code.push_back(instruction);
  function.lines.push_back(lastLine_);
  state_->depth += StackEffect(instruction);
  // The high-water mark of the depth. It is not lowered when code is truncated, so it may be
  // larger than needed.
  function.maxStack = std::max(function.maxStack, state_->depth);
  return function.code.size() - 1;
}

// Marks the next instruction as one that a jump lands on. Use this, not Here, for the target of a
// backward jump, or later code could be fused across it.
std::size_t Compiler::Label() {
  state_->barrier = std::max(state_->barrier, Here());
  return Here();
}

std::size_t Compiler::Here() const { return state_->function->code.size(); }

void Compiler::Patch(std::size_t jump) { Patch(jump, Here()); }

void Compiler::Patch(std::size_t jump, std::size_t target) {
  // The barrier only moves forward. Patching to an earlier target, as a continue to the top of a
  // while does, must not reopen code that another jump lands in.
  state_->barrier = std::max(state_->barrier, target);
  state_->function->code[jump].a = static_cast<int>(target);
}

// Drops the code from `start` on, as constant folding and assignment need.
void Compiler::Truncate(std::size_t start) {
  // Takes back the stack effects one by one, which is right only for code without branches. Of two
  // branches both would be subtracted although just one was counted.
  Function& function = *state_->function;
  for (std::size_t i = function.code.size(); i > start; --i)
    state_->depth -= StackEffect(function.code[i - 1]);
  function.code.resize(start);
  function.lines.resize(start);
}

int Compiler::AddConstant(const Value& value) {
  // Numbers and strings repeat a lot; they share their slots.
  std::string key;
  // The key is the type and the raw bytes of the double. So true and 1 keep separate slots, and so
  // do 0.0 and -0.0, which compare equal but are different values.
  if (value.Type() == ValueType::Number || value.Type() == ValueType::Bool) {
    double number = value.Number();
    key.assign(value.Type() == ValueType::Bool ? "b" : "n");
    key.append(reinterpret_cast<const char*>(&number), sizeof number);
  } else if (value.IsString()) {
    key = "s" + std::string(value.Text());
  }
  // Values of other types have no key and take a new slot at each call.
  if (!key.empty()) {
    auto [found, added] = constantSlots_.try_emplace(key, static_cast<int>(program_.constants.size()));
    if (!added) return found->second;
  }
  program_.constants.push_back(value);
  return static_cast<int>(program_.constants.size() - 1);
}

int Compiler::AddName(const std::string& name) {
  auto [found, added] = nameSlots_.try_emplace(name, static_cast<int>(program_.names.size()));
  if (added) program_.names.push_back(name);
  return found->second;
}

// Emits the load at once even though a caller may fold the value away. The Expr carries the value
// too, so the caller can truncate to start and emit a better constant.
Compiler::Expr Compiler::ConstantExpr(Value value) {
  Expr expr;
  expr.start = Here();
  expr.constant = true;
  if (value.IsUndefined()) {
    Emit(Op::Undefined);
  } else {
    Emit(Op::Constant, AddConstant(value));
  }
  expr.value = std::move(value);
  return expr;
}

// ---- Scopes ----------------------------------------------------------------------------------------

int Compiler::DeclareLocal(const std::string& name, int line) {
  // Looks only at the current scope, so an inner block may shadow an outer name. An empty name
  // skips the check, as the slots that repeat and switch take for themselves have none.
  for (auto it = state_->locals.rbegin(); it != state_->locals.rend() && it->depth == state_->scopeDepth;
       ++it) {
    if (it->name == name && !name.empty()) Error(line, "the local " + name + " is declared twice");
  }
  int slot = state_->nextSlot++;
  // The function needs as many slots as were ever live together, not one for each local.
  state_->function->locals = std::max(state_->function->locals, state_->nextSlot);
  state_->locals.push_back({name, slot, state_->scopeDepth});
  return slot;
}

const Compiler::Local* Compiler::FindLocal(const std::string& name) const {
  // Searches backwards so that the innermost declaration of a name wins.
  for (auto it = state_->locals.rbegin(); it != state_->locals.rend(); ++it) {
    if (it->name == name) return &*it;
  }
  return nullptr;
}

void Compiler::BeginScope() { ++state_->scopeDepth; }

void Compiler::EndScope() {
  --state_->scopeDepth;
  // The locals go from the last to the first, so nextSlot ends at the lowest slot freed and the
  // next scope reuses it. Two sibling blocks with one local each, after one outer local, need two
  // slots in all, not three.
  while (!state_->locals.empty() && state_->locals.back().depth > state_->scopeDepth) {
    state_->nextSlot = state_->locals.back().slot;
    state_->locals.pop_back();
  }
}

void Compiler::Enter(int line) {
  // Callers lower nesting_ again when they are done. A throw skips that, which does no harm, as
  // the compilation ends with it.
  if (++nesting_ > kMaxNesting) Error(line, "the code nests too deeply");
}

// ---- Functions -------------------------------------------------------------------------------------

void Compiler::CompileFile() {
  FunctionState file;
  // The next position in the order of the declaring pass. If a file declares two functions, its
  // own code is at 0, they are at 1 and 2, and the next file's code is at 3.
  file.function = &program_.functions[nextFunction_++];
  state_ = &file;
  while (Peek().token != Token::End) {
    if (Peek().token == Token::Function) {
      CompileFunction();
    } else {
      Statement();
    }
  }
  lastLine_ = Peek().line;
  // Lets a file's code end without a return, and gives jumps to the end of the code an instruction
  // to land on.
  Emit(Op::ReturnUndefined);
  state_ = nullptr;
}

void Compiler::CompileFunction() {
  Next();
  const Lexeme& name = Expect(Token::Name, "after function");
  auto index = program_.functionIndex.find(name.text);
  if (index == program_.functionIndex.end())
    Error(name.line, "functions are declared at the top level of a file");
  Function* function = &program_.functions[index->second];
  // Keeps the count in step with the declaring pass, so that the next file finds its own function.
  ++nextFunction_;
  // The file's code is only half compiled at this point; its state is put back when the function
  // is done.
  FunctionState* outer = state_;
  FunctionState state;
  state.function = function;
  state_ = &state;
  Expect(Token::LeftParen, "after the function's name");
  if (Peek().token != Token::RightParen) {
    do {
      const Lexeme& parameter = Expect(Token::Name, "as a parameter name");
      DeclareLocal(parameter.text, parameter.line);
      ++function->parameters;
    } while (Accept(Token::Comma));
  }
  Expect(Token::RightParen, "after the parameters");
  if (function->parameters > vm_.limits_.arguments) Error(name.line, "too many parameters");
  // No scope is opened for the body, so parameters and the body's outermost locals share one, and
  // a var with a parameter's name there is an error. Parameters are declared first and take slots
  // 0 upward.
  Expect(Token::LeftBrace, "to begin the function's body");
  while (!Accept(Token::RightBrace)) {
    if (Peek().token == Token::End) Error("the function " + name.text + " has no closing '}'");
    if (Peek().token == Token::Function) Error("a function cannot be declared inside another");
    Statement();
  }
  // The closing brace has just been accepted, so the implicit return is put down to its line.
  lastLine_ = (*tokens_)[at_ - 1].line;
  // Emitted even after an explicit return, so that the code cannot run off its end.
  Emit(Op::ReturnUndefined);
  state_ = outer;
}

// ---- Statements ------------------------------------------------------------------------------------

void Compiler::EndStatement() { Accept(Token::Semicolon); }

void Compiler::Statement() {
  // Statements hold each other, as an if holds its branches, so the nesting limit is counted here
  // as well as in expressions.
  const Lexeme& first = Peek();
  lastLine_ = first.line;
  Enter(first.line);
  switch (first.token) {
    case Token::Semicolon: Next(); break;
    case Token::LeftBrace: Block(); break;
    case Token::Var: VarStatement(); break;
    case Token::Global: GlobalStatement(); break;
    case Token::Const: ConstStatement(); break;
    case Token::Enum: EnumStatement(); break;
    case Token::If: IfStatement(); break;
    case Token::While: WhileStatement(); break;
    case Token::For: ForStatement(); break;
    case Token::Repeat: RepeatStatement(); break;
    case Token::Switch: SwitchStatement(); break;
    case Token::With: WithStatement(); break;
    case Token::Break:
    case Token::Continue: JumpStatement(); break;
    case Token::Return: ReturnStatement(); break;
    case Token::Function: Error("functions are declared at the top level of a file"); break;
    default:
      SimpleStatement();
      EndStatement();
      break;
  }
  --nesting_;
}

void Compiler::Block() {
  Expect(Token::LeftBrace, "");
  BeginScope();
  while (!Accept(Token::RightBrace)) {
    if (Peek().token == Token::End) Error("a '{' has no closing '}'");
    Statement();
  }
  EndScope();
}

void Compiler::VarStatement() {
  Next();
  do {
    const Lexeme& name = Expect(Token::Name, "after var");
    std::string text = name.text;
    int line = name.line;
    if (Accept(Token::Assign)) {
      Expression();
    } else {
      // Slots are reused by later scopes and by each turn of a loop, so without this store the
      // local would begin with whatever was left there.
      Emit(Op::Undefined);
    }
    // Declared after its initialiser, so `var x = x + 1` reads an outer x.
    int slot = DeclareLocal(text, line);
    Emit(Op::StoreLocal, slot);
  } while (Accept(Token::Comma));
  EndStatement();
}

void Compiler::GlobalStatement() {
  Next();
  const Lexeme& name = Expect(Token::Name, "after global");
  auto global = program_.globalIndex.find(name.text);
  if (global == program_.globalIndex.end()) Error(name.line, "internal: undeclared global " + name.text);
  int slot = global->second;
  // Without a value no code is emitted, so repeating the declaration leaves the global as it is.
  if (Accept(Token::Assign)) {
    Expression();
    Emit(Op::StoreGlobal, slot);
  }
  EndStatement();
}

void Compiler::ConstStatement() {
  Next();
  const Lexeme& name = Expect(Token::Name, "after const");
  std::string text = name.text;
  int line = name.line;
  Expect(Token::Assign, "after the constant's name");
  std::size_t start = Here();
  Expr value = Expression();
  if (!value.constant) Error(line, "the value of " + text + " must be known when compiling");
  // The expression was compiled only to learn its value; its code goes, so a const costs nothing
  // at run time.
  Truncate(start);
  if (program_.globalIndex.contains(text) || constants_.contains(text))
    Error(line, text + " is already defined");
  // Known from here on, in this file and the ones compiled after it. A use further up does not see
  // it.
  constants_[text] = value.value;
  EndStatement();
}

void Compiler::EnumStatement() {
  Next();
  const Lexeme& name = Expect(Token::Name, "after enum");
  std::string text = name.text;
  if (enums_.contains(text) || vm_.enums_.contains(text))
    Error(name.line, "the enumeration " + text + " is defined twice");
  // Registered before its members are read, so a member may refer to an earlier one: in enum E {
  // A, B = E.A + 4, C } the values are 0, 4 and 5. The reference survives new entries, as the map
  // does not move its elements.
  auto& members = enums_[text];
  Expect(Token::LeftBrace, "to begin the enumeration");
  double next = 0;
  // The brace is tested again after each comma, so a comma after the last member is allowed.
  while (!Accept(Token::RightBrace)) {
    const Lexeme& member = Expect(Token::Name, "as an enumeration member");
    std::string memberName = member.text;
    if (members.contains(memberName)) Error(member.line, text + "." + memberName + " is defined twice");
    if (Accept(Token::Assign)) {
      std::size_t start = Here();
      Expr value = Expression();
      if (!value.constant || !value.value.IsNumeric())
        Error(member.line, "an enumeration member must be a number");
      Truncate(start);
      next = value.value.Number();
    }
    members[memberName] = next;
    next += 1;
    if (!Accept(Token::Comma)) {
      Expect(Token::RightBrace, "after the enumeration's members");
      break;
    }
  }
  EndStatement();
}

void Compiler::Condition() {
  Expect(Token::LeftParen, "before the condition");
  Expression();
  Expect(Token::RightParen, "after the condition");
}

void Compiler::IfStatement() {
  Next();
  Condition();
  std::size_t skip = Emit(Op::JumpIfFalse);
  Statement();
  if (Accept(Token::Else)) {
    // Takes the first branch past the else. It must be emitted before skip is patched, so that a
    // false condition lands behind it.
    std::size_t end = Emit(Op::Jump);
    Patch(skip);
    Statement();
    Patch(end);
  } else {
    Patch(skip);
  }
}

// Call this after the loop's backward jump has been emitted: breaks land on whatever comes next.
void Compiler::EndLoop(std::size_t continueTarget) {
  Control& control = state_->controls.back();
  for (std::size_t jump : control.continues) Patch(jump, continueTarget);
  for (std::size_t jump : control.breaks) Patch(jump);
  state_->controls.pop_back();
}

void Compiler::WhileStatement() {
  Next();
  // The condition is compiled after this label and runs again each turn; a continue comes back
  // here too.
  std::size_t top = Label();
  Condition();
  std::optional<std::size_t> exit = Emit(Op::JumpIfFalse);
  state_->controls.push_back({Control::Type::Loop, state_->withs, {}, {}});
  Statement();
  Emit(Op::Jump, static_cast<int>(top));
  Patch(*exit);
  EndLoop(top);
}

void Compiler::ForStatement() {
  Next();
  // Holds the loop variable, which ends with the loop.
  BeginScope();
  Expect(Token::LeftParen, "after for");
  if (Peek().token == Token::Var) {
    VarStatement();  // takes the ';'
  } else {
    if (Peek().token != Token::Semicolon) SimpleStatement();
    Expect(Token::Semicolon, "after the loop's start");
  }
  std::size_t top = Label();
  // Stays unset when the condition is left out; such a loop ends only by a jump or return in its
  // body.
  std::optional<std::size_t> exit;
  if (Peek().token != Token::Semicolon) {
    Expression();
    exit = Emit(Op::JumpIfFalse);
  }
  Expect(Token::Semicolon, "after the loop's condition");
  // The step is compiled here but belongs after the body, so its code moves there: each turn of the
  // loop then takes one jump instead of two.
  Function& function = *state_->function;
  std::vector<Instruction> stepCode;
  std::vector<int> stepLines;
  if (Peek().token != Token::RightParen) {
    std::size_t stepStart = Here();
    // Truncate would not do to remove the step: in i += c ? 1 : 2 both branches push, but only one
    // counts, so summing the effects would go wrong. The depth is saved and put back instead.
    int depth = state_->depth;
    SimpleStatement();
    for (std::size_t i = stepStart; i < function.code.size(); ++i) {
      Instruction instruction = function.code[i];
      // Targets become relative to the step's start. A jump to 14 in a step that begins at 10 is
      // kept as 4 and becomes 34 when the step is placed at 30.
      if (IsJump(instruction.op)) instruction.a -= static_cast<int>(stepStart);
      stepCode.push_back(instruction);
      stepLines.push_back(function.lines[i]);
    }
    function.code.resize(stepStart);
    function.lines.resize(stepStart);
    state_->depth = depth;
  }
  Expect(Token::RightParen, "after the loop's step");
  state_->controls.push_back({Control::Type::Loop, state_->withs, {}, {}});
  Statement();
  // A continue lands here, so the step still runs before the next test.
  std::size_t step = Label();
  for (std::size_t i = 0; i < stepCode.size(); ++i) {
    Instruction instruction = stepCode[i];
    if (IsJump(instruction.op)) instruction.a += static_cast<int>(step);
    // Added directly and not through Emit: the step was fused and its stack use measured when it
    // was first compiled.
    function.code.push_back(instruction);
    function.lines.push_back(stepLines[i]);
  }
  Emit(Op::Jump, static_cast<int>(top));
  if (exit) Patch(*exit);
  EndLoop(step);
  EndScope();
}

void Compiler::RepeatStatement() {
  Next();
  BeginScope();
  Condition();
  // The count is evaluated once and kept in a slot of its own, so changing the variable it came
  // from does not alter the number of turns.
  int counter = DeclareLocal("", Peek().line);
  Emit(Op::StoreLocal, counter);
  std::size_t top = Label();
  // Runs while 0 < counter, taking off 1 each turn. Zero or less gives no turn, and 2.5 gives
  // three, with the counter at 2.5, 1.5 and 0.5.
  Emit(Op::Constant, AddConstant(Value(0.0)));
  Emit(Op::LoadLocal, counter);
  Emit(Op::Less);
  std::size_t exit = Emit(Op::JumpIfFalse);
  state_->controls.push_back({Control::Type::Loop, state_->withs, {}, {}});
  Statement();
  // A continue must land on the decrement; going straight to the test would repeat the same turn
  // for ever.
  std::size_t step = Label();
  Emit(Op::AddLocalConstant, counter, AddConstant(Value(-1.0)));
  Emit(Op::Jump, static_cast<int>(top));
  Patch(exit);
  EndLoop(step);
  EndScope();
}

void Compiler::SwitchStatement() {
  Next();
  BeginScope();
  Condition();
  // The value is evaluated once and read again by each test.
  int subject = DeclareLocal("", Peek().line);
  Emit(Op::StoreLocal, subject);
  Expect(Token::LeftBrace, "to begin the switch");
  state_->controls.push_back({Control::Type::Switch, state_->withs, {}, {}});
  // Tests and bodies interleave: a failed test jumps to the next test, and a body that runs on
  // into the next case jumps over that case's test.
  std::optional<std::size_t> nextTest = Emit(Op::Jump);
  std::optional<std::size_t> defaultAt;
  bool any = false;
  // One scope serves the bodies of the whole switch, so two cases cannot declare the same local
  // unless they use blocks of their own.
  BeginScope();
  while (!Accept(Token::RightBrace)) {
    if (Peek().token == Token::End) Error("a switch has no closing '}'");
    if (Accept(Token::Case)) {
      // For case 1: f(); case 2: g(); the code runs test 1, f, jump, test 2, g. The jump carries f
      // on into g, while a failed test 1 lands just behind it on test 2.
      std::size_t intoBody = Emit(Op::Jump);
      Patch(*nextTest);
      Emit(Op::LoadLocal, subject);
      Expression();
      Emit(Op::Equal);
      nextTest = Emit(Op::JumpIfFalse);
      Patch(intoBody);
      Expect(Token::Colon, "after the case's value");
      any = true;
    } else if (Accept(Token::Default)) {
      if (defaultAt) Error("a switch has two defaults");
      Expect(Token::Colon, "after default");
      // A label without a test, so a body above it runs on into it. The chain of tests passes it
      // by, and only the last failed test comes back here, wherever default stands.
      defaultAt = Label();
      any = true;
    } else {
      if (!any) Error("a switch must begin with case or default");
      Statement();
    }
  }
  EndScope();
  // When no case matches, control goes to default if there is one and otherwise past the switch.
  Patch(*nextTest, defaultAt ? *defaultAt : Here());
  Control& control = state_->controls.back();
  if (!control.continues.empty()) Error("continue inside a switch needs a loop around it");
  for (std::size_t jump : control.breaks) Patch(jump);
  state_->controls.pop_back();
  EndScope();
}

void Compiler::WithStatement() {
  Next();
  Condition();
  // Its operand is the end of the block, which is patched last, once the code behind WithNext is
  // known.
  std::size_t begin = Emit(Op::WithBegin);
  std::size_t body = Label();
  // Stores the number of open with-blocks before this one is added, so JumpStatement can work out
  // how many a jump leaves.
  state_->controls.push_back({Control::Type::With, state_->withs, {}, {}});
  ++state_->withs;
  Statement();
  --state_->withs;
  std::size_t next = Label();
  Emit(Op::WithNext, static_cast<int>(body));
  Control control = std::move(state_->controls.back());
  state_->controls.pop_back();
  // A continue lands on WithNext and so moves on to the next instance; a break lands behind it.
  for (std::size_t jump : control.continues) Patch(jump, next);
  for (std::size_t jump : control.breaks) Patch(jump);
  Patch(begin);
}

void Compiler::JumpStatement() {
  const Lexeme& word = Next();
  bool isBreak = word.token == Token::Break;
  int line = word.line;
  // A continue passes by switches to reach its loop; a break stops at the nearest of any kind.
  auto control = state_->controls.rbegin();
  while (control != state_->controls.rend() && !isBreak && control->type == Control::Type::Switch) ++control;
  // The search covers only the current function's stack, so a jump cannot leave the function it
  // stands in.
  if (control == state_->controls.rend())
    Error(line, std::string(isBreak ? "break" : "continue") + " outside a loop");
  // Directly inside an outermost with, state_->withs is 1 and the with recorded 0. A break thus
  // emits one WithEnd before it jumps, and a continue none. In a loop within that with both
  // numbers are 1, and nothing is emitted.
  int open = state_->withs - control->withs;
  // A break out of a with leaves its own with too; a continue of a with stays in it.
  if (control->type == Control::Type::With && !isBreak) --open;
  for (int i = 0; i < open; ++i) Emit(Op::WithEnd);
  (isBreak ? control->breaks : control->continues).push_back(Emit(Op::Jump));
  EndStatement();
}

void Compiler::ReturnStatement() {
  int line = Next().line;
  // Semicolons are optional, so the value must begin on the same line as return; otherwise the
  // statement on the next line would be taken for it.
  if (Peek().token == Token::Semicolon || Peek().token == Token::RightBrace || Peek().token == Token::End ||
      Peek().line != line) {
    Emit(Op::ReturnUndefined);
  } else {
    Expression();
    Emit(Op::Return);
  }
  EndStatement();
}

// An assignment, an increment or a call: anything else has no effect and is refused.
void Compiler::SimpleStatement() {
  int line = Peek().line;
  int depth = state_->depth;
  bool prefix = Peek().token == Token::Increment || Peek().token == Token::Decrement;
  Token prefixOp = Peek().token;
  if (prefix) Next();
  // Compiles the target as if it were to be read. If an assignment follows, the final load is
  // taken off again below.
  Expr target = Postfix();
  Token op = prefix ? prefixOp : Peek().token;
  if (!prefix && op != Token::Assign && op != Token::PlusAssign && op != Token::MinusAssign &&
      op != Token::StarAssign && op != Token::SlashAssign && op != Token::PercentAssign &&
      op != Token::Increment && op != Token::Decrement) {
    // A call leaves its result on the stack, which nobody wants here, so Pop removes it.
    const Instruction& last = state_->function->code.back();
    bool call = Here() > target.start &&
                (last.op == Op::Call || last.op == Op::CallNative || last.op == Op::CallValue);
    if (!call) Error(line, "this statement does nothing (expected an assignment or a call)");
    Emit(Op::Pop);
    return;
  }
  if (!prefix) Next();
  // Refuses constants, call results, self, other and anything in parentheses.
  if (target.place == Expr::Place::None) Error(line, "cannot assign to this");
  Op arithmetic = Op::Add;
  switch (op) {
    case Token::MinusAssign:
    case Token::Decrement: arithmetic = Op::Subtract; break;
    case Token::StarAssign: arithmetic = Op::Multiply; break;
    case Token::SlashAssign: arithmetic = Op::Divide; break;
    case Token::PercentAssign: arithmetic = Op::Modulo; break;
    default: break;
  }
  bool compound = op != Token::Assign;
  // A field hands out a copy of its list: the element is set through the field, so the read of the
  // list keeps its target for the write.
  Instruction listRead{};
  // For x.items[2] += 5 the stack grows to x, list, 2, then Dup2 and GetIndex add the old item, 5
  // is added to it, and SetFieldIndex takes x, list, 2 and the result.
  if (target.place == Expr::Place::Index && target.listField) {
    Function& function = *state_->function;
    listRead = function.code[*target.listField];
    function.code[*target.listField].op = Op::GetFieldKeep;
    // GetFieldKeep leaves one value more than the GetField it replaces. The code after it was
    // measured without that value, so both the depth and the maximum are corrected by hand.
    ++state_->depth;
    ++function.maxStack;
  }
  // The load that Postfix left goes; what it needs (array and index, or target) stays on the stack.
  Instruction load = state_->function->code.back();
  Truncate(Here() - 1);
  if (compound) {
    // The reading half of a compound assignment consumes its operands, and the store needs them
    // again. Copying them also means that the index and target expressions run only once.
    if (target.place == Expr::Place::Index) Emit(Op::Dup2);
    if (target.place == Expr::Place::Field) Emit(Op::Dup);
    Emit(load.op, load.a, load.b, load.c);
  }
  if (op == Token::Increment || op == Token::Decrement) {
    if (target.place == Expr::Place::Local) {
      // The reloaded local is not needed, as AddLocalConstant works on the slot itself.
      Truncate(Here() - 1);
      Emit(Op::AddLocalConstant, target.slot, AddConstant(Value(op == Token::Increment ? 1.0 : -1.0)));
      return;
    }
    Emit(Op::Constant, AddConstant(Value(1.0)));
  } else {
    Expression();
  }
  if (compound) Emit(arithmetic);
  switch (target.place) {
    case Expr::Place::Local: Emit(Op::StoreLocal, target.slot); break;
    case Expr::Place::Global: Emit(Op::StoreGlobal, target.slot); break;
    case Expr::Place::Index:
      if (target.listField) {
        Emit(Op::SetFieldIndex, listRead.a, listRead.b);
      } else {
        Emit(Op::SetIndex);
      }
      break;
    case Expr::Place::Field: Emit(Op::SetField, load.a, load.b); break;
    case Expr::Place::None: break;
  }
  // A statement must leave the stack as it found it. This catches a StackEffect entry or a path
  // above that does not add up.
  if (state_->depth != depth) Error(line, "internal: unbalanced assignment");
}

// ---- Expressions -----------------------------------------------------------------------------------

Compiler::Expr Compiler::Expression() {
  Enter(Peek().line);
  Expr expr = Ternary();
  // Expression, Binary and Unary count their nesting together with Statement, so the limit holds
  // for any mix of them.
  --nesting_;
  // Both are statements of their own; said plainly, as C habits bring them here often.
  if (Peek().token == Token::Assign) Error("'=' assigns only as a statement of its own; compare with '=='");
  if (Peek().token == Token::Increment || Peek().token == Token::Decrement)
    Error("++ and -- are statements of their own, not part of an expression");
  return expr;
}

Compiler::Expr Compiler::Ternary() {
  Expr condition = Binary(0);
  if (Peek().token != Token::Question) return condition;
  Next();
  std::size_t start = condition.start;
  std::size_t otherwise = Emit(Op::JumpIfFalse);
  int depth = state_->depth;
  Expression();
  std::size_t end = Emit(Op::Jump);
  Patch(otherwise);
  // Only one branch runs, and both start from this depth. Without the reset the two results would
  // be counted as two values.
  state_->depth = depth;
  Expect(Token::Colon, "in a ?: expression");
  // The last part is a full expression, so a ? b : c ? d : e reads as a ? b : (c ? d : e).
  Expression();
  Patch(end);
  // The result is not marked constant even if its parts are, so a const or an enumeration member
  // cannot use ?:.
  Expr expr;
  expr.start = start;
  return expr;
}

namespace {

// One row of the precedence table. A higher level binds tighter, so a & b == c reads as a & (b ==
// c).
struct BinaryOperator {
  Token token;
  int level;
  Op op;
};

// Levels from loosest to tightest; || and && are handled apart, for their short cut.
constexpr BinaryOperator kOperators[] = {
    {Token::Pipe, 2, Op::BitOr},
    {Token::Caret, 3, Op::BitXor},
    {Token::Ampersand, 4, Op::BitAnd},
    {Token::EqualEqual, 5, Op::Equal},
    {Token::NotEqual, 5, Op::NotEqual},
    {Token::Less, 6, Op::Less},
    {Token::LessEqual, 6, Op::LessEqual},
    {Token::Greater, 6, Op::Greater},
    {Token::GreaterEqual, 6, Op::GreaterEqual},
    {Token::ShiftLeft, 7, Op::ShiftLeft},
    {Token::ShiftRight, 7, Op::ShiftRight},
    {Token::Plus, 8, Op::Add},
    {Token::Minus, 8, Op::Subtract},
    {Token::Star, 9, Op::Multiply},
    {Token::Slash, 9, Op::Divide},
    {Token::Percent, 9, Op::Modulo},
};
// One past the highest level in the table; at this level Binary hands over to Unary.
constexpr int kTightest = 10;

}  // namespace

Compiler::Expr Compiler::Binary(int level) {
  if (level >= kTightest) return Unary();
  if (level == 0 || level == 1) {
    // 0: ||, 1: &&. Both give true or false.
    Token token = level == 0 ? Token::OrOr : Token::AndAnd;
    Expr left = Binary(level + 1);
    if (Peek().token != token) return left;
    std::size_t start = left.start;
    std::vector<std::size_t> shortCuts;
    while (Accept(token)) {
      // The jump pops the operand it tests, so in a || b || c at most one operand is on the stack
      // at a time.
      shortCuts.push_back(Emit(level == 0 ? Op::JumpIfTrue : Op::JumpIfFalse));
      Binary(level + 1);
    }
    Emit(Op::ToBool);
    std::size_t end = Emit(Op::Jump);
    int depth = state_->depth;
    for (std::size_t jump : shortCuts) Patch(jump);
    // The short cuts arrive with their operand already popped, one value less than the path
    // through ToBool. The constant below makes up the difference, so both paths end with one
    // result.
    state_->depth = depth - 1;
    // A short cut in || means that an operand was true, and in && that one was false, so the
    // result is known without looking again.
    Emit(Op::Constant, AddConstant(Value(level == 0)));
    Patch(end);
    Expr expr;
    expr.start = start;
    return expr;
  }
  // The right side is parsed one level tighter and the loop goes on with the result as the new
  // left side, so 10 - 4 - 3 gives 6 and then 3.
  Expr left = Binary(level + 1);
  while (true) {
    const BinaryOperator* found = nullptr;
    for (const BinaryOperator& candidate : kOperators) {
      if (candidate.token == Peek().token && candidate.level == level) found = &candidate;
    }
    if (found == nullptr) return left;
    int line = Next().line;
    Enter(line);
    Expr right = Binary(level + 1);
    --nesting_;
    // The right operand may end on a later line; the instruction gets the line of its operator.
    lastLine_ = line;
    // Folds step by step: 2 * 3 + 1 becomes 6 and then 7, and a single constant is left in the
    // code. If the operation fails, both loads are still there and the operator is emitted as
    // usual.
    if (left.constant && right.constant) {
      try {
        Value folded;
        if (found->op == Op::Equal) {
          folded = Value(Equal(left.value, right.value));
        } else if (found->op == Op::NotEqual) {
          folded = Value(!Equal(left.value, right.value));
        } else {
          folded = script::Binary(found->op, left.value, right.value, vm_.limits_);
        }
        if (folded.IsString()) {
          // Adds up across the whole compilation and counts partial results: joining "a", "b" and
          // "c" counts 2 and then 3. The partial texts stay in the constant list even when their
          // code is dropped.
          foldedBytes_ += folded.Text().size();
          if (foldedBytes_ > vm_.limits_.stringBytes)
            Error(line, "the texts joined while compiling are too long");
        }
        Truncate(left.start);
        left = ConstantExpr(std::move(folded));
        continue;
      } catch (const ScriptError&) {
        // Left for the run, which reports it where it happens.
      }
    }
    Emit(found->op);
    Expr expr;
    expr.start = left.start;
    left = std::move(expr);
  }
}

Compiler::Expr Compiler::Unary() {
  Token token = Peek().token;
  Op op;
  switch (token) {
    case Token::Bang: op = Op::Not; break;
    case Token::Minus: op = Op::Negate; break;
    case Token::Tilde: op = Op::BitNot; break;
    case Token::Plus: Next(); return Unary();
    case Token::Increment:
    case Token::Decrement: Error("++ and -- are statements of their own, not part of an expression");
    default: return Postfix();
  }
  int line = Next().line;
  Enter(line);
  Expr operand = Unary();
  --nesting_;
  // Makes -2 a true constant, so it can serve as a const or an enumeration member.
  if (operand.constant) {
    try {
      Value folded = script::Unary(op, operand.value);
      Truncate(operand.start);
      return ConstantExpr(std::move(folded));
    } catch (const ScriptError&) {
    }
  }
  Emit(op);
  Expr expr;
  expr.start = operand.start;
  return expr;
}

// Leaves the arguments on the stack in the order written and returns how many there are, which the
// call instruction needs to find them.
int Compiler::Arguments() {
  int count = 0;
  Expect(Token::LeftParen, "");
  if (Peek().token != Token::RightParen) {
    do {
      Expression();
      ++count;
    } while (Accept(Token::Comma));
  }
  Expect(Token::RightParen, "after the arguments");
  if (count > vm_.limits_.arguments)
    Error("too many arguments (at most " + std::to_string(vm_.limits_.arguments) + ")");
  return count;
}

Compiler::Expr Compiler::Postfix() {
  Expr expr = Primary();
  while (true) {
    Token token = Peek().token;
    if (token == Token::LeftBracket) {
      Next();
      std::optional<std::size_t> listField;
      // Place Field means that the last instruction is the GetField, so this is its position.
      // SimpleStatement changes that instruction if the element is assigned to.
      if (expr.place == Expr::Place::Field) listField = Here() - 1;
      Expression();
      Expect(Token::RightBracket, "after the index");
      Emit(Op::GetIndex);
      // Only the start survives: what was known of the list, such as its kind or place, does not
      // hold for the element.
      std::size_t start = expr.start;
      expr = Expr();
      expr.start = start;
      expr.place = Expr::Place::Index;
      expr.listField = listField;
    } else if (token == Token::Dot) {
      Next();
      const Lexeme& member = Expect(Token::Name, "after '.'");
      std::size_t start = expr.start;
      if (expr.enumeration != nullptr) {
        auto found = expr.enumeration->find(member.text);
        if (found == expr.enumeration->end())
          Error(member.line, expr.enumName + " has no member " + member.text);
        Truncate(start);
        expr = ConstantExpr(Value(found->second));
        continue;
      }
      // With a known kind the field is looked up once, here. It stays -1 when the kind is not
      // known or has no such field, and the instruction then carries just the name.
      int field = -1;
      if (expr.kind && vm_.host_ != nullptr)
        field = vm_.host_->FindField(*expr.kind, member.text).value_or(-1);
      int name = AddName(member.text);
      Emit(Op::GetField, name, field);
      expr = Expr();
      expr.start = start;
      expr.place = Expr::Place::Field;
    } else if (token == Token::LeftParen) {
      if (expr.enumeration != nullptr) Error("an enumeration cannot be called");
      std::size_t start = expr.start;
      int count = Arguments();
      // The callee was pushed first, as the expression compiled so far. In handlers[2](a, b) the
      // stack holds the function, a and b, and one result replaces them.
      Emit(Op::CallValue, 0, count);
      expr = Expr();
      expr.start = start;
    } else {
      if (expr.enumeration != nullptr)
        Error("the enumeration " + expr.enumName + " needs a member, as in " + expr.enumName + ".Name");
      return expr;
    }
  }
}

Compiler::Expr Compiler::Primary() {
  const Lexeme& lexeme = Next();
  lastLine_ = lexeme.line;
  switch (lexeme.token) {
    case Token::Number: return ConstantExpr(Value(lexeme.number));
    case Token::String: return ConstantExpr(Value(lexeme.text));
    case Token::True: return ConstantExpr(Value(true));
    case Token::False: return ConstantExpr(Value(false));
    case Token::Undefined: return ConstantExpr(Value());
    case Token::Self: {
      Expr expr;
      expr.start = Emit(Op::LoadSelf);
      return expr;
    }
    case Token::Other: {
      Expr expr;
      expr.start = Emit(Op::LoadOther);
      return expr;
    }
    case Token::LeftParen: {
      Expr expr = Expression();
      Expect(Token::RightParen, "to close '('");
      // Still a value, but no longer a place, so (x) = 1 is refused. Constness stays, so (2) + 3
      // still folds.
      expr.place = Expr::Place::None;
      return expr;
    }
    case Token::LeftBracket: {
      Expr expr;
      expr.start = Here();
      // Long literals are built in pieces of 64 items appended to one array, so the stack stays small.
      int count = 0;
      bool started = false;
      while (Peek().token != Token::RightBracket) {
        Expression();
        // With 130 items there are three instructions, for 64, 64 and 2 items. The stack holds at
        // most 65 values of the literal, the array and one piece.
        if (++count == 64) {
          Emit(Op::NewArray, count, started ? 1 : 0);
          started = true;
          count = 0;
        }
        if (!Accept(Token::Comma)) break;
      }
      Expect(Token::RightBracket, "to close the array");
      // An empty literal still needs one instruction to make its array, while exactly 64 items
      // need no second one.
      if (count > 0 || !started) Emit(Op::NewArray, count, started ? 1 : 0);
      return expr;
    }
    case Token::Name: return Name(lexeme);
    default: Error(lexeme.line, "expected a value, found " + Describe(lexeme));
  }
}

// The order of the lookups decides who wins: locals, globals, script functions, natives, then
// constants, enumerations, kinds and assets. A local or global returns before any arguments are
// read, so Postfix compiles a call through it as CallValue.
Compiler::Expr Compiler::Name(const Lexeme& lexeme) {
  const std::string& name = lexeme.text;
  bool call = Peek().token == Token::LeftParen;
  Expr expr;
  expr.start = Here();
  if (const Local* local = FindLocal(name)) {
    Emit(Op::LoadLocal, local->slot);
    expr.place = Expr::Place::Local;
    expr.slot = local->slot;
    return expr;
  }
  if (auto global = program_.globalIndex.find(name); global != program_.globalIndex.end()) {
    Emit(Op::LoadGlobal, global->second);
    expr.place = Expr::Place::Global;
    expr.slot = global->second;
    return expr;
  }
  if (auto function = program_.functionIndex.find(name); function != program_.functionIndex.end()) {
    // Without parentheses the name is a value that can be stored and called later, numbered from
    // functionBase_ by its position.
    if (!call) return ConstantExpr(Value(vm_.functionBase_ + function->second));
    int count = Arguments();
    Emit(Op::Call, function->second, count);
    return expr;
  }
  if (auto native = vm_.nativeIndex_.find(name); native != vm_.nativeIndex_.end()) {
    if (!call) return ConstantExpr(Value::Native(native->second));
    int count = Arguments();
    const Signature& signature = vm_.natives_[native->second].signature;
    // A negative most means no upper limit. With least 1 and most 3, four arguments are reported
    // as "takes 1 to 3 arguments, not 4".
    if (count < signature.least || (signature.most >= 0 && count > signature.most)) {
      std::string allowed = signature.most < 0 ? "at least " + std::to_string(signature.least)
                            : signature.least == signature.most
                                ? std::to_string(signature.least)
                                : std::to_string(signature.least) + " to " + std::to_string(signature.most);
      Error(lexeme.line, name + " takes " + allowed + " argument" + (allowed == "1" ? "" : "s") + ", not " +
                             std::to_string(count));
    }
    // The arguments may span several lines; the call is put down to the line of its name.
    lastLine_ = lexeme.line;
    Emit(Op::CallNative, native->second, count);
    return expr;
  }
  // The callable names have been tried, so constants, enumerations, kinds and assets cannot be
  // called by name.
  if (call) Error(lexeme.line, "unknown function " + name);
  if (auto constant = constants_.find(name); constant != constants_.end())
    return ConstantExpr(constant->second);
  if (auto constant = vm_.constants_.find(name); constant != vm_.constants_.end()) {
    return ConstantExpr(constant->second);
  }
  const std::unordered_map<std::string, double>* members = nullptr;
  if (auto found = enums_.find(name); found != enums_.end()) {
    members = &found->second;
  } else if (auto registered = vm_.enums_.find(name); registered != vm_.enums_.end()) {
    members = &registered->second;
  }
  if (members != nullptr) {
    // Emits no code and points into the map that holds the members, so a member found there costs
    // only one constant.
    expr.enumeration = members;
    expr.enumName = name;
    return expr;
  }
  // Kinds come before assets, as kinds are assets too and their fields can be known here.
  if (vm_.host_ != nullptr) {
    if (std::optional<int> kind = vm_.host_->FindKind(name)) {
      Expr found = ConstantExpr(Value(*kind));
      // Remembered beside the value, so that Postfix can look up a field of this kind while
      // compiling.
      found.kind = kind;
      return found;
    }
  }
  if (auto asset = vm_.assets_.find(name); asset != vm_.assets_.end()) {
    return ConstantExpr(Value(asset->second));
  }
  Error(lexeme.line, "unknown name " + name + " (declare a local with var or a global with global)");
}

}  // namespace script

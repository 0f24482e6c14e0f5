// The virtual machine: runs a program's instructions over one stack of values shared by every call,
// the nested ones included. Each call from the game has its own budget of work, and its frames, with-
// blocks and stack are unwound whatever way it ends.

#include <algorithm>
#include <cmath>

#include "engine/script/bytecode.h"
#include "engine/script/error.h"
#include "engine/script/interpreter.h"
#include "engine/script/ops.h"

namespace script {
namespace {

// Each script call costs this much on top of what its loops cost, so recursion, which need not
// contain a backward jump, uses up the budget too.
constexpr int kCallCost = 4;

// One rule can accept several types. The numbers flag covers booleans as well, and an array must
// also pass the rule's arrayShape test when there is one. Types without a case of their own, such
// as boxes and function references, pass only under a rule that accepts anything.
bool Accepts(const TypeRule& rule, const Value& value) {
  if (rule.anything) return true;
  switch (value.Type()) {
    case ValueType::Undefined: return rule.undefined;
    case ValueType::Bool:
    case ValueType::Number: return rule.numbers;
    case ValueType::String: return rule.strings;
    case ValueType::Array: return rule.arrays && (!rule.arrayShape || rule.arrayShape(value));
    default: return false;
  }
}

// A position in an array or list: a whole number from 0.
std::size_t Position(const Value& index) {
  if (!index.IsNumeric())
    throw ScriptError("an index must be a number, not " + std::string(TypeName(index.Type())));
  double number = index.Number();
  // The negated comparison rejects NaN along with negatives, floor rejects 2.5, and the upper
  // bound rejects infinity. The bound also keeps the conversion to std::size_t exact and lets
  // callers compute position + 1 without overflow.
  if (!(number >= 0) || number != std::floor(number) || number > 1e15) {
    throw ScriptError("index " + NumberToText(number) + " is not a whole number from 0");
  }
  return static_cast<std::size_t>(number);
}

}  // namespace

// Runs one function for the game, or for a registered function that calls back into script. Errors
// never leave as exceptions: they become a Failed result with a text. The unwinding after the
// catch blocks is shared by success and failure, so an early return inside the try would skip it.
CallResult Interpreter::Run(Program& program, int function, std::span<const Value> args, Scope scope) {
  // This test stands before any state is changed, so it can return at once without unwinding.
  if (static_cast<int>(calls_.size()) >= limits_.hostNesting) {
    return {CallStatus::Failed, {}, "calls between the game and mods nest too deeply"};
  }
  bool outermost = calls_.empty();
  if (outermost) {
    // Only the outermost call fills the budget. A nested call goes on with what its caller has
    // left, otherwise a script could gain endless time by calling itself through the game.
    budget_ = limits_.instructions;
    TakeScriptWork();  // what the game did between calls is not this call's to pay
  }
  // The record notes how many frames and with-blocks existed before this call. Execute stops when
  // the frames are back at that count, and the unwinding below cuts both lists to it.
  CallRecord record{&program, scope, frames_.size(), withs_.size()};
  std::size_t entry = stackTop_;
  calls_.push_back(&record);
  // While this count is above zero the program is not freed here, because frames hold pointers
  // into its functions and code.
  ++program.running;
  CallResult result;
  try {
    const Function& callee = program.functions[function];
    if (static_cast<int>(args.size()) > limits_.arguments) Fail("too many arguments");
    // Checks the whole reach of the first frame before a slot is written. With entry 100, 3
    // locals, a maxStack of 5 and 2 arguments, the stack must have at least 112 slots.
    if (entry + callee.locals + callee.maxStack + args.size() + 2 > stack_.size())
      Fail("the script stack is full");
    Value* base = stack_.data() + entry;
    // Surplus arguments are dropped. Parameters without an argument get no write at all: they read
    // as undefined because slots above the top are kept undefined.
    std::size_t given = std::min<std::size_t>(args.size(), callee.parameters);
    for (std::size_t i = 0; i < given; ++i) base[i] = args[i];
    frames_.push_back({&callee, callee.code.data(), base, scope});
    result.value = Execute(record);
    result.status = CallStatus::Finished;
  } catch (const ScriptError& error) {
    result.status = CallStatus::Failed;
    result.error = error.what();
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so this handler has to come before the general
    // one to give its own text.
    result.status = CallStatus::Failed;
    result.error = "out of memory";
  } catch (const std::exception& error) {
    result.status = CallStatus::Failed;
    result.error = error.what();
  }
  // Whatever the frames left on the stack goes, so that every slot above the top stays undefined.
  Value* end = stack_.data() + entry;
  // After a normal return no frames are left over and the loop does nothing. After a failure it
  // finds the furthest slot that any abandoned frame could have used, since sp itself was lost
  // with Execute.
  for (std::size_t i = record.frameBase; i < frames_.size(); ++i) {
    const Frame& frame = frames_[i];
    end = std::max(end, frame.base + frame.function->locals + frame.function->maxStack + 1);
  }
  for (Value* slot = stack_.data() + entry; slot < end; ++slot) *slot = Value();
  frames_.resize(record.frameBase);
  withs_.resize(record.withBase);
  stackTop_ = entry;
  // An error that was raised but not yet thrown ends with this call. Left set, it would make the
  // registered function that started a nested call fail as well.
  hasRaised_ = false;
  calls_.pop_back();
  // A program marked doomed while it ran is freed by the last call to leave it. The id is copied
  // first, so that nothing is read from the program once Free has been called on it.
  if (--program.running == 0 && program.doomed) {
    ProgramId id = program.id;
    Free(program);
    programs_[id.slot].reset();
  }
  return result;
}

// A negative signature.most means no upper limit. For least 1, most 3 and four arguments the text
// ends in "takes 1 to 3 arguments, not 4". callNative does not check again, so its callers must
// come here first.
void Interpreter::CheckArguments(const FunctionInfo& info, const Value* args, int count) const {
  const Signature& signature = info.signature;
  if (count < signature.least || (signature.most >= 0 && count > signature.most)) {
    Fail(signature.name + " takes " + std::to_string(signature.least) +
         (signature.most < 0                  ? " or more"
          : signature.most == signature.least ? ""
                                              : " to " + std::to_string(signature.most)) +
         " arguments, not " + std::to_string(count));
  }
  for (int i = 0; i < count; ++i) {
    // Arguments beyond the listed types share restType: with two types listed, the third argument
    // and later ones use it. A negative type means the argument is not checked. The argument
    // number in the error counts from 0.
    int type = i < static_cast<int>(signature.types.size()) ? signature.types[i] : signature.restType;
    if (type < 0) continue;
    const TypeRule& rule = typeRules_[type];
    if (!Accepts(rule, args[i]))
      Fail(signature.name + ": argument " + std::to_string(i) + ": " + rule.expectation);
  }
}

Target Interpreter::TargetOf(const Value& target) const {
  if (!target.IsNumeric()) {
    Fail("expected an instance or a kind, not " + std::string(TypeName(target.Type())));
  }
  if (host_ == nullptr) return {};
  return host_->TargetOf(target.Number());
}

// Reading from a kind takes the first instance the host lists, whereas writing to a kind goes to
// all of them through WriteTargets.
Value Interpreter::ReadField(const Value& target, const std::string& name, int field) {
  Target found = TargetOf(target);
  InstanceId instance = found.id;
  if (found.type == Target::Type::Kind) {
    std::vector<InstanceId> all;
    host_->InstancesOf(static_cast<int>(found.id), all);
    // Reading needs a value from somewhere, so an empty kind is an error here, while a write to an
    // empty kind simply does nothing.
    if (all.empty()) Fail("no instance of kind " + std::to_string(found.id) + " to read " + name + " from");
    instance = all.front();
  } else if (found.type == Target::Type::None) {
    Fail("no instance " + NumberToText(target.Number()) + " to read " + name + " from");
  }
  Value value;
  // The failing cases have no break: they rely on Fail leaving by an exception.
  switch (host_->ReadField(instance, {field, name}, value)) {
    case FieldAccess::Ok: return value;
    case FieldAccess::NoInstance: Fail("instance " + std::to_string(instance) + " is gone");
    case FieldAccess::NoField: Fail("instance " + std::to_string(instance) + " has no field " + name);
    case FieldAccess::WrongType:
      Fail("the field " + name + " of instance " + std::to_string(instance) + " cannot be read");
  }
  return value;
}

// The ids are gathered into a list of their own before the first write, so the callers' loops do
// not walk the host's own collection while they change its fields.
std::vector<InstanceId> Interpreter::WriteTargets(const Value& target, const std::string& name) const {
  Target found = TargetOf(target);
  std::vector<InstanceId> all;
  if (found.type == Target::Type::Kind) {
    host_->InstancesOf(static_cast<int>(found.id), all);
  } else if (found.type == Target::Type::Instance) {
    all.push_back(found.id);
  } else {
    Fail("no instance " + NumberToText(target.Number()) + " to set " + name + " on");
  }
  return all;
}

// Called only when an access was not Ok, and it ends in Fail on every path. A wrong type leaves
// the switch for the message at the bottom, which names the type of the value given.
void Interpreter::FieldFault(FieldAccess access, InstanceId instance, const std::string& name,
                             const Value& value) const {
  switch (access) {
    case FieldAccess::NoInstance: Fail("instance " + std::to_string(instance) + " is gone");
    case FieldAccess::NoField: Fail("instance " + std::to_string(instance) + " has no field " + name);
    case FieldAccess::Ok:
    case FieldAccess::WrongType: break;
  }
  Fail("the field " + name + " of instance " + std::to_string(instance) + " cannot hold a value of type " +
       std::string(TypeName(value.Type())));
}

// Instances are written one after another with no rollback: if the third of five refuses the
// value, the first two keep it and the last two are not touched.
void Interpreter::WriteField(const Value& target, const std::string& name, int field, const Value& value) {
  for (InstanceId instance : WriteTargets(target, name)) {
    const FieldAccess access = host_->WriteField(instance, {field, name}, value);
    if (access != FieldAccess::Ok) FieldFault(access, instance, name, value);
  }
}

// Changes one element by reading the whole list, replacing the element and writing the whole list
// back, for each target in turn. Unlike an array in op_SetIndex, the list does not grow: with 3
// elements, index 3 is an error.
void Interpreter::WriteFieldElement(const Value& target, const std::string& name, int field,
                                    const Value& index, const Value& value) {
  const std::size_t position = Position(index);
  for (InstanceId instance : WriteTargets(target, name)) {
    Value list;
    FieldAccess access = host_->ReadField(instance, {field, name}, list);
    if (access != FieldAccess::Ok) FieldFault(access, instance, name, value);
    if (!list.IsArray())
      Fail("the field " + name + " of instance " + std::to_string(instance) + " is not a list");
    // A separate vector, so the value that the host handed out is not altered before WriteField
    // accepts the change.
    std::vector<Value> items = list.Items();
    if (position >= items.size()) {
      Fail("index " + std::to_string(position) + " is past the end of the field " + name + " of instance " +
           std::to_string(instance) + " (" + std::to_string(items.size()) + " elements)");
    }
    items[position] = value;
    const Value changed = Value::Array(std::move(items));
    access = host_->WriteField(instance, {field, name}, changed);
    if (access != FieldAccess::Ok) FieldFault(access, instance, name, value);
  }
}

// Runs from the newest frame until the frame count is back at record.frameBase. The state used by
// every instruction lives in local variables, so code that leaves the loop must first store what
// others read, budget_ and stackTop_, and code that changes frames_ must point frame at the right
// entry again.
Value Interpreter::Execute(CallRecord& record) {
  Program& program = *record.program;
  const Value* constants = program.constants.data();
  Frame* frame = &frames_.back();
  const Instruction* code = frame->function->code.data();
  const Instruction* pc = frame->pc;
  Value* base = frame->base;
  // sp points at the next free slot, so the top value is sp[-1]. A frame has its arguments and
  // locals first, from base, and its operands above them.
  Value* sp = base + frame->function->locals;
  // stack_ must not be resized while a call runs: base, sp and stackEnd are raw pointers into it
  // and are kept across registered functions and nested calls.
  Value* const stackEnd = stack_.data() + stack_.size();
  std::int64_t budget = budget_;

  // Charges a backward jump with the length of the loop it closes.
  auto charge = [&](std::int64_t cost) {
    budget -= cost;
    // Operations such as building strings or arrays can report work in bytes, which is charged
    // here as well. Otherwise a short loop with heavy instructions would cost no more than a light
    // one.
    if (detail::pendingWorkBytes >= 16) budget -= TakeScriptWork();
    // Reaching exactly 0 is still allowed. With 12 left and a loop of length 6, two rounds pass
    // and the third charge fails at -6.
    if (budget < 0) {
      budget_ = 0;
      Fail("the call ran too long (an endless loop?)");
    }
  };
  // Unbox can report a bad handle through hasRaised_ and raised_ instead of throwing. The flag is
  // cleared before Fail, so the same error is not reported a second time by a later check.
  auto unbox = [&](const Value& box, BoxKind kind) {
    std::int64_t handle = Unbox(box, kind);
    if (hasRaised_) {
      hasRaised_ = false;
      Fail(raised_);
    }
    return handle;
  };
  // Clearing, not just lowering sp, keeps the rule that slots above the top are undefined.
  // op_Undefined and parameters without an argument depend on it, and references are let go at
  // once.
  auto pop = [&]() { (--sp)->Clear(); };
  // A call of a script function whose arguments are the top `count` values.
  auto enter = [&](const Function& target, int count) {
    // The arguments are not copied: the slot of the first one becomes the callee's base, so they
    // turn into its first locals where they lie. Given 3 arguments for 2 parameters, the last one
    // is popped.
    Value* first = sp - count;
    for (; count > target.parameters; --count) pop();
    // Counts only the frames of this Run. A nested Run has its own count, and the number of nested
    // Runs is held down by limits_.hostNesting.
    if (frames_.size() - record.frameBase >= static_cast<std::size_t>(limits_.callDepth)) {
      Fail("too much recursion (more than " + std::to_string(limits_.callDepth) + " calls deep)");
    }
    if (first + target.locals + target.maxStack + 1 > stackEnd) Fail("the script stack is full");
    charge(kCallCost);
    // Saves where the caller goes on, and must come before frame is moved to the callee. op_Return
    // reads it back.
    frame->pc = pc;
    // The callee starts with a copy of the caller's scope, so a with-block inside it does not
    // alter the caller's. push_back may move the frames, which is why frame is fetched anew
    // afterwards.
    frames_.push_back({&target, target.code.data(), first, frame->scope});
    frame = &frames_.back();
    code = pc = target.code.data();
    base = first;
    sp = base + target.locals;
  };
  // A call of a registered function, its arguments checked already; the result replaces them.
  auto callNative = [&](const FunctionInfo& native, int count) {
    Value* args = sp - count;
    // Say the call began with self 3 and other 5, and a with-block now visits 7, making the
    // frame's scope {7, 3}. Context 2 or more passes {7, 3}, context 1 passes {7, 5}, and a lower
    // context passes the call's own {3, 5}.
    Scope scope = native.signature.context >= 2   ? frame->scope
                  : native.signature.context == 1 ? Scope{frame->scope.self, record.scope.other}
                                                  : record.scope;
    // A function that runs as the mod code's instance needs that instance to be there still: a
    // with-block may have visited one that was destroyed since.
    if (native.signature.context >= 1 && host_ != nullptr && scope.self != kNoInstance &&
        host_->TargetOf(static_cast<double>(scope.self)).type != Target::Type::Instance) {
      Fail(native.signature.name + " runs as instance " + std::to_string(scope.self) + ", which is gone");
    }
    frame->pc = pc;
    // The function may call back into Run, which continues with budget_ and places its frame at
    // stackTop_. Without these two lines it would spend from an old count and write over the
    // operands still in use here.
    budget_ = budget;
    stackTop_ = static_cast<std::size_t>(sp - stack_.data());
    NativeCall call{*this, std::span<const Value>(args, count), scope, native.signature.name};
    Value result = native.function ? native.function(call) : Value();
    // Takes over what nested calls have spent. The frame pointer is fetched again too, because a
    // nested Run may have made frames_ grow and move.
    budget = budget_;
    frame = &frames_.back();
    // A registered function can report failure by flag instead of by exception. Its result is then
    // dropped, and the error is thrown as if the instruction itself had failed.
    if (hasRaised_) {
      hasRaised_ = false;
      Fail(raised_);
    }
    while (sp > args) pop();
    *sp++ = std::move(result);
  };

  try {
    // Threaded dispatch: each handler jumps straight to the next one, which the branch predictor
    // follows far better than one shared switch.
    static const void* const kHandlers[] = {&&op_Constant,
                                            &&op_Undefined,
                                            &&op_Pop,
                                            &&op_Dup,
                                            &&op_Dup2,
                                            &&op_LoadLocal,
                                            &&op_StoreLocal,
                                            &&op_LoadGlobal,
                                            &&op_StoreGlobal,
                                            &&op_LoadSelf,
                                            &&op_LoadOther,
                                            &&op_GetIndex,
                                            &&op_SetIndex,
                                            &&op_GetField,
                                            &&op_SetField,
                                            &&op_GetFieldKeep,
                                            &&op_SetFieldIndex,
                                            &&op_Add,
                                            &&op_Subtract,
                                            &&op_Multiply,
                                            &&op_Divide,
                                            &&op_Modulo,
                                            &&op_Negate,
                                            &&op_Not,
                                            &&op_BitAnd,
                                            &&op_BitOr,
                                            &&op_BitXor,
                                            &&op_BitNot,
                                            &&op_ShiftLeft,
                                            &&op_ShiftRight,
                                            &&op_Equal,
                                            &&op_NotEqual,
                                            &&op_Less,
                                            &&op_LessEqual,
                                            &&op_Greater,
                                            &&op_GreaterEqual,
                                            &&op_ToBool,
                                            &&op_Jump,
                                            &&op_JumpIfFalse,
                                            &&op_JumpIfTrue,
                                            &&op_CompareJump,
                                            &&op_CompareLocalConstantJump,
                                            &&op_ArithLocalConstant,
                                            &&op_ArithLocalLocal,
                                            &&op_ArithConstant,
                                            &&op_AddLocalConstant,
                                            &&op_Call,
                                            &&op_CallNative,
                                            &&op_CallValue,
                                            &&op_Return,
                                            &&op_ReturnUndefined,
                                            &&op_NewArray,
                                            &&op_WithBegin,
                                            &&op_WithNext,
                                            &&op_WithEnd};
    // This proves only that the counts match. The order must be kept by hand: an Op added in the
    // middle needs its label at the same position in the table.
    static_assert(std::size(kHandlers) == static_cast<std::size_t>(Op::WithEnd) + 1,
                  "one handler for each Op, in order");
    // ip is the instruction being carried out and pc the one after it. Jump targets are positions
    // counted from code, not distances from pc.
    const Instruction* ip;
#define NEXT                                   \
  do {                                         \
    ip = pc++;                                 \
    goto* kHandlers[static_cast<int>(ip->op)]; \
  } while (false)
  // Handlers that still hold a Value or a vector end with goto dispatch instead of NEXT. An
  // ordinary goto destroys such locals as it leaves their scope, which a computed goto does not
  // do.
  dispatch:
    NEXT;

  op_Constant:
    *sp++ = constants[ip->a];
    NEXT;
  op_Undefined:
    // No write is needed, as the slot above the top is undefined already.
    ++sp;
    NEXT;
  op_Pop:
    pop();
    NEXT;
  op_Dup:
    *sp = sp[-1];
    ++sp;
    NEXT;
  op_Dup2:
    // Turns a, b into a, b, a, b, so that a container and its index can be read once and still be
    // there for the write.
    sp[0] = sp[-2];
    sp[1] = sp[-1];
    sp += 2;
    NEXT;
  op_LoadLocal:
    *sp++ = base[ip->a];
    NEXT;
  op_StoreLocal:
    // sp drops without a Clear here, so this relies on the move leaving the old slot undefined.
    // The other handlers that move from the top do the same.
    base[ip->a] = std::move(*--sp);
    NEXT;
  op_LoadGlobal:
    *sp++ = program.globals[ip->a];
    NEXT;
  op_StoreGlobal:
    program.globals[ip->a] = std::move(*--sp);
    NEXT;
  op_LoadSelf:
    *sp++ = Value(static_cast<double>(frame->scope.self));
    NEXT;
  op_LoadOther:
    *sp++ = Value(static_cast<double>(frame->scope.other));
    NEXT;

  op_GetIndex:
    // The common case, a whole number inside an array, first.
    if (sp[-2].IsArray() && sp[-1].Type() == ValueType::Number) {
      double at = sp[-1].Number();
      const std::vector<Value>& items = sp[-2].Items();
      // Anything that fails this test, such as -1, 2.5, NaN or an index past the end, falls
      // through to the slower code below, which produces the error text.
      if (at >= 0 && at < static_cast<double>(items.size()) && at == std::floor(at)) {
        // The element goes into the index slot first. Assigning it straight to sp[-2] could
        // release the array while the element inside it is still being read.
        sp[-1] = items[static_cast<std::size_t>(at)];
        sp[-2] = std::move(sp[-1]);
        --sp;
        NEXT;
      }
    }
    {
      Value& container = sp[-2];
      Value& index = sp[-1];
      Value item;
      if (container.IsArray()) {
        std::size_t position = Position(index);
        const auto& items = container.Items();
        if (position >= items.size()) {
          Fail("index " + std::to_string(position) + " is past the end of an array of " +
               std::to_string(items.size()));
        }
        item = items[position];
      } else if (container.IsBox() && container.Kind() == BoxKind::List) {
        std::int64_t list = unbox(container, BoxKind::List);
        std::size_t position = Position(index);
        if (position >= containers_->ListSize(list))
          Fail("index " + std::to_string(position) + " is past the end of the list");
        item = containers_->ListGet(list, position);
      } else if (container.IsBox() && container.Kind() == BoxKind::Map) {
        std::int64_t map = unbox(container, BoxKind::Map);
        // A key that is missing from a map reads as undefined, while a bad position in an array or
        // list is an error.
        item = containers_->MapGet(map, index).value_or(Value());
      } else {
        Fail("cannot index " + std::string(TypeName(container.Type())));
      }
      pop();
      sp[-1] = std::move(item);
      goto dispatch;
    }
  op_SetIndex:
    // The quick path leaves out arrays as values, since they have to go through Adopt, and
    // positions past the end, since the array then has to grow.
    if (sp[-3].IsArray() && sp[-2].Type() == ValueType::Number && !sp[-1].IsArray()) {
      double at = sp[-2].Number();
      std::vector<Value>& items = sp[-3].Items();
      if (at >= 0 && at < static_cast<double>(items.size()) && at == std::floor(at)) {
        items[static_cast<std::size_t>(at)] = std::move(sp[-1]);
        --sp;
        pop();
        pop();
        NEXT;
      }
    }
    {
      Value& container = sp[-3];
      Value& index = sp[-2];
      if (container.IsArray()) {
        std::size_t position = Position(index);
        auto& items = container.Items();
        if (position >= items.size()) {
          // Writing past the end makes the array longer: with 3 elements, a write to index 5 gives
          // 6, and elements 3 and 4 are undefined. The size is checked before growing, so a
          // refused write leaves the array as it was, and Account runs once the new size stands.
          CheckArray(position + 1);
          items.resize(position + 1);
          Account(container.ArrayObj());
        }
        if (sp[-1].IsArray()) Adopt(container.ArrayObj());
        items[position] = std::move(sp[-1]);
      } else if (container.IsBox() && container.Kind() == BoxKind::List) {
        std::int64_t list = unbox(container, BoxKind::List);
        std::size_t position = Position(index);
        std::size_t size = containers_->ListSize(list);
        // A list grows only by one at its end: with 3 elements, index 3 adds a fourth and index 4
        // fails.
        if (position > size) Fail("index " + std::to_string(position) + " is past the end of the list");
        if (position == size) {
          containers_->ListInsert(list, position, std::move(sp[-1]));
        } else {
          containers_->ListSet(list, position, std::move(sp[-1]));
        }
      } else if (container.IsBox() && container.Kind() == BoxKind::Map) {
        std::int64_t map = unbox(container, BoxKind::Map);
        // A text used as a key is held to the string limit before the map is touched. Other keys
        // count as length 0.
        CheckString(index.IsString() ? index.Text().size() : 0);
        containers_->MapSet(map, index, std::move(sp[-1]));
      } else {
        Fail("cannot index " + std::string(TypeName(container.Type())));
      }
      pop();
      pop();
      pop();
      NEXT;
    }
  op_GetField : {
    budget_ = budget;
    // The target still lies on the stack while the host is asked. Storing the top makes a script
    // started from there begin above it.
    stackTop_ = static_cast<std::size_t>(sp - stack_.data());
    Value value = ReadField(sp[-1], program.names[ip->a], ip->b);
    sp[-1] = std::move(value);
    goto dispatch;
  }
  op_SetField:
    budget_ = budget;
    stackTop_ = static_cast<std::size_t>(sp - stack_.data());
    WriteField(sp[-2], program.names[ip->a], ip->b, sp[-1]);
    pop();
    pop();
    NEXT;

  // Leaves the target under the field's value. Once index and new value are pushed,
  // op_SetFieldIndex finds target, field value, index and new value at sp[-4] to sp[-1].
  op_GetFieldKeep : {
    budget_ = budget;
    stackTop_ = static_cast<std::size_t>(sp - stack_.data());
    Value value = ReadField(sp[-1], program.names[ip->a], ip->b);
    *sp++ = std::move(value);
    goto dispatch;
  }
  op_SetFieldIndex:
    // A container that the field refers to (a mod's list or map) changes in place, as any other does.
    if (sp[-3].IsBox()) {
      // The three upper operands move down over the target, which is no longer needed. Container,
      // index and value then lie where op_SetIndex expects them, and that handler reads no operand
      // from ip, so jumping into it works.
      sp[-4] = std::move(sp[-3]);
      sp[-3] = std::move(sp[-2]);
      sp[-2] = std::move(sp[-1]);
      --sp;
      goto op_SetIndex;
    }
    budget_ = budget;
    stackTop_ = static_cast<std::size_t>(sp - stack_.data());
    // The field value already on the stack is not used here: WriteFieldElement reads the field
    // afresh from each target, because the instances of a kind can hold different lists.
    WriteFieldElement(sp[-4], program.names[ip->a], ip->b, sp[-2], sp[-1]);
    pop();
    pop();
    pop();
    pop();
    NEXT;

  op_Add:
  op_Subtract:
  op_Multiply:
  op_Divide:
  op_Modulo:
  op_BitAnd:
  op_BitOr:
  op_BitXor:
  op_ShiftLeft:
  op_ShiftRight:
  op_Less:
  op_LessEqual:
  op_Greater:
  op_GreaterEqual:
  op_Equal:
  op_NotEqual:
    // The plain operators pass their own op on. The combined instructions further down carry the
    // operator in ip->sub instead.
    sp[-2] = Arith(ip->op, sp[-2], sp[-1], limits_);
    pop();
    NEXT;
  op_Negate:
  op_Not:
  op_BitNot:
  op_ToBool:
    sp[-1] = Unary(ip->op, sp[-1]);
    NEXT;

  op_Jump:
    // pc is already past the jump, so the cost is the loop's full length. A jump at position 9
    // back to 4 costs 10 - 4 = 6, for instructions 4 to 9. Forward jumps are free.
    if (ip->a < pc - code) charge(pc - code - ip->a);
    pc = code + ip->a;
    NEXT;
  op_JumpIfFalse:
    // The conditional jumps charge nothing. A loop must therefore close with Jump or WithNext, or
    // it would run without using the budget.
    if (!sp[-1].Truthy()) pc = code + ip->a;
    pop();
    NEXT;
  op_JumpIfTrue:
    if (sp[-1].Truthy()) pc = code + ip->a;
    pop();
    NEXT;
  op_CompareJump:
    // Jumps when the comparison does not hold, so the code that follows directly is the branch for
    // a true condition.
    if (!Holds(ip->sub, sp[-2], sp[-1])) pc = code + ip->a;
    pop();
    pop();
    NEXT;
  op_CompareLocalConstantJump:
    if (!Holds(ip->sub, base[ip->b], constants[ip->c])) pc = code + ip->a;
    NEXT;
  op_ArithLocalConstant:
    *sp = Arith(ip->sub, base[ip->b], constants[ip->c], limits_);
    ++sp;
    NEXT;
  op_ArithLocalLocal:
    *sp = Arith(ip->sub, base[ip->b], base[ip->c], limits_);
    ++sp;
    NEXT;
  op_ArithConstant:
    sp[-1] = Arith(ip->sub, sp[-1], constants[ip->c], limits_);
    NEXT;
  op_AddLocalConstant : {
    Value& local = base[ip->a];
    // For a number in the local, the constant is read as a number without a look at its type, so
    // this instruction must name a numeric constant. Locals of other types go through Binary.
    if (local.Type() == ValueType::Number) {
      local = Value(local.Number() + constants[ip->b].Number());
    } else {
      local = Binary(Op::Add, local, constants[ip->b], limits_);
    }
    NEXT;
  }

  op_CallValue : {
    // The callee lies below its arguments. It is either a reference to a registered function or a
    // script function's number.
    Value* args = sp - ip->b;
    Value& callee = args[-1];
    if (callee.Type() == ValueType::Native) {
      const FunctionInfo* info = NativeOf(callee);
      if (info == nullptr) Fail("a forged function reference");
      CheckArguments(*info, args, ip->b);
      // The arguments move down over the callee.
      for (int i = 0; i < ip->b; ++i) args[i - 1] = std::move(args[i]);
      --sp;
      callNative(*info, ip->b);
      goto dispatch;
    }
    if (!callee.IsNumeric()) Fail("cannot call " + std::string(TypeName(callee.Type())));
    // Script functions are numbered from functionBase_, so the value functionBase_ + 2 means
    // program.functions[2]. The negated range test also turns away NaN before the cast to an
    // index.
    double number = callee.Number() - functionBase_;
    if (!(number >= 0 && number < static_cast<double>(program.functions.size())) ||
        number != std::floor(number)) {
      Fail("no function number " + NumberToText(callee.Number()));
    }
    for (int i = 0; i < ip->b; ++i) args[i - 1] = std::move(args[i]);
    --sp;
    enter(program.functions[static_cast<std::size_t>(number)], ip->b);
    NEXT;
  }
  op_Call:
    enter(program.functions[ip->a], ip->b);
    NEXT;
  op_CallNative : {
    const FunctionInfo& native = natives_[ip->a];
    CheckArguments(native, sp - ip->b, ip->b);
    callNative(native, ip->b);
    goto dispatch;
  }
  op_Return:
  op_ReturnUndefined : {
    Value result;
    // The result is taken off before the pops that clear the operands, arguments and locals.
    if (ip->op == Op::Return) result = std::move(*--sp);
    while (sp > base) pop();
    // Returning from inside a with-block skips its WithNext and WithEnd, so the blocks this frame
    // opened are dropped here. The caller's own blocks carry a lower frame number and stay.
    std::size_t index = frames_.size() - 1;
    while (withs_.size() > record.withBase && withs_.back().frame == index) withs_.pop_back();
    frames_.pop_back();
    // The first frame of this Run has returned, so control goes back to Run. Frames further down
    // belong to an outer Execute, which continues them itself.
    if (frames_.size() == record.frameBase) {
      budget_ = budget;
      return result;
    }
    frame = &frames_.back();
    code = frame->function->code.data();
    pc = frame->pc;
    // sp needs no reload. The pops brought it down to the callee's base, which is the slot of the
    // first argument, and that is where the caller expects the result.
    base = frame->base;
    *sp++ = std::move(result);
    goto dispatch;
  }

  op_NewArray : {
    // With ip->b at 0, the top ip->a values become a new array. Otherwise they are appended to the
    // array just below them, so a long array can be built in portions without a deep stack.
    Value* first = sp - ip->a;
    if (ip->b == 0) {
      std::vector<Value> items(std::make_move_iterator(first), std::make_move_iterator(sp));
      for (Value* slot = first; slot < sp; ++slot) *slot = Value();
      sp = first;
      *sp++ = NewArray(std::move(items));
    } else {
      Value& array = first[-1];
      auto& items = array.Items();
      // Tests the final size before anything is added: 200 elements and 50 more are checked as
      // 250.
      CheckArray(items.size() + ip->a);
      for (Value* slot = first; slot < sp; ++slot) items.push_back(std::move(*slot));
      Account(array.ArrayObj());
      while (sp > first) pop();
    }
    NEXT;
  }

  op_WithBegin : {
    Value target = std::move(*--sp);
    // The ids are fixed when the block begins, so instances that the body creates do not get a
    // turn.
    WithState state;
    state.saved = frame->scope;
    state.frame = frames_.size() - 1;
    Target found = TargetOf(target);
    if (found.type == Target::Type::Instance) {
      state.ids.push_back(found.id);
    } else if (found.type == Target::Type::Kind) {
      host_->InstancesOf(static_cast<int>(found.id), state.ids);
    }
    if (state.ids.empty()) {
      // With nothing to visit, no state is pushed. The target must therefore lie beyond the
      // block's WithNext and WithEnd, which would otherwise pop an outer block.
      pc = code + ip->a;
      goto dispatch;
    }
    // Inside the block, other is the instance that was self outside. If 3 visits 7 and 9, the
    // scope is {7, 3} and then {9, 3}.
    frame->scope = {state.ids.front(), state.saved.self};
    withs_.push_back(std::move(state));
    goto dispatch;
  }
  op_WithNext : {
    WithState& state = withs_.back();
    // An instance that the body destroyed before its turn came is passed over.
    while (++state.next < state.ids.size() && host_ != nullptr &&
           host_->TargetOf(static_cast<double>(state.ids[state.next])).type != Target::Type::Instance) {
    }
    if (state.next < state.ids.size()) {
      frame->scope.self = state.ids[state.next];
      // Each further round is charged like a backward jump, so a with-block over many instances
      // uses the budget as a loop does.
      charge(pc - code - ip->a);
      pc = code + ip->a;
    } else {
      // The scope is restored before pop_back, because state refers to the entry that pop_back
      // destroys. Control then runs on past the loop.
      frame->scope = state.saved;
      withs_.pop_back();
    }
    NEXT;
  }
  op_WithEnd:
    // Leaves the block at once, without visiting the ids that remain.
    frame->scope = withs_.back().saved;
    withs_.pop_back();
    NEXT;
#undef NEXT
  } catch (const ScriptError& error) {
    // The work of a failed call counts too: a loop that keeps calling something that fails late
    // must still run out of budget. A registered function may have charged budget_ meanwhile.
    budget_ = std::min(budget_, budget);
    // Name the place: the instruction that failed is the one before pc in the innermost frame.
    const Frame& innermost = frames_.back();
    // With pc at position 5, the failed instruction is 4. The lower bound of 0 covers a failure
    // before the first instruction was fetched.
    std::size_t at = static_cast<std::size_t>(std::max<std::ptrdiff_t>(pc - code - 1, 0));
    const Function& function = *innermost.function;
    int line = at < function.lines.size() ? function.lines[at] : 0;
    // Run catches this and returns its text. An outer script therefore sees a nested call's
    // failure as a CallResult, not as an exception passing through its own frames.
    throw ScriptError(program.sourceNames[function.source] + ":" + std::to_string(line) + ": " +
                      error.what());
  }
}

}  // namespace script

#pragma once

#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/script/bytecode.h"
#include "engine/script/lexer.h"

// Turns source files into a program in one pass over their tokens, after a first look that finds
// every function and global, so that files and functions may use each other in any order. The first
// error ends the compile; its text names the file and the line.

namespace script {

class Compiler {
 public:
  Compiler(Interpreter& interpreter, Program& program);
  ~Compiler();
  std::string Compile(std::span<const Source> sources);

 private:
  struct Local;
  struct Control;
  struct FunctionState;
  struct Expr;

  void DeclareFunction(const std::string& name, int line);
  [[noreturn]] void Error(int line, const std::string& text) const;
  [[noreturn]] void Error(const std::string& text) const;
  const Lexeme& Peek(std::size_t ahead = 0) const;
  const Lexeme& Next();
  bool Accept(Token token);
  const Lexeme& Expect(Token token, std::string_view where);
  std::string Describe(const Lexeme& lexeme) const;

  std::size_t Emit(Op op, int a = 0, int b = 0, int c = 0);
  std::size_t Push(const Instruction& instruction);
  std::size_t Label();
  std::size_t Here() const;
  void Patch(std::size_t jump);
  void Patch(std::size_t jump, std::size_t target);
  void Truncate(std::size_t start);
  int AddConstant(const Value& value);
  int AddName(const std::string& name);
  Expr ConstantExpr(Value value);

  int DeclareLocal(const std::string& name, int line);
  const Local* FindLocal(const std::string& name) const;
  void BeginScope();
  void EndScope();
  void Enter(int line);

  void CompileFile();
  void CompileFunction();
  void EndStatement();
  void Statement();
  void Block();
  void VarStatement();
  void GlobalStatement();
  void ConstStatement();
  void EnumStatement();
  void Condition();
  void IfStatement();
  void EndLoop(std::size_t continueTarget);
  void WhileStatement();
  void ForStatement();
  void RepeatStatement();
  void SwitchStatement();
  void WithStatement();
  void JumpStatement();
  void ReturnStatement();
  void SimpleStatement();

  Expr Expression();
  Expr Ternary();
  Expr Binary(int level);
  Expr Unary();
  int Arguments();
  Expr Postfix();
  Expr Primary();
  Expr Name(const Lexeme& lexeme);

  Interpreter& vm_;
  Program& program_;
  const std::vector<Lexeme>* tokens_ = nullptr;
  std::size_t at_ = 0;
  int source_ = 0;
  int nextFunction_ = 0;
  int lastLine_ = 1;
  int nesting_ = 0;
  std::size_t foldedBytes_ = 0;  // text made by folding constants, which a hostile file could multiply
  FunctionState* state_ = nullptr;
  std::unordered_map<std::string, int> constantSlots_;
  std::unordered_map<std::string, int> nameSlots_;
  std::unordered_map<std::string, Value> constants_;
  std::unordered_map<std::string, std::unordered_map<std::string, double>> enums_;
};

}  // namespace script

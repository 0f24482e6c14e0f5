#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splits a source text into tokens. Comments are // to the end of the line and /* ... */; strings take
// double or single quotes with the escapes \n \t \r \\ \" \' and \uXXXX.

namespace script {

enum class Token {
  End,
  Error,  // the text holds the cause
  Name,
  Number,
  String,
  // keywords
  Var,
  Global,
  Const,
  Enum,
  Function,
  Return,
  If,
  Else,
  While,
  For,
  Repeat,
  Switch,
  Case,
  Default,
  Break,
  Continue,
  With,
  Self,
  Other,
  True,
  False,
  Undefined,
  // punctuation
  LeftParen,
  RightParen,
  LeftBracket,
  RightBracket,
  LeftBrace,
  RightBrace,
  Comma,
  Semicolon,
  Colon,
  Dot,
  Question,
  Plus,
  Minus,
  Star,
  Slash,
  Percent,
  Assign,
  PlusAssign,
  MinusAssign,
  StarAssign,
  SlashAssign,
  PercentAssign,
  Increment,
  Decrement,
  EqualEqual,
  NotEqual,
  Less,
  LessEqual,
  Greater,
  GreaterEqual,
  AndAnd,
  OrOr,
  Bang,
  Ampersand,
  Pipe,
  Caret,
  Tilde,
  ShiftLeft,
  ShiftRight,
};

struct Lexeme {
  Token token = Token::End;
  std::string text;  // names, string contents, error causes
  double number = 0;
  int line = 1;
};

std::vector<Lexeme> Tokenize(std::string_view source);
std::string_view TokenText(Token token);

}  // namespace script

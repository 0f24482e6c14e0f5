/*
 * Turns a source text into a flat list of tokens in one pass from left to right. One position and
 * one line counter move through the text; each round skips blanks and comments, then picks a
 * branch by the first character of the token. The list ends with End on success, or with Error at
 * the first thing that cannot be read, so a reader of the list can stop at either. The keyword
 * table serves both directions: words to tokens while scanning, and tokens back to words for
 * messages.
 */
#include "engine/script/lexer.h"

#include <cctype>
#include <charconv>
#include <cstdlib>
#include <unordered_map>

namespace script {
namespace {

// Built on the first call and kept for the life of the process. Its keys view string literals, so
// the views that TokenText hands out from it stay valid.
const std::unordered_map<std::string_view, Token>& Keywords() {
  static const std::unordered_map<std::string_view, Token> keywords = {
      {"var", Token::Var},
      {"global", Token::Global},
      {"const", Token::Const},
      {"enum", Token::Enum},
      {"function", Token::Function},
      {"return", Token::Return},
      {"if", Token::If},
      {"else", Token::Else},
      {"while", Token::While},
      {"for", Token::For},
      {"repeat", Token::Repeat},
      {"switch", Token::Switch},
      {"case", Token::Case},
      {"default", Token::Default},
      {"break", Token::Break},
      {"continue", Token::Continue},
      {"with", Token::With},
      {"self", Token::Self},
      {"other", Token::Other},
      {"true", Token::True},
      {"false", Token::False},
      {"undefined", Token::Undefined},
  };
  return keywords;
}

bool IsNameStart(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

void AppendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

std::vector<Lexeme> Tokenize(std::string_view source) {
  std::vector<Lexeme> out;
  std::size_t at = 0;
  int line = 1;
  // Tokens read before the fault stay in the list; the Error goes after them with the line reached
  // so far. Scanning never resumes after it.
  auto fail = [&](std::string cause) {
    out.push_back({Token::Error, std::move(cause), 0, line});
    return out;
  };
  // Past the end this gives a zero byte, which no branch takes for a letter, digit or quote, so
  // the code below can look ahead without its own bounds check.
  auto peek = [&](std::size_t ahead = 0) { return at + ahead < source.size() ? source[at + ahead] : '\0'; };
  while (true) {
    // Blanks and comments.
    while (at < source.size()) {
      char c = source[at];
      if (c == '\n') {
        ++line;
        ++at;
      } else if (c == ' ' || c == '\t' || c == '\r') {
        ++at;
      } else if (c == '/' && peek(1) == '/') {
        while (at < source.size() && source[at] != '\n') ++at;
      } else if (c == '/' && peek(1) == '*') {
        at += 2;
        while (at < source.size() && !(source[at] == '*' && peek(1) == '/')) {
          if (source[at] == '\n') ++line;
          ++at;
        }
        if (at >= source.size()) return fail("unfinished /* comment");
        at += 2;
      } else {
        break;
      }
    }
    if (at >= source.size()) break;
    char c = source[at];
    Lexeme lexeme;
    lexeme.line = line;
    if (IsNameStart(c)) {
      std::size_t start = at;
      while (at < source.size() && (IsNameStart(source[at]) || IsDigit(source[at]))) ++at;
      std::string_view word = source.substr(start, at - start);
      auto keyword = Keywords().find(word);
      lexeme.token = keyword != Keywords().end() ? keyword->second : Token::Name;
      lexeme.text = word;
    } else if (IsDigit(c) || (c == '.' && IsDigit(peek(1)))) {
      // A leading dot counts as a number only when a digit follows, so ".5" is one token while
      // "a.b" keeps its Dot. In ".5" the first digit loop below reads nothing and the fraction
      // step does the work.
      std::size_t start = at;
      lexeme.token = Token::Number;
      if (c == '0' && (peek(1) == 'x' || peek(1) == 'X')) {
        at += 2;
        std::size_t digits = at;
        while (at < source.size() && std::isxdigit(static_cast<unsigned char>(source[at]))) ++at;
        if (at == digits) return fail("a hexadecimal number needs digits after 0x");
        std::uint64_t value = 0;
        std::from_chars(source.data() + digits, source.data() + at, value, 16);
        lexeme.number = static_cast<double>(value);
      } else {
        while (at < source.size() && IsDigit(source[at])) ++at;
        // The dot is taken only with a digit after it: "1.x" leaves the dot to become a token of
        // its own.
        if (peek() == '.' && IsDigit(peek(1))) {
          ++at;
          while (at < source.size() && IsDigit(source[at])) ++at;
        }
        if (peek() == 'e' || peek() == 'E') {
          std::size_t mark = at++;
          if (peek() == '+' || peek() == '-') ++at;
          if (!IsDigit(peek())) {
            // Goes back to the 'e' when no digits follow it. For "2e+" the number is then just
            // "2", and the name check below rejects the text because 'e' starts a name.
            at = mark;
          } else {
            while (at < source.size() && IsDigit(source[at])) ++at;
          }
        }
        std::string digits(source.substr(start, at - start));
        lexeme.number = std::strtod(digits.c_str(), nullptr);
      }
      // Applies to both number forms, so "3x" and "0x1g" are errors and do not split into a number
      // and a name.
      if (IsNameStart(peek())) return fail("a number runs into a name");
    } else if (c == '"' || c == '\'') {
      char quote = c;
      ++at;
      lexeme.token = Token::String;
      while (true) {
        // A string must close on the line where it opened, so the line counter needs no update
        // inside this loop. A line break in the contents has to be written as \n.
        if (at >= source.size() || source[at] == '\n') return fail("unfinished string");
        char s = source[at++];
        if (s == quote) break;
        if (s != '\\') {
          lexeme.text += s;
          continue;
        }
        char e = peek();
        ++at;
        switch (e) {
          case 'n': lexeme.text += '\n'; break;
          case 't': lexeme.text += '\t'; break;
          case 'r': lexeme.text += '\r'; break;
          case '\\': lexeme.text += '\\'; break;
          case '"': lexeme.text += '"'; break;
          case '\'': lexeme.text += '\''; break;
          case 'u': {
            unsigned code = 0;
            if (at + 4 > source.size() ||
                std::from_chars(source.data() + at, source.data() + at + 4, code, 16).ptr !=
                    source.data() + at + 4) {
              return fail("\\u needs four hexadecimal digits");
            }
            at += 4;
            AppendUtf8(lexeme.text, code);
            break;
          }
          default: return fail(std::string("unknown escape \\") + (e ? std::string(1, e) : std::string()));
        }
      }
    } else {
      struct Symbol {
        std::string_view text;
        Token token;
      };
      // Longest first, so that "<<" wins over "<".
      static const Symbol symbols[] = {
          {"<<", Token::ShiftLeft},    {">>", Token::ShiftRight},  {"<=", Token::LessEqual},
          {">=", Token::GreaterEqual}, {"==", Token::EqualEqual},  {"!=", Token::NotEqual},
          {"&&", Token::AndAnd},       {"||", Token::OrOr},        {"++", Token::Increment},
          {"--", Token::Decrement},    {"+=", Token::PlusAssign},  {"-=", Token::MinusAssign},
          {"*=", Token::StarAssign},   {"/=", Token::SlashAssign}, {"%=", Token::PercentAssign},
          {"(", Token::LeftParen},     {")", Token::RightParen},   {"[", Token::LeftBracket},
          {"]", Token::RightBracket},  {"{", Token::LeftBrace},    {"}", Token::RightBrace},
          {",", Token::Comma},         {";", Token::Semicolon},    {":", Token::Colon},
          {".", Token::Dot},           {"?", Token::Question},     {"+", Token::Plus},
          {"-", Token::Minus},         {"*", Token::Star},         {"/", Token::Slash},
          {"%", Token::Percent},       {"=", Token::Assign},       {"<", Token::Less},
          {">", Token::Greater},       {"!", Token::Bang},         {"&", Token::Ampersand},
          {"|", Token::Pipe},          {"^", Token::Caret},        {"~", Token::Tilde},
      };
      bool found = false;
      // substr shortens itself at the end of the text, so a two-character symbol cannot match
      // there by reading too far. Since the pairs stand first, "+++" gives Increment and then
      // Plus.
      for (const Symbol& symbol : symbols) {
        if (source.substr(at, symbol.text.size()) == symbol.text) {
          lexeme.token = symbol.token;
          at += symbol.text.size();
          found = true;
          break;
        }
      }
      if (!found) {
        unsigned char byte = static_cast<unsigned char>(c);
        return fail(byte >= 0x20 && byte < 0x7F ? std::string("unexpected character '") + c + "'"
                                                : "unexpected byte " + std::to_string(byte));
      }
    }
    out.push_back(std::move(lexeme));
  }
  out.push_back({Token::End, {}, 0, line});
  return out;
}

// Words for use in a message about a token. Punctuation without its own case, such as Dot or Plus,
// falls through to "an operator".
std::string_view TokenText(Token token) {
  switch (token) {
    case Token::End: return "the end of the file";
    case Token::Error: return "an error";
    case Token::Name: return "a name";
    case Token::Number: return "a number";
    case Token::String: return "a string";
    case Token::LeftParen: return "'('";
    case Token::RightParen: return "')'";
    case Token::LeftBracket: return "'['";
    case Token::RightBracket: return "']'";
    case Token::LeftBrace: return "'{'";
    case Token::RightBrace: return "'}'";
    case Token::Comma: return "','";
    case Token::Semicolon: return "';'";
    case Token::Colon: return "':'";
    case Token::Assign: return "'='";
    default: break;
  }
  // Searches the table by value, a walk over all keywords that is cheap enough for the rare case
  // of an error message.
  for (const auto& [word, keyword] : Keywords()) {
    if (keyword == token) return word;
  }
  return "an operator";
}

}  // namespace script

#pragma once

#include <string>
#include <string_view>

// Editing typed UTF-8 text a character at a time, as Backspace and a length cap need.

// Removes the last character, however many bytes it has; nothing happens to empty text.
void DropLastCharacter(std::string& text);
int CountCharacters(std::string_view text);
std::string LastCharacter(std::string_view text);
// Cuts characters off the front until at most `limit` remain.
void KeepLastCharacters(std::string& text, int limit);

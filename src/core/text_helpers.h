#pragma once

#include <string>
#include <string_view>
#include <vector>

// Splitting, joining and trimming texts. Their edge behaviour is part of their contract: which empty
// fields a split keeps and the separator that a join leaves at the end are relied on by their callers.

// Fields between matches of a separator of one or more characters, every empty field kept; the empty
// text gives no fields, and so does an empty separator.
std::vector<std::string> StringSplitExt(std::string_view text, std::string_view separator);
// Fields between separator characters; an empty field after a final separator is dropped, and a
// separator of more than one character never matches.
std::vector<std::string> StringSplit(std::string_view text, std::string_view separator);
// Each element followed by the separator, the last one too: a and b joined by "/" give "a/b/".
std::string StringJoin(const std::vector<std::string>& parts, std::string_view separator);
// Without the leading and trailing characters of code 32 or less.
std::string StringTrim(std::string_view text);
// The text with its first line feed replaced, so that a two-line name fits on one line.
std::string Strip(std::string_view text, std::string_view replacement = "");

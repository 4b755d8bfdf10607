#pragma once

// Small word helpers of the command-line readers (segments and git calls).

#include <string>
#include <string_view>

namespace vorlix {

// Always single-quoted, each single quote inside written '\''.
std::string singleQuotedShellWord(std::string_view word);
// After the last "/" once trailing ones are gone; "/" for a text of "/" only.
std::string lastPathComponent(std::string_view word);
// Without Unicode white space and line breaks at both ends.
std::string trimmedUnicodeWhiteSpace(std::string_view text);
// The scalar's UTF-8.
void appendUtf8(std::string& text, char32_t scalar);

}  // namespace vorlix

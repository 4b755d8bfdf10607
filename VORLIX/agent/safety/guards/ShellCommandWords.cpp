/*
 * Builds and takes apart single words of a command line: quoting, the last part of a path,
 * trimming and UTF-8 output. The functions share no state.
 */
#include "agent/safety/guards/ShellCommandWords.h"

#include "base/TrimmedText.h"
#include "base/UserCharacters.h"

namespace vorlix {

std::string singleQuotedShellWord(std::string_view word) {
  std::string quoted = "'";
  for (const char c : word) {
    if (c == '\'') {
      // Nothing can be escaped inside single quotes, so the quote is closed, an escaped one
      // written and a new one opened: it's becomes 'it'\''s'.
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted += '\'';
}

std::string lastPathComponent(std::string_view word) {
  const std::size_t end = word.find_last_not_of('/');
  // Trailing slashes are cut first, so "/usr/bin/git/" gives "git" and not an empty name.
  if (end == std::string_view::npos) return word.empty() ? std::string() : std::string("/");
  const std::string_view kept = word.substr(0, end + 1);
  const std::size_t slash = kept.rfind('/');
  return std::string(slash == std::string_view::npos ? kept : kept.substr(slash + 1));
}

std::string trimmedUnicodeWhiteSpace(std::string_view text) { return std::string(trimming(text, isWhiteSpace)); }

void appendUtf8(std::string& text, char32_t scalar) {
  const auto byte = [&](std::uint32_t value) { text += static_cast<char>(value); };
  const auto value = static_cast<std::uint32_t>(scalar);
  if (value < 0x80) {
    byte(value);
  } else if (value < 0x800) {
    // U+00E9 takes this branch and becomes the bytes C3 A9.
    byte(0xC0 | (value >> 6));
    byte(0x80 | (value & 0x3F));
  } else if (value < 0x10000) {
    byte(0xE0 | (value >> 12));
    byte(0x80 | ((value >> 6) & 0x3F));
    byte(0x80 | (value & 0x3F));
  } else {
    byte(0xF0 | (value >> 18));
    byte(0x80 | ((value >> 12) & 0x3F));
    byte(0x80 | ((value >> 6) & 0x3F));
    byte(0x80 | (value & 0x3F));
  }
}

}  // namespace vorlix

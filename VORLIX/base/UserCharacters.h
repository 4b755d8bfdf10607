#pragma once

// Text as people count it: user-perceived characters (grapheme clusters,
// by ICU's character breaks), so that "\r\n", an accented letter written
// with a combining mark and a family emoji of joined code points are one
// character each.

#include <cstddef>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace vorlix {

struct Utf8Breaks;

// The characters of UTF-8 text, in order, as slices of it.
std::vector<std::string_view> userCharacters(std::string_view text);

// The first and the last `count` characters of the text, as slices of it
// (the whole text when it has no more). Pure ASCII takes a fast path with
// the same breaks: between any two bytes but "\r\n".
std::string_view firstUserCharacters(std::string_view text, std::size_t count);
std::string_view lastUserCharacters(std::string_view text, std::size_t count);

// The characters of UTF-8 text one at a time from its start, cut only as
// far as they are asked for, so that a look at the first few characters of
// a long text stays cheap. ASCII takes the fast path's breaks, the rest
// ICU's. The text must outlive the reader.
class UserCharacterReader {
 public:
  explicit UserCharacterReader(std::string_view text);
  ~UserCharacterReader();
  UserCharacterReader(const UserCharacterReader&) = delete;
  UserCharacterReader& operator=(const UserCharacterReader&) = delete;

  // The next character, none at the end.
  std::optional<std::string_view> next();
  // The text not read yet.
  std::string_view rest() const { return text_.substr(offset_); }

 private:
  std::size_t nextBreak();

  std::string_view text_;
  std::size_t offset_ = 0;
  // Made at the first character that is not plain ASCII.
  std::unique_ptr<Utf8Breaks> breaks_;
};

// Whether the code point is a letter or a number (general category L* or N*).
bool isLetterOrNumber(char32_t codePoint);

// Whether it has the Unicode White_Space property: blanks and line breaks.
bool isWhiteSpace(char32_t codePoint);

// Whether any of its scalars is a control or format character (general
// category Cc or Cf): text that must not become a path or a name. False for
// the empty text; an ill-formed byte counts as U+FFFD.
bool stringContainsControlCharacter(std::string_view text);

}  // namespace vorlix

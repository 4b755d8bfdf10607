#pragma once

// UTF-8 text one Unicode scalar at a time, with ill-formed bytes taken as
// the Unicode standard's maximal subparts (each one U+FFFD when replaced).

#include <cstddef>
#include <string>
#include <string_view>

namespace vorlix {

struct Utf8Scalar {
  // U+FFFD when not valid.
  char32_t value = 0;
  // Bytes taken, at least 1.
  std::size_t length = 1;
  bool valid = false;
};

// The scalar that starts at `offset`, which is inside `text`.
Utf8Scalar decodeUtf8Scalar(std::string_view text, std::size_t offset);
bool isValidUtf8(std::string_view text);
// Each ill-formed subpart replaced by U+FFFD.
std::string replacingInvalidUtf8(std::string_view text);

// How many bytes the first `count` code points of `text` take. A sequence is
// never split: continuation bytes stay with the byte before them.
std::size_t utf8PrefixLength(std::string_view text, std::size_t count);
// The length of the longest prefix of at most `maxBytes` bytes that splits
// no sequence.
std::size_t utf8PrefixWithinBytes(std::string_view text, std::size_t maxBytes);

// Whether it holds a C0 or C1 control character or DEL, any of which can end
// or break the line a shell reads. Bytes that are not UTF-8 count by their
// own value: a lone 0x9B is CSI to a terminal reading 8-bit controls.
bool containsControlCharacter(std::string_view text);

// Positions in text counted in UTF-16 code units, as stored records and
// providers count them; the text itself stays UTF-8. An ill-formed subpart
// counts as the one unit of its U+FFFD.
std::size_t utf16Length(std::string_view text);
// The byte offset of UTF-16 position `units`; a position inside a surrogate
// pair or past the end is taken down to the nearest whole code point.
std::size_t utf8OffsetOfUtf16(std::string_view text, std::size_t units);
// The text between two UTF-16 positions, each taken down as above; empty
// when `to` is not after `from`.
std::string_view utf16Slice(std::string_view text, std::size_t from, std::size_t to);

}  // namespace vorlix

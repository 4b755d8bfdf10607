/*
 * Turns a text of plain characters and backslash escapes into a list of code points and back.
 * Parsing takes one code point at a time and moves a shared index past it; writing chooses an
 * escape or plain UTF-8 for each code point. The two directions must agree on the escapes, or a
 * written text would not parse to an equal list.
 */
#include "config/SelectionWordChars.h"

#include <algorithm>
#include <array>

#include "base/Escapes.h"
#include "base/Utf8.h"

namespace nimbrel::config {

namespace {

struct NamedEscape {
  char32_t codepoint;
  std::string_view text;
};

// The escapes the parser reads that are written for readability.
constexpr std::array<NamedEscape, 5> named_escapes = {{
    {'\t', "\\t"}, {'\n', "\\n"}, {'\r', "\\r"}, {'\\', "\\\\"}, {' ', "\\x20"},
}};

bool isControl(char32_t codepoint) { return codepoint < 0x20 || codepoint == 0x7F; }

// `index` must lie inside the text. It is moved past what was read, which is what brings the loop
// in parse to its end.
Result<char32_t> takeCodepoint(std::string_view text, std::size_t& index) {
  if (text[index] == '\\') {
    const auto value = escapes::parseOne(text, index);
    if (!value) return fail(Error::InvalidValue);
    return *value;
  }
  std::string_view rest = text.substr(index);
  const std::optional<char32_t> codepoint = unicode::takeCodepoint(rest);
  if (!codepoint) return fail(Error::InvalidValue);
  // The call above shortens `rest` from the front, so its remaining length gives the new index: in
  // a text of 5 bytes, a three-byte character at index 1 leaves 1 byte, and the index becomes 4.
  index = text.size() - rest.size();
  return *codepoint;
}

Result<void> writeCodepoint(input::Writer& out, char32_t codepoint) {
  // Comes before the control check, so that a tab is written as "\t" and not as "\x09".
  if (const auto* named = std::ranges::find(named_escapes, codepoint, &NamedEscape::codepoint);
      named != named_escapes.end()) {
    return out.write(named->text);
  }
  if (isControl(codepoint)) {
    // Control characters are at most 0x7F, so two digits are enough and the result is four
    // characters long, as "\x1b" for 27.
    std::array<char, 8> buffer;
    const char* const end = fmt::format_to(buffer.data(), "\\x{:02x}", std::uint32_t(codepoint));
    return out.write({buffer.data(), end});
  }
  if (unicode::isSurrogate(codepoint)) {
    std::array<char, 16> buffer;
    const char* const end = fmt::format_to(buffer.data(), "\\u{{{:x}}}", std::uint32_t(codepoint));
    return out.write({buffer.data(), end});
  }
  return out.write(unicode::encodeUtf8(codepoint).view());
}

}  // namespace

Result<SelectionWordChars> SelectionWordChars::parse(std::optional<std::string_view> text, Arena& arena) noexcept {
  if (!text) return fail(Error::ValueRequired);
  SelectionWordChars chars;
  // Added before the text is read, so an empty text gives a list of one entry.
  TRY(chars.codepoints.append(arena, U'\0'));
  for (std::size_t index = 0; index < text->size();) {
    TRY(chars.codepoints.append(arena, TRY(takeCodepoint(*text, index))));
  }
  return chars;
}

Result<void> SelectionWordChars::format(input::Writer& out) const noexcept {
  // Skips the leading U+0000. The minimum keeps the offset in range for a default-made list, which
  // has no entries at all.
  for (const char32_t codepoint : codepoints.items().subspan(std::min<std::size_t>(1, codepoints.size()))) {
    if (codepoint <= 0x10FFFF) TRY(writeCodepoint(out, codepoint));
  }
  return {};
}

}  // namespace nimbrel::config

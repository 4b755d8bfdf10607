/*
 * Turns "ranges=replacement" into map entries and writes entries back in that form.
 */
#include "config/ClipboardCodepointMap.h"

#include "base/Utf8.h"

namespace nimbrel::config {

namespace {

Result<std::variant<char32_t, std::string_view>> readReplacement(std::string_view text, Arena& arena) {
  if (text.starts_with("U+")) return TRY(parseCodepointDigits(text.substr(2)));
  if (!unicode::isValidUtf8(text)) return fail(Error::InvalidValue);
  // Copied into the arena, since the entry outlives the setting's text.
  return TRY(copyText(arena, text));
}

}  // namespace

Result<void> ClipboardCodepointMap::Entry::format(input::Writer& out) const noexcept {
  TRY(range.format(out));
  TRY(out.write("="));
  if (const auto* codepoint = std::get_if<char32_t>(&replacement)) return formatCodepoint(out, *codepoint);
  return out.write(std::get<std::string_view>(replacement));
}

Result<void> ClipboardCodepointMap::parse(Arena& arena, std::optional<std::string_view> text) noexcept {
  const CodepointMapping mapping = TRY(CodepointMapping::split(text));
  // Read before the first range, so a bad replacement adds no entry.
  const std::variant<char32_t, std::string_view> replacement = TRY(readReplacement(mapping.target, arena));
  CodepointRange::Iterator ranges(mapping.ranges);
  while (const std::optional<CodepointRange> range = TRY(ranges.next())) {
    // Ranges of one text share a single copy of the replacement. Entries appended before a bad
    // range stay: "U+0041,x=-" fails but leaves U+0041.
    TRY(list.append(arena, Entry{*range, replacement}));
  }
  return {};
}

}  // namespace nimbrel::config

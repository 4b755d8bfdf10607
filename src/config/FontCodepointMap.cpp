/*
 * Reads "ranges=family" texts into a list of entries, writes an entry back and deep-copies a map.
 * One text can yield several entries, and these share a single copy of the family made in the
 * arena, so the arena must outlive the map.
 */
#include "config/FontCodepointMap.h"

namespace nimbrel::config {

Result<void> FontCodepointMap::Entry::format(input::Writer& out) const noexcept {
  TRY(range.format(out));
  TRY(out.write("="));
  return out.write(descriptor.family.value_or(""));
}

Result<void> FontCodepointMap::parse(Arena& arena, std::optional<std::string_view> text) noexcept {
  const CodepointMapping mapping = TRY(CodepointMapping::split(text));
  const font::discovery::Descriptor descriptor{.family = TRY(copyText(arena, mapping.target))};
  CodepointRange::Iterator ranges(mapping.ranges);
  // TRY leaves the method at the first bad range, after earlier ranges were appended:
  // "U+0041,U+0042,U+0043 x=X" fails with two entries added.
  while (const std::optional<CodepointRange> range = TRY(ranges.next())) {
    TRY(list.append(arena, Entry{*range, descriptor}));
  }
  return {};
}

Result<FontCodepointMap> FontCodepointMap::clone(Arena& arena) const noexcept {
  FontCodepointMap copy;
  TRY(copy.list.reserve(arena, list.size()));
  for (const Entry& entry : list) {
    font::discovery::Descriptor descriptor = entry.descriptor;
    if (descriptor.family) descriptor.family = TRY(copyText(arena, *descriptor.family));
    if (descriptor.style) descriptor.style = TRY(copyText(arena, *descriptor.style));
    // The copied descriptor starts out with the source's variations, so the list is emptied first;
    // otherwise the loop would add them a second time.
    descriptor.variations = {};
    TRY(descriptor.variations.reserve(arena, entry.descriptor.variations.size()));
    for (const FontVariation& variation : entry.descriptor.variations) {
      TRY(descriptor.variations.append(arena, variation));
    }
    TRY(copy.list.append(arena, Entry{entry.range, descriptor}));
  }
  return copy;
}

}  // namespace nimbrel::config

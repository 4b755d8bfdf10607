/*
 * Applies "NAME=value" texts to an ordered list of variables, and looks them up by linear search.
 * parseEntry copies the text into the caller's arena before it touches the list, so a failed copy
 * leaves the variables as they were. It appends a name only after indexOf has missed it, which
 * keeps names unique.
 */
#include "config/EnvironmentMap.h"

#include <algorithm>

#include "base/Blanks.h"

namespace nimbrel::config {

Result<void> EnvironmentMap::Entry::format(input::Writer& out) const noexcept {
  TRY(out.write(name));
  TRY(out.write("="));
  return out.write(value);
}

std::optional<std::size_t> EnvironmentMap::indexOf(std::string_view name) const noexcept {
  const auto found = std::ranges::find(entries_, name, &Entry::name);
  if (found == entries_.end()) return std::nullopt;
  return std::size_t(found - entries_.begin());
}

std::optional<std::string_view> EnvironmentMap::get(std::string_view name) const noexcept {
  const std::optional<std::size_t> index = indexOf(name);
  if (!index) return std::nullopt;
  return entries_[*index].value;
}

Result<void> EnvironmentMap::parseEntry(Arena& arena, std::optional<std::string_view> text) noexcept {
  if (!text) return fail(Error::ValueRequired);
  if (text->empty()) {
    entries_.clear();
    return {};
  }
  // The first "=" splits the text, so "X=a=b" sets X to "a=b".
  const std::size_t equals = text->find('=');
  if (equals == std::string_view::npos) return fail(Error::ValueRequired);
  const std::string_view name = trimWhiteSpace(text->substr(0, equals));
  const std::string_view value = trimWhiteSpace(text->substr(equals + 1));

  const std::optional<std::size_t> known = indexOf(name);
  if (value.empty()) {
    if (known) entries_.removeAt(*known);
    return {};
  }
  const std::string_view copied_value = TRY(copyText(arena, value));
  if (known) {
    entries_[*known].value = copied_value;
    return {};
  }
  return entries_.append(arena, Entry{TRY(copyText(arena, name)), copied_value});
}

bool operator==(const EnvironmentMap& a, const EnvironmentMap& b) noexcept {
  // Names are unique, so equal sizes and a match for each entry of a suffice; b needs no check in
  // return.
  return a.entries_.size() == b.entries_.size() &&
         std::ranges::all_of(a.entries_, [&b](const EnvironmentMap::Entry& entry) {
           // A name missing from b gives nullopt, which compares unequal to any value.
           return b.get(entry.name) == entry.value;
         });
}

}  // namespace nimbrel::config

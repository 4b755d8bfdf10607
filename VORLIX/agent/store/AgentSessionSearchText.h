#pragma once

// The text rule of the chat search: both sides lowercased by Unicode's full
// mapping without a locale and then composed (NFC), so that case goes away
// and a decomposed letter meets its precomposed form, while accents and
// widths still count. A plain substring test; no words, no wildcards.

#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The query as it is compared: trimmed of white space and line breaks,
// lowercased and composed; none when nothing is left.
std::optional<std::string> preparedSearchQuery(std::string_view query);

// Whether `text`, lowercased and composed alike, contains the prepared query.
bool searchTextMatches(std::string_view text, std::string_view prepared);

}  // namespace vorlix

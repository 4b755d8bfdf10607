#pragma once

// The text/uri-list format of pasteboards and drops: one URL a line, lines
// starting with "#" being comments.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// The URLs of the list, in order, without comments or blank lines.
std::vector<std::string> parseUriList(std::string_view list);

// The local path of a file URL ("file:///tmp/a%20b" gives "/tmp/a b"), with
// its escapes decoded; nothing for any other URL, a file URL of another host,
// or one whose path could not name a file.
std::optional<std::string> fileURLPath(std::string_view url);

}  // namespace vorlix

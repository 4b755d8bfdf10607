#pragma once

// The text handling the searches share: a query without the blanks around
// it, and a pane's text cut into lines.

#include <string_view>
#include <vector>

namespace vorlix {

// Without Unicode white space and line breaks at both ends; inner ones stay.
std::string_view trimmedQuery(std::string_view text);

// The lines of `text`, each ended by LF, CR, CR LF, U+0085, U+2028 or
// U+2029 (the terminator left out). A text ending with a terminator has no
// empty line after it; an empty text has no lines.
std::vector<std::string_view> textLines(std::string_view text);

}  // namespace vorlix

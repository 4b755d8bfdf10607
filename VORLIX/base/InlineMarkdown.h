#pragma once

// Markdown text prepared for a reader of whole documents so that it takes
// only the inline constructs (emphasis, code spans, links, strikethrough):
// what would open a block at a line's start is escaped, and every line
// break is kept as one.

#include <string>
#include <string_view>

namespace vorlix {

std::string inlineOnlyMarkdown(std::string_view text);

}  // namespace vorlix

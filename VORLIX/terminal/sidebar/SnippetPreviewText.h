#pragma once

// What the snippet preview shows of a text a prompt snippet put in a pane.

#include <string>
#include <string_view>

namespace vorlix {

// Trimmed of white space and line breaks at both ends; past three lines,
// the first three, a line feed and "…".
std::string snippetPreviewText(std::string_view inserted);

}  // namespace vorlix

#pragma once

// The texts of the sidebars' foldable section headers and section toolbars.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vorlix {

// The title as a header draws it: upper case.
std::string sectionHeaderTitle(std::string_view title);
// The number after a header's or toolbar's title; none below 1 (a toolbar
// then shows no middle dot either).
std::optional<std::string> sectionCountText(std::optional<std::int64_t> count);
// "Mixed Case section, expanded": the title unchanged, then the state.
std::string sectionHeaderAccessibilityLabel(std::string_view title, bool expanded);

}  // namespace vorlix

/*
 * Makes the header's drawn title, its count and its spoken label from plain values.
 */
#include "terminal/sidebar/SidebarSectionText.h"

#include "base/LocalizedText.h"
#include "base/TextCase.h"

namespace vorlix {

std::string sectionHeaderTitle(std::string_view title) { return uppercased(title); }

std::optional<std::string> sectionCountText(std::optional<std::int64_t> count) {
  // A missing, zero or negative count gives no text, not "0".
  if (!count || *count < 1) return std::nullopt;
  return std::to_string(*count);
}

std::string sectionHeaderAccessibilityLabel(std::string_view title, bool expanded) {
  const std::string state = expanded ? localizedText("sidebar.section.expanded", " section, expanded")
                                     : localizedText("sidebar.section.collapsed", " section, collapsed");
  // The state texts bring their own leading space, so a translation without one would run into the
  // title.
  return std::string(title) + state;
}

}  // namespace vorlix

/*
 * Strips white space from both ends, then looks for the third line feed in what is left and cuts
 * there.
 */
#include "terminal/sidebar/SnippetPreviewText.h"

namespace vorlix {
namespace {

constexpr std::string_view snippet_blank = " \t\n\r\v\f";
constexpr std::size_t snippet_preview_lines = 3;

}  // namespace

std::string snippetPreviewText(std::string_view inserted) {
  const std::size_t first = inserted.find_first_not_of(snippet_blank);
  if (first == std::string_view::npos) return "";
  const std::string_view trimmed = inserted.substr(first, inserted.find_last_not_of(snippet_blank) - first + 1);
  std::size_t cut = 0;
  std::size_t from = 0;
  // In "one\ntwo\nthree\nfour" the breaks are at 3, 7 and 13, so the cut falls at 13, after
  // "three".
  for (std::size_t breaks = 0; breaks < snippet_preview_lines; ++breaks) {
    cut = trimmed.find('\n', from);
    if (cut == std::string_view::npos) return std::string(trimmed);
    from = cut + 1;
  }
  return std::string(trimmed.substr(0, cut)) + "\n…";
}

}  // namespace vorlix

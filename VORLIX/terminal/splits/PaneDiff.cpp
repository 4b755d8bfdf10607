/*
 * Splits both texts into lines, pairs them by index into numbered rows, and derives the footer's
 * count from those rows.
 */
#include "terminal/splits/PaneDiff.h"

#include <algorithm>
#include <cstddef>

namespace vorlix {
namespace {

std::vector<std::string> linesOf(std::string_view text) {
  std::vector<std::string> lines;
  for (std::size_t end = text.find('\n'); end != std::string_view::npos; end = text.find('\n')) {
    lines.emplace_back(text.substr(0, end));
    text.remove_prefix(end + 1);
  }
  // What follows the last line feed, even if empty: "x\n" gives "x" and "".
  lines.emplace_back(text);
  return lines;
}

}  // namespace

std::vector<PaneDiffRow> paneDiffRows(std::string_view leftText, std::string_view rightText) {
  const std::vector<std::string> left = linesOf(leftText);
  const std::vector<std::string> right = linesOf(rightText);
  std::vector<PaneDiffRow> rows(std::max(left.size(), right.size()));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    // The shorter side is padded with "", so a missing line equals an empty one: "x\n" against "x"
    // has two rows and no mismatch.
    rows[i] = {static_cast<int>(i) + 1, i < left.size() ? left[i] : "", i < right.size() ? right[i] : ""};
  }
  return rows;
}

std::string paneDiffFooter(const std::vector<PaneDiffRow>& rows) {
  const auto mismatched = std::ranges::count_if(rows, &PaneDiffRow::differs);
  // Zero takes the plural.
  return std::to_string(mismatched) + " mismatched line" + (mismatched == 1 ? "" : "s");
}

std::string paneDiffTitle(const std::string& title, bool left) {
  if (!title.empty()) return title;
  return left ? "Pane A" : "Pane B";
}

}  // namespace vorlix

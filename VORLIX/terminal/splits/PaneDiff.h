#pragma once

// Two panes' screen texts side by side, line against line: lines are paired
// strictly by position, with no alignment of inserted or removed lines.

#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct PaneDiffRow {
  // 1-based; also the row's identity.
  int line = 0;
  std::string lhs;
  std::string rhs;

  bool differs() const { return lhs != rhs; }
  friend bool operator==(const PaneDiffRow&, const PaneDiffRow&) = default;
};

// As many rows as the longer text has lines; an empty text is one empty
// line, and a trailing line feed gives a last empty line.
std::vector<PaneDiffRow> paneDiffRows(std::string_view leftText, std::string_view rightText);

// "N mismatched line", with an "s" unless N is 1.
std::string paneDiffFooter(const std::vector<PaneDiffRow>& rows);

// A pane's title in the comparison: its own, else the side's placeholder.
std::string paneDiffTitle(const std::string& title, bool left);

}  // namespace vorlix

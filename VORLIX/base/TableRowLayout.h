#pragma once

// The columns of one row of a Markdown table: each column's natural width,
// the same for every row of the table, and how the widths share out the
// room a row is given, narrow columns keeping theirs when it must shrink.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace vorlix {

struct TableRowLayout {
  std::vector<double> natural;

  // The widths used for `count` columns in `available` pixels.
  static std::vector<double> distribute(std::size_t count, std::span<const double> natural, double available);

  // The width a row takes for a proposal: the natural widths' sum when there
  // is none, or it is infinite or not positive.
  double rowWidth(std::optional<double> proposed) const;
  // The widths of this row's `count` cells in `available` pixels.
  std::vector<double> widths(std::size_t count, double available) const {
    return distribute(count, natural, available);
  }
};

// A column's natural width from its widest cell's single-line width: that
// width rounded up, at most 220, and 12 of padding.
double naturalColumnWidth(double widestCell);

}  // namespace vorlix

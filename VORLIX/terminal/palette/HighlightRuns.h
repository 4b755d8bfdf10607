#pragma once

// A row's text cut where its highlight starts and stops, so that a view can
// draw the matched characters in their own style without counting
// characters itself.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

struct HighlightRun {
  std::string text;
  bool highlighted = false;

  friend bool operator==(const HighlightRun&, const HighlightRun&) = default;
};

// `text` as runs of plain and highlighted user-perceived characters, in
// order; `positions` count characters from the start, and those past the end
// are ignored. Empty text gives no runs.
std::vector<HighlightRun> highlightRuns(std::string_view text, std::span<const std::size_t> positions);

}  // namespace vorlix

/*
 * Walks the text one user-perceived character at a time and starts a new run whenever the
 * highlight flips, so the runs joined together spell the text again.
 */
#include "terminal/palette/HighlightRuns.h"

#include <algorithm>

#include "terminal/palette/MatchCharacters.h"

namespace vorlix {

std::vector<HighlightRun> highlightRuns(std::string_view text, std::span<const std::size_t> positions) {
  const MatchCharacters characters = matchCharacters(text);
  std::vector<HighlightRun> runs;
  for (std::size_t at = 0; at < characters.shown.size(); ++at) {
    // A search through the whole span, so positions may come unsorted or repeated.
    const bool highlighted = std::ranges::find(positions, at) != positions.end();
    if (runs.empty() || runs.back().highlighted != highlighted)
      runs.push_back({.text = {}, .highlighted = highlighted});
    runs.back().text += characters.shown[at];
  }
  return runs;
}

}  // namespace vorlix

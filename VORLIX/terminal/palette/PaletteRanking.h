#pragma once

// What the command palette lists for what has been typed: catalogue options
// matched against the query by title, subtitle and colour name, boosted for
// commands run often and lately and for ones that fit what the user is
// doing, best first; recent commands first for an empty query. Pure
// functions of one input record, recomputed when an input changes.

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/AppleColors.h"
#include "base/Date.h"
#include "terminal/palette/CommandOption.h"
#include "terminal/palette/CommandUsage.h"

namespace vorlix {

struct PaletteRankingInput {
  // The catalogue, in its own order.
  std::span<const CommandOption> options{};
  // The recents to put first for an empty query; none: the usage's five
  // most recent.
  std::optional<std::vector<std::string>> recentCommandIDs{};
  // Options made for the trimmed query as typed; listed first, unranked.
  std::function<std::vector<CommandOption>(std::string_view)> dynamicOptions{};
  std::string rawQuery{};
  std::optional<std::size_t> selectedIndex{};
  // The tracker's statistics; none counts as no usage.
  const CommandUsageStats* usage = nullptr;
  // The named colours a query may name.
  std::span<const NamedColor> colors = appleColorList();
  // Lower-case words of what the focused pane is doing.
  std::vector<std::string> activityWords{};
  Date now{};
};

// An option and what it ranked with.
struct RankedOption {
  CommandOption option;
  double score = 0;
};

// The list to show, in display order.
std::vector<CommandOption> filteredOptions(const PaletteRankingInput& input);
// The catalogue options that match a non-empty query, best first, equal
// scores in catalogue order; filteredOptions lists them after the dynamic
// ones. Empty for an empty query.
std::vector<RankedOption> rankedOptions(const PaletteRankingInput& input);
// The list for an empty query: the recents that have an option, then the
// rest of the catalogue in its order.
std::vector<CommandOption> emptyQueryOptions(const PaletteRankingInput& input);
// The option at the selection in `shown` (the last when past its end);
// none without a selection or options.
std::optional<CommandOption> selectedOption(const PaletteRankingInput& input, std::span<const CommandOption> shown);

// How well the lower-cased query matches one lower-cased field, from 0
// (not at all) to 1 (equal).
double paletteFieldScore(std::string_view loweredQuery, std::string_view loweredField);

}  // namespace vorlix

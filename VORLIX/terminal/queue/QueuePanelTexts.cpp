/*
 * Builds panel strings from the arguments alone and keeps no state, so calls can come in any
 * order. The tooltip takes two steps: it finds where the allowed characters end, then slices the
 * command there and marks the cut.
 */
#include "terminal/queue/QueuePanelTexts.h"

#include <cstddef>
#include <fmt/format.h>
#include <optional>

namespace vorlix {
namespace {

constexpr std::size_t tooltipCharacters = 400;

// Where the first `count` characters of UTF-8 `text` end; none when it
// has no more than that.
std::optional<std::size_t> cutAfterCharacters(std::string_view text, std::size_t count) {
  std::size_t characters = 0;
  for (std::size_t at = 0; at < text.size(); ++at) {
    // UTF-8 continuation bytes look like 10xxxxxx and are skipped, so "é" counts once for its two
    // bytes and a cut cannot split a character.
    if ((static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) continue;
    // Tested before counting: with a count of 2, "abc" is cut at 2, while "ab" runs out and gives
    // none.
    if (characters == count) return at;
    ++characters;
  }
  return std::nullopt;
}

}  // namespace

std::string queueRowTooltip(std::string_view command) {
  const std::optional<std::size_t> cut = cutAfterCharacters(command, tooltipCharacters);
  std::string tooltip = "Double-click to edit. ";
  tooltip += command.substr(0, cut.value_or(command.size()));
  if (cut) tooltip += "…";
  return tooltip;
}

std::string queueRowRemoveLabel(int inPaneIndex) { return fmt::format("Remove command {} from queue", inPaneIndex); }

std::string queueTargetText(bool hasFocusedPane, std::string_view targetLabel) {
  if (!hasFocusedPane) return "no focused pane";
  return fmt::format("→ {}", targetLabel);
}

std::string queueAbortTitle(std::int64_t exitCode) { return fmt::format("Queue stopped on error (exit {})", exitCode); }

std::string queueAbortDetail(std::int64_t droppedCount) {
  return fmt::format("Dropped {} remaining command{}.", droppedCount, droppedCount == 1 ? "" : "s");
}

}  // namespace vorlix

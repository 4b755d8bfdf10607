// The memory index the model reads: each visible entry's name and summary,
// grouped by type, newest first, cut at the store's index limit over all
// groups together.

#include <string>
#include <vector>

#include <fmt/format.h>

#include "agent/model/AgentMemoryStore.h"

namespace vorlix {

namespace {

std::string entryLine(const AgentMemoryEntry& entry) {
  std::string line = "- `" + entry.name + "`";
  // Without a summary the line ends at the name, with no dangling dash.
  if (!entry.description.empty()) line += " — " + entry.description;
  return line;
}

std::string hiddenLine(std::size_t hidden) {
  return fmt::format("_{} older entr{} hidden — use `memory_read` if you remember a name._", hidden,
                     hidden == 1 ? "y" : "ies");
}

}  // namespace

std::optional<std::string> AgentMemoryStore::renderIndex(const std::optional<UUID>& projectId) const {
  std::vector<AgentMemoryEntry> shown = visibleEntries(projectId);
  // No visible entry means no index at all, rather than a title over nothing.
  if (shown.empty()) return std::nullopt;
  // The comparison keeps the unsigned subtraction from wrapping: 151 entries hide 1, 150 hide 0.
  const std::size_t hidden = shown.size() > indexLimit ? shown.size() - indexLimit : 0;
  // The entries come newest first, so shrinking drops the oldest. It happens before grouping,
  // which makes the limit count across types.
  shown.resize(shown.size() - hidden);
  std::vector<std::string> lines = {"# Memory index"};
  for (const AgentMemoryType type : allAgentMemoryTypes()) {
    bool headed = false;
    for (const AgentMemoryEntry& entry : shown) {
      if (entry.type != type) continue;
      // The heading waits for the first entry of its type, so a type with nothing shown gets none.
      if (!headed) {
        lines.emplace_back();
        lines.push_back("## " + std::string(headingWord(type)));
        headed = true;
      }
      lines.push_back(entryLine(entry));
    }
  }
  lines.emplace_back();
  if (hidden > 0) lines.push_back(hiddenLine(hidden));
  lines.emplace_back("_Use `memory_read` with a name to load any entry's full body._");
  return fmt::format("{}", fmt::join(lines, "\n"));
}

}  // namespace vorlix

/*
 * Numbers list items, answers size and alignment questions about tables, and hands text to a
 * parser kept in one process-wide registry. installParser and parse share that registry under its
 * mutex, while the generation is atomic so that it can be read without the lock.
 */
#include "base/AgentMarkdown.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <mutex>

namespace vorlix::AgentMarkdown {

namespace {

constexpr std::array<std::string_view, 3> bullets = {"•", "◦", "▪"};

struct Registry {
  std::mutex mutex;
  std::shared_ptr<const Parser> parser;
  std::atomic<std::uint64_t> generation{0};
};

Registry& registry() {
  static Registry shared;
  return shared;
}

}  // namespace

std::size_t Table::columnCount() const {
  std::size_t count = headers.size();
  for (const std::vector<std::string>& row : rows) count = std::max(count, row.size());
  return count;
}

ColumnAlignment Table::alignment(std::size_t column) const {
  return column < alignments.size() ? alignments[column] : ColumnAlignment::leading;
}

std::vector<std::string> numberListItems(std::span<const ListItem> items) {
  std::map<int, int> counters;
  std::optional<int> previous_depth;
  std::vector<std::string> markers;
  markers.reserve(items.size());
  for (const ListItem& item : items) {
    // Only a step deeper restarts a count, at one below the first number because the marker
    // increments first: an item numbered 7 stores 6 and prints 7. Later explicit numbers at that
    // depth are ignored until the next step deeper.
    if (!previous_depth || item.depth > *previous_depth) {
      counters[item.depth] = item.ordered ? item.number.value_or(1) - 1 : 0;
    }
    previous_depth = item.depth;
    if (item.ordered) {
      markers.push_back(std::to_string(++counters[item.depth]) + ".");
    } else {
      // The second modulo keeps a negative depth in range: -1 gives slot 2.
      const int slot = ((item.depth % 3) + 3) % 3;
      markers.emplace_back(bullets[static_cast<std::size_t>(slot)]);
    }
  }
  return markers;
}

Expected<std::vector<Block>> parse(std::string_view text) {
  std::shared_ptr<const Parser> parser;
  {
    // The lock covers only the copy of the pointer, so the parser may itself call installParser,
    // and it stays alive if replaced midway.
    const std::scoped_lock lock(registry().mutex);
    parser = registry().parser;
  }
  if (!parser) {
    return std::unexpected(AppError{.domain = std::string(errorDomain), .code = 1,
                                    .message = std::string(parserUnavailableMessage)});
  }
  return (*parser)(text);
}

void installParser(Parser parser) {
  Registry& shared = registry();
  const std::scoped_lock lock(shared.mutex);
  // An empty function is stored as a null pointer, which is what parse tests for; calling it would
  // throw.
  shared.parser = parser ? std::make_shared<const Parser>(std::move(parser)) : nullptr;
  ++shared.generation;
}

std::uint64_t parserGeneration() { return registry().generation.load(); }

}  // namespace vorlix::AgentMarkdown

/*
 * Finds which queued entry an id given by a caller refers to, and renders queue entries as JSON.
 * Matching lowercases both sides, tries the whole id first and falls back to a prefix. The listing
 * takes position and state from the order of the vector it is handed, so callers pass the queue in
 * running order.
 */
#include "agent/tools/terminal/QueueEntryMatch.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "base/AsciiText.h"
#include "bridge/RawValues.h"

namespace vorlix {
namespace {

constexpr std::size_t shortest_prefix = 4;

}  // namespace

AgentToolRunner::QueueEntryMatch AgentToolRunner::matchQueueEntry(std::string_view id,
                                                                   const std::vector<QueueEntry>& entries) {
  const std::string wanted = asciiLowercased(id);
  const auto idOf = [](const QueueEntry& entry) { return asciiLowercased(entry.id.string()); };
  // The exact test comes before the length check and the prefix search, so a whole id is found
  // whatever its length. With duplicate ids the first one wins.
  if (const auto exact = std::ranges::find(entries, wanted, idOf); exact != entries.end()) {
    return {QueueEntryMatch::Found{*exact}};
  }
  // "abc" has 3 characters and stops here. So does an empty id, which would otherwise be a prefix
  // of every entry.
  if (wanted.size() < shortest_prefix) return {QueueEntryMatch::TooShort{}};
  // Points into `entries`, which stays unchanged during the search; `Found` then takes its own
  // copy.
  std::vector<const QueueEntry*> prefixed;
  for (const QueueEntry& entry : entries) {
    if (idOf(entry).starts_with(wanted)) prefixed.push_back(&entry);
  }
  if (prefixed.empty()) return {QueueEntryMatch::None{}};
  if (prefixed.size() == 1) return {QueueEntryMatch::Found{*prefixed.front()}};
  return {QueueEntryMatch::Ambiguous{prefixed.size()}};
}

nlohmann::json AgentToolRunner::queueEntryDictionary(std::size_t position, const QueueEntry& entry) {
  // Positions are shown from 1: index 0 becomes position 1 and "next", index 1 becomes position 2
  // and "waiting".
  return nlohmann::json::object({
      {"id", entry.id.string()},
      {"position", position + 1},
      {"state", position == 0 ? "next" : "waiting"},
      {"text", entry.text},
      {"press_enter", entry.pressEnter},
      {"stop_on_error", entry.stopOnError},
      {"attachments", entry.attachments.size()},
      {"source", rawValue(entry.provenance)},
      {"queued_at", entry.queuedAt.iso8601()},
  });
}

nlohmann::json AgentToolRunner::queueListPayload(const std::vector<QueueEntry>& entries) {
  nlohmann::json listed = nlohmann::json::array();
  for (std::size_t position = 0; position < entries.size(); ++position) {
    listed.push_back(queueEntryDictionary(position, entries[position]));
  }
  return nlohmann::json::object({{"count", entries.size()}, {"entries", std::move(listed)}});
}

}  // namespace vorlix

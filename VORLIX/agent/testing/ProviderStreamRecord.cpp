/*
 * Drains a provider's event stream into a record and renders each event as one line, so tests can
 * compare a whole reply as a list of strings. Events that arrive before a failure stay in the
 * record beside the error.
 */
#include "agent/testing/ProviderStreamRecord.h"

#include <fmt/format.h>

#include "base/Overloaded.h"

namespace vorlix::testing {

namespace {

std::string stopName(const std::optional<CanonicalStopReason>& reason) {
  if (!reason) return "none";
  // Handled before the table because this reason carries its own text. The "other" entry in names
  // is never read, but it keeps the later entries at their enum values.
  if (reason->value() == CanonicalStopReason::other) return "other " + reason->otherText();
  static constexpr const char* names[] = {"other",     "endTurn",   "toolUse",  "maxTokens",
                                          "stopSequence", "pauseTurn", "canceled", "error"};
  return names[reason->value()];
}

}  // namespace

// Usage is written as input, output, cache read, cache creation and reasoning, so 10 in and 5 out
// with nothing else gives "usage 10/5/0/0/0". Kinds without a line of their own fall to the
// generic case and show their variant index, which shifts if an alternative is inserted before
// them.
std::string describe(const AnthropicStreamEvent& event) {
  using namespace stream_event;
  return std::visit(
      Overloaded{[](const TextDelta& delta) { return "text " + delta.text; },
                 [](const ToolUse& use) { return fmt::format("tool {} {} {}", use.id, use.name, use.inputJSON); },
                 [](const MessageStopped& stop) { return "stop " + stopName(stop.reason); },
                 [](const Usage& report) {
                   const LLMUsage& u = report.usage;
                   return fmt::format("usage {}/{}/{}/{}/{}", u.input, u.output, u.cacheRead, u.cacheCreation,
                                      u.reasoning);
                 },
                 [](const Notice& notice) { return "notice " + notice.text; },
                 [&event](const auto&) { return fmt::format("event {}", event.index()); }},
      event);
}

std::vector<std::string> ProviderStreamRecord::lines() const {
  std::vector<std::string> described;
  for (const AnthropicStreamEvent& event : events) described.push_back(describe(event));
  return described;
}

ProviderStreamRecord readToEnd(ProviderEventStream stream) {
  ProviderStreamRecord record;
  while (true) {
    // Each step has three results: an error, which ends the record with its failure set; an empty
    // value, which is the normal end; or an event to keep.
    ProviderEventStream::Next next = stream.next();
    if (!next) {
      record.failure = std::move(next.error());
      return record;
    }
    if (!*next) return record;
    record.events.push_back(std::move(**next));
  }
}

}  // namespace vorlix::testing

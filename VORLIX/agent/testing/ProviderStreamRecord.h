#pragma once

// A provider stream read to its end, for client tests: every event in a
// short written form, and the failure that ended it, if any.

#include <optional>
#include <string>
#include <vector>

#include "agent/providers/ProviderEventStream.h"

namespace vorlix::testing {

struct ProviderStreamRecord {
  std::vector<AnthropicStreamEvent> events;
  std::optional<AgentFailure> failure;

  // One line per event: "text Hi", "tool ID NAME INPUT", "usage 1/2/3/4/5"
  // (input, output, cache read, cache creation, reasoning), "stop toolUse",
  // "stop none", "stop other content_filter", "notice TEXT"; other cases by
  // their index in the event variant.
  std::vector<std::string> lines() const;
};

// Blocks until the stream ends.
ProviderStreamRecord readToEnd(ProviderEventStream stream);

std::string describe(const AnthropicStreamEvent& event);

}  // namespace vorlix::testing

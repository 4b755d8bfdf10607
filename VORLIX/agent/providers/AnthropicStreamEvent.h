#pragma once

// The whole event vocabulary of a streamed reply, the same for every client.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "agent/model/AgentCitation.h"
#include "agent/model/AgentServerBlock.h"
#include "agent/model/AgentThinkingBlock.h"
#include "agent/providers/CanonicalStopReason.h"
#include "agent/providers/LLMUsage.h"

namespace vorlix::stream_event {

struct TextDelta {
  std::string text;
  friend bool operator==(const TextDelta&, const TextDelta&) = default;
};
// One complete tool call; `inputJSON` is "{}" for a call without input.
struct ToolUse {
  std::string id;
  std::string name;
  std::string inputJSON;
  friend bool operator==(const ToolUse&, const ToolUse&) = default;
};
struct MessageStopped {
  std::optional<CanonicalStopReason> reason;
  friend bool operator==(const MessageStopped&, const MessageStopped&) = default;
};
// Usage so far; the consumer keeps the largest value per field.
struct Usage {
  LLMUsage usage;
  friend bool operator==(const Usage&, const Usage&) = default;
};
// The request's complete usage, replacing earlier reports.
struct UsageRequest {
  LLMUsage usage;
  friend bool operator==(const UsageRequest&, const UsageRequest&) = default;
};
struct ModelReported {
  std::string id;
  friend bool operator==(const ModelReported&, const ModelReported&) = default;
};
// Totals an outside back end accumulated over its own requests.
struct UsageCumulative {
  LLMUsage usage;
  friend bool operator==(const UsageCumulative&, const UsageCumulative&) = default;
};
struct Notice {
  std::string text;
  friend bool operator==(const Notice&, const Notice&) = default;
};
struct Thinking {
  AgentThinkingBlock block;
  friend bool operator==(const Thinking&, const Thinking&) = default;
};
struct ContextWindowReported {
  std::int64_t tokens = 0;
  friend bool operator==(const ContextWindowReported&, const ContextWindowReported&) = default;
};
struct HarnessToolStarted {
  std::string id;
  std::string name;
  std::string inputJSON;
  friend bool operator==(const HarnessToolStarted&, const HarnessToolStarted&) = default;
};
struct HarnessToolFinished {
  std::string id;
  bool isError = false;
  std::string output;
  friend bool operator==(const HarnessToolFinished&, const HarnessToolFinished&) = default;
};
struct ReportedCost {
  std::optional<double> usd;
  std::optional<bool> subscription;
  friend bool operator==(const ReportedCost&, const ReportedCost&) = default;
};
// Arrives with textOffset 0; placing it in the reply is the consumer's task.
struct ServerBlock {
  AgentServerBlock block;
  friend bool operator==(const ServerBlock&, const ServerBlock&) = default;
};
// Arrives with textStart 0; placing it is the consumer's task.
struct Citation {
  AgentCitation citation;
  friend bool operator==(const Citation&, const Citation&) = default;
};
// Searches made so far; the consumer charges only the increase.
struct WebSearchRequests {
  std::int64_t count = 0;
  friend bool operator==(const WebSearchRequests&, const WebSearchRequests&) = default;
};
struct TextBlockStarted {
  friend bool operator==(const TextBlockStarted&, const TextBlockStarted&) = default;
};

}  // namespace vorlix::stream_event

namespace vorlix {

using AnthropicStreamEvent =
    std::variant<stream_event::TextDelta, stream_event::ToolUse, stream_event::MessageStopped, stream_event::Usage,
                 stream_event::UsageRequest, stream_event::ModelReported, stream_event::UsageCumulative,
                 stream_event::Notice, stream_event::Thinking, stream_event::ContextWindowReported,
                 stream_event::HarnessToolStarted, stream_event::HarnessToolFinished, stream_event::ReportedCost,
                 stream_event::ServerBlock, stream_event::Citation, stream_event::WebSearchRequests,
                 stream_event::TextBlockStarted>;

}  // namespace vorlix

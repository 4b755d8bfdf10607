#pragma once

// What the stream and once commands of vorlix-provider share with every
// client: the request file read into the provider-neutral records, events
// and failures written as JSON, and settings of the run's own.
//
// The request file is one JSON object: "system": [{"text", "cacheable",
// optional "webSearch": {"maxUses": N} or "off"}], "tools": [{"name",
// "description", "inputSchema", "loading": "eager"|"deferred"|
// "deferredLoaded"}], "messages": [{"role", "blocks", optional "thinking":
// [{"text", "signature", "redactedData"}], optional "native": {"text",
// "serverBlocks": [{"type", "json", "textOffset"}], "citations": [{"json",
// "textStart", "url", "title", "citedText"}], "textBreaks": [N...]}}] with
// blocks {"type": "text", "text"}, {"type": "toolUse", "id", "name",
// "inputJSON"}, {"type": "toolResult", "toolUseId", "content", "isError",
// "imagePaths"}, {"type": "image", "path"}; "maxTokens"; optional
// "thinkingBudget", "supportsVision", "contextWindow".

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "agent/providers/AgentFailure.h"
#include "agent/providers/AnthropicMessage.h"
#include "agent/providers/AnthropicStreamEvent.h"
#include "agent/providers/LLMSystemBlock.h"
#include "base/Defaults.h"
#include "base/testing/ManualMainQueue.h"

struct ProviderRequest {
  std::vector<vorlix::LLMSystemBlock> system;
  std::vector<vorlix::AnthropicToolDef> tools;
  std::vector<vorlix::AnthropicMessage> messages;
  int maxTokens = 0;
  int thinkingBudget = 0;
  std::optional<bool> supportsVision;
  std::optional<std::int64_t> contextWindow;
};

// None, with the reason on standard error, for a file that is not a request.
std::optional<ProviderRequest> readProviderRequest(const std::string& text);

// {"event": CASE, ...payload}.
nlohmann::json eventForm(const vorlix::AnthropicStreamEvent& event);
// {"kind": "http"|"decoding"|"other"|"canceled"|"transport", "status",
// "code", "message"}.
nlohmann::json errorForm(const vorlix::StreamFailure& failure);
nlohmann::json errorForm(const vorlix::AgentFailure& failure);

// Prints one compact JSON line and flushes; 0.
int printLine(const nlohmann::json& value);

// The settings of one run, in a folder of its own that goes with it; the
// service address set when given.
class RunDefaults {
 public:
  explicit RunDefaults(const std::optional<std::string>& serviceBase);
  ~RunDefaults();
  RunDefaults(const RunDefaults&) = delete;
  RunDefaults& operator=(const RunDefaults&) = delete;

  vorlix::testing::ManualMainQueue& queue() { return queue_; }
  vorlix::Defaults& defaults() { return *defaults_; }

 private:
  std::filesystem::path folder_;
  vorlix::testing::ManualMainQueue queue_;
  std::optional<vorlix::Defaults> defaults_;
};

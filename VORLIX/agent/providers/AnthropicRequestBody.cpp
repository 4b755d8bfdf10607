// The bodies of a streamed turn and of a side call: thinking, server-side
// web search, tool search and prompt caching as each model takes them.

#include <algorithm>
#include <array>

#include "agent/providers/AnthropicClient.h"
#include "base/TrimmedText.h"

namespace vorlix {
namespace {

using nlohmann::json;

// Builds the JSON for two kinds of request. requestBody sets the model, limit, system blocks and
// tools first, then picks the thinking form from the model's style and the budget. It encodes the
// messages last, because their encoding depends on whether thinking is on, and the cache mark at
// their tail on how many marks the tools and system blocks already carry. Beta names travel beside
// the body as an extra header. oneShotBody stands apart: a single user text, without tools,
// streaming or cache marks.
constexpr int kSmallestBudget = 1024;
// Room left for the visible reply when a budget is capped by the limit.
constexpr int kReplyReserve = 256;
// Floor for the output limit of a side call to a model that always thinks, since thinking draws on
// the same limit as the visible reply.
constexpr int kOneShotAdaptiveMinimum = 4096;
// At most this many breakpoints are placed before the conversation's tail.
constexpr int kCacheBreakpoints = 4;

constexpr std::string_view kBindingBeta = "thinking-binding-controls-2026-08-01";
constexpr std::string_view kDisplayBeta = "thinking-display-updates-2026-08-18";

json ephemeral() { return json::object({{"type", "ephemeral"}}); }

// Turns a token budget into an effort level: 2499 gives low, 2500 and 9999 give medium, 10000
// gives high. The caller asks only for budgets above zero.
std::string_view effort(int budget) {
  if (budget < 2500) return "low";
  if (budget < 10000) return "medium";
  return "high";
}

json toolEntry(const AnthropicToolDef& tool) {
  return json::object({{"name", tool.name}, {"description", tool.description}, {"input_schema", tool.inputSchema}});
}

// Counts the entries that carry a cache mark. A body without tools passes null here, which counts
// as 0.
std::ptrdiff_t cacheMarked(const json& list) {
  if (!list.is_array()) return 0;
  return std::ranges::count_if(list,
                               [](const json& entry) { return entry.is_object() && entry.contains("cache_control"); });
}

}  // namespace

json AnthropicClient::systemBlocksJSON(std::span<const LLMSystemBlock> blocks) {
  json parts = json::array();
  for (const LLMSystemBlock& block : blocks) {
    // A blank block is left out along with its mark, so it uses up no breakpoint; a kept block is
    // sent untrimmed.
    if (!trimmedNonEmpty(block.text)) continue;
    json part = json::object({{"type", "text"}, {"text", block.text}});
    if (block.cacheable) part["cache_control"] = ephemeral();
    parts.push_back(std::move(part));
  }
  return parts;
}

std::optional<json> AnthropicClient::toolSearchDefinitions(std::span<const AnthropicToolDef> tools,
                                                           const AgentModel& model,
                                                           std::optional<AgentWebSearchMode> webSearch) {
  const bool nativeSearch = webSearch && webSearch->kind() == AgentWebSearchMode::Kind::anthropicNative;
  json eager = json::array();
  json deferred = json::array();
  for (const AnthropicToolDef& tool : tools) {
    // The provider's own search tool is added below under this same name, so the local one would
    // be a duplicate.
    if (nativeSearch && tool.name == "web_search") continue;
    if (tool.loading == AnthropicToolDef::Loading::eager) {
      eager.push_back(toolEntry(tool));
    } else {
      // Both deferred and deferredLoaded tools land here and are flagged alike.
      json entry = toolEntry(tool);
      entry["defer_loading"] = true;
      deferred.push_back(std::move(entry));
    }
  }
  // A mark caches the whole prefix up to it, so one on the last eager tool also covers the server
  // tools placed ahead of it. Deferred tools follow the mark and can change without disturbing
  // that prefix.
  if (!eager.empty()) eager.back()["cache_control"] = ephemeral();

  json result = json::array();
  if (nativeSearch) {
    result.push_back(json::object(
        {{"type", webSearchToolType(model)}, {"name", "web_search"}, {"max_uses", std::max(webSearch->maxUses(), 1)}}));
  }
  // The search tool is how deferred tools are found, so it is offered only when there are some.
  if (!deferred.empty()) {
    result.push_back(json::object({{"type", "tool_search_tool_bm25_20251119"}, {"name", "tool_search_tool_bm25"}}));
  }
  for (json& entry : eager) result.push_back(std::move(entry));
  for (json& entry : deferred) result.push_back(std::move(entry));
  if (result.empty()) return std::nullopt;
  return result;
}

// Marks the last block of the last message in place. If that block has another type, such as
// thinking, or the shape is unexpected, nothing is marked and no earlier block is tried.
void AnthropicClient::addMessageCacheBreakpoint(json& messages) {
  static constexpr std::array<std::string_view, 4> kMarkable = {"text", "image", "tool_use", "tool_result"};
  if (!messages.is_array() || messages.empty()) return;
  json& last = messages.back();
  if (!last.is_object() || !last.contains("content")) return;
  json& content = last["content"];
  if (!content.is_array() || content.empty() || !content.back().is_object()) return;
  json& part = content.back();
  const auto type = part.find("type");
  if (type == part.end() || !type->is_string()) return;
  if (std::ranges::find(kMarkable, type->get_ref<const std::string&>()) == kMarkable.end()) return;
  part["cache_control"] = ephemeral();
}

AnthropicClient::RequestBody AnthropicClient::requestBody(const AgentModel& model,
                                                          std::span<const LLMSystemBlock> blocks,
                                                          std::span<const AnthropicToolDef> tools,
                                                          std::span<const AnthropicMessage> messages, int maxTokens,
                                                          std::optional<int> thinkingBudget,
                                                          std::optional<AgentWebSearchMode> webSearch) {
  RequestBody result;
  json& body = result.body;
  body = json::object(
      {{"model", model.rawValue}, {"max_tokens", maxTokens}, {"system", systemBlocksJSON(blocks)}, {"stream", true}});
  if (std::optional<json> definitions = toolSearchDefinitions(tools, model, webSearch)) {
    body["tools"] = std::move(*definitions);
  }

  const int budget = std::max(thinkingBudget.value_or(0), 0);
  const ThinkingStyle style = thinkingStyle(model);
  bool thinkingOn = false;
  if (style == ThinkingStyle::budgeted && budget > 0) {
    // A budget of 500 is raised to 1024; one of 20000 under a limit of 8192 becomes 7936, which
    // leaves 256 tokens for the reply.
    const int tokens = budget < kSmallestBudget
                           ? kSmallestBudget
                           : std::min(budget, std::max(maxTokens - kReplyReserve, kSmallestBudget));
    body["thinking"] = json::object({{"type", "enabled"}, {"budget_tokens", tokens}});
    thinkingOn = true;
  } else if ((style == ThinkingStyle::adaptiveWhenBudgeted && budget > 0) || style == ThinkingStyle::adaptiveAlways) {
    // An adaptiveAlways model gets here even with budget 0, and then no effort level is sent.
    json thinking = json::object(
        {{"type", "adaptive"}, {"block_binding", json::object({{"prefix_mismatch_behavior", "drop_block"}})}});
    std::string beta(kBindingBeta);
    if (supportsThinkingDisplayUpdates(model)) {
      thinking["display"] = "updates";
      beta += ",";
      beta += kDisplayBeta;
    }
    body["thinking"] = std::move(thinking);
    result.extraHeaders["anthropic-beta"] = std::move(beta);
    if (budget > 0) body["output_config"] = json::object({{"effort", effort(budget)}});
    thinkingOn = true;
  }

  json encoded = json::array();
  for (const AnthropicMessage& message : messages) encoded.push_back(messagesJSON(message, thinkingOn));
  // One marked tool and two cacheable system blocks make 3, so the tail gets the fourth mark; with
  // three such blocks it gets none.
  const std::ptrdiff_t placed = cacheMarked(body.value("tools", json())) + cacheMarked(body["system"]);
  if (placed < kCacheBreakpoints) addMessageCacheBreakpoint(encoded);
  body["messages"] = std::move(encoded);
  return result;
}

json AnthropicClient::oneShotBody(const AgentModel& model, std::string_view system, std::string_view user,
                                  int maxTokens) {
  json body = json::object(
      {{"model", model.rawValue},
       {"max_tokens", maxTokens},
       {"system", system},
       {"messages",
        json::array({json::object(
            {{"role", "user"}, {"content", json::array({json::object({{"type", "text"}, {"text", user}})})}})})}});
  // A limit of 512 becomes 4096, while 8000 stays as it is. Low effort leaves more of the limit
  // for the text.
  if (thinkingStyle(model) == ThinkingStyle::adaptiveAlways) {
    body["max_tokens"] = std::max(maxTokens, kOneShotAdaptiveMinimum);
    body["output_config"] = json::object({{"effort", "low"}});
  }
  return body;
}

}  // namespace vorlix

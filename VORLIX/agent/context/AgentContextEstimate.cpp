/*
 * Estimates how many tokens a chat's next request will take, split by budget bucket, and publishes
 * the result for the context meter. refreshEstimate waits for the assembled context, drops the
 * result if it has gone stale, and otherwise passes the blocks and messages to estimateByBucket,
 * which leaves the conversation itself to historyTokens. The store's published value and newest
 * requested signature are the state that overlapping refreshes share.
 */
#include "agent/context/AgentContextEstimate.h"

#include <sys/stat.h>

#include <algorithm>

#include "base/TaskContext.h"

namespace vorlix {

namespace {

constexpr std::int64_t tokensPerImage = 1'600;
constexpr std::int64_t attachmentByteCap = 262'144;
// Counted in bytes like the cap above, whereas the image figure is in tokens; it is added before
// the division by four and so comes to 50 tokens per file.
constexpr std::int64_t attachmentOverhead = 200;

std::int64_t attachmentBytes(const std::string& path) {
  struct stat status {};
  // A file that cannot be examined counts as the overhead alone. One of 1,000,000 bytes is capped
  // and gives 262,144 + 200 = 262,344 bytes.
  if (::stat(path.c_str(), &status) != 0) return attachmentOverhead;
  return std::min<std::int64_t>(status.st_size, attachmentByteCap) + attachmentOverhead;
}

template <class T>
std::int64_t countOf(const std::optional<std::vector<T>>& list) {
  return list ? static_cast<std::int64_t>(list->size()) : 0;
}

}  // namespace

std::int64_t AgentContextAssembler::historyTokens(std::span<const AgentMessage> messages,
                                                  const std::optional<std::string>& summary, bool includeThinking) {
  std::int64_t bytes = summary ? static_cast<std::int64_t>(summary->size()) : 0;
  std::int64_t images = 0;
  for (const AgentMessage& message : messages) {
    if (message.isProvisional.value_or(false)) continue;
    bytes += static_cast<std::int64_t>(message.text.size());
    images += countOf(message.imagePaths);
    for (const std::string& path : message.filePaths.value_or(std::vector<std::string>{})) {
      bytes += attachmentBytes(path);
    }
    if (includeThinking && message.thinking) {
      for (const AgentThinkingBlock& block : *message.thinking) bytes += static_cast<std::int64_t>(block.text.size());
    }
    for (const AgentToolCall& call : message.toolCalls) {
      // Skips the call's result images along with its input and result text.
      if (call.ranByHarness.value_or(false)) continue;
      bytes += static_cast<std::int64_t>(call.inputJSON.size() + call.resultText.value_or("").size());
      images += countOf(call.resultImagePaths);
    }
  }
  return images * tokensPerImage + bytes / 4;
}

std::map<AgentContextAssembler::BudgetBucket, std::int64_t> AgentContextAssembler::estimateByBucket(
    std::span<const LabeledBlock> blocks, std::int64_t toolDefsApproxTokens, std::span<const AgentMessage> messages,
    const std::optional<std::string>& summary, bool includeTools, bool includeThinking) {
  std::map<BudgetBucket, std::int64_t> byBucket;
  // Indexing the map starts a bucket at zero, so several categories can add up in one: the
  // scratchpad has its own, while notes and tabs share files.
  for (const LabeledBlock& block : blocks) byBucket[bucket(block.category)] += static_cast<std::int64_t>(block.text.size() / 4);
  if (includeTools) byBucket[BudgetBucket::tools] += toolDefsApproxTokens;
  byBucket[BudgetBucket::history] = historyTokens(messages, summary, includeThinking);
  return byBucket;
}

// Takes the signature by value because it is still needed after the suspension; the source is a
// reference and must outlive the task.
Task<void> refreshEstimate(AgentContextEstimateSource& source, BudgetSignature signature) {
  AgentContextEstimateStore& store = source.contextEstimates();
  if (store.value.get() && store.value.get()->signature == signature) co_return;
  // Must be set before the wait. If refresh A is suspended and B starts, A finds B's signature
  // here on resuming and gives up, whichever assembly finishes first.
  store.latestRequested = signature;
  const AgentContextAssembler::AssemblyResult assembled = co_await source.assembleContext();
  if (TaskContext::current().isCancelled() || store.latestRequested != signature ||
      source.currentChatId() != signature.sessionId) {
    co_return;
  }
  const AgentModel model = source.effectiveModel();
  const bool includeTools = model.provider != AgentProviderID::cli;
  const bool includeThinking =
      model.provider == AgentProviderID::anthropic && source.projectSettings().thinkingBudgetTokens > 0;
  const std::vector<AgentMessage> messages = source.messages();
  AgentContextEstimateStore::Estimate estimate;
  estimate.sessionId = signature.sessionId;
  estimate.byBucket = AgentContextAssembler::estimateByBucket(assembled.blocks, assembled.toolDefsApproxTokens,
                                                              messages, source.summary(), includeTools,
                                                              includeThinking);
  // Moved last, after the session id has been copied from it.
  estimate.signature = std::move(signature);
  store.value.set(std::move(estimate));
}

}  // namespace vorlix

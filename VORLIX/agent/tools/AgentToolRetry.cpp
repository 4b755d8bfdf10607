// The names that steer a run and the bounded retry of transient failures.

#include <algorithm>
#include <chrono>
#include <string>

#include "agent/tools/AgentToolRunner.h"
#include "base/TextCase.h"

namespace vorlix {
namespace {

constexpr std::array<std::chrono::milliseconds, 2> retry_waits{std::chrono::milliseconds(400),
                                                               std::chrono::milliseconds(1200)};

template <std::size_t count>
bool holds(const std::array<std::string_view, count>& names, std::string_view name) {
  return std::ranges::find(names, name) != names.end();
}

// Whether any failure of the tool may be tried again.
bool isRepeatable(AgentToolName tool, const AgentToolRunner::Entry& entry) {
  const std::string_view name = wireName(tool);
  return !entry.requiresApproval && !holds(AgentToolRunner::waitingTools, name) &&
         !holds(AgentToolRunner::nonIdempotentTools, name);
}

}  // namespace

const std::array<std::string_view, 11> AgentToolRunner::projectRoutableTools{
    "bash", "get_context", "read_file",  "write_file", "edit_file",         "list_dir",
    "glob", "search_files", "find_files", "apply_patch", "run_background_job"};

const std::array<std::string_view, 6> AgentToolRunner::waitingTools{
    "browser_wait_for", "browser_wait_for_idle", "browser_network_pattern_wait",
    "browser_until",    "watch_terminal",        "wait_for_panes_idle"};

const std::array<std::string_view, 23> AgentToolRunner::nonIdempotentTools{
    "chat_post",       "chat_thread_create", "chat_thread_update", "chat_identify",     "kanban_add",
    "kanban_claim",    "kanban_undo",        "kanban_archive",     "kanban_depend",     "notes_add",
    "prompt_queue_add", "save_prompt",       "save_runbook",       "feedback_submit",   "wish_submit",
    "scratchpad_append", "pane_send",        "conversation_send",  "conversation_save", "post_notification",
    "diff_comment_add", "diff_comment_flush", "gh_pr_comment"};

const std::array<std::string_view, 23> AgentToolRunner::transientFailureMarkers{
    "connection refused",
    "connection reset",
    "network connection was lost",
    "could not connect",
    "econnreset",
    "econnrefused",
    "etimedout",
    "eagain",
    "temporarily unavailable",
    "rate limit",
    "too many requests",
    "api error 429",
    "api error 500",
    "api error 502",
    "api error 503",
    "api error 504",
    "http 502",
    "http 503",
    "http 504",
    "request timed out",
    "nsurlerrordomain error -1001",
    "nsurlerrordomain error -1004",
    "nsurlerrordomain error -1005",
};

bool AgentToolRunner::isTransientFailure(std::string_view text) {
  const std::string lowered = lowercased(text);
  return std::ranges::any_of(transientFailureMarkers,
                             [&lowered](std::string_view marker) { return lowered.find(marker) != std::string::npos; });
}

Task<AgentToolRunner::Result> AgentToolRunner::runWithRetry(AgentToolName tool, const Entry& entry,
                                                            Invocation invocation) {
  const bool repeatable = isRepeatable(tool, entry);
  // What is never repeated needs no copy kept for another attempt.
  Task<Result> first = repeatable ? entry.run(invocation) : entry.run(std::move(invocation));
  Result result = co_await std::move(first);
  for (std::size_t retry = 0; repeatable && result.isError && retry < retry_waits.size(); ++retry) {
    if (!isTransientFailure(result.text) || TaskContext::current().isCancelled()) break;
    // A cancelled task wakes early and keeps the failure it has.
    if (!co_await sleepFor(retry_waits[retry])) break;
    Task<Result> again = entry.run(invocation);
    Result next = co_await std::move(again);
    if (!next.isError) {
      next.text += "\n[retried: succeeded on attempt " + std::to_string(retry + 2) + "]";
      co_return next;
    }
    result = std::move(next);
  }
  co_return result;
}

}  // namespace vorlix

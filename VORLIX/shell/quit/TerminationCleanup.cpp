/*
 * Runs a fixed list of named steps on the main thread, where the order belongs to the table and
 * not to the callers that bind the code. Each name's position in the table is also its slot in
 * steps_, so binding may happen in any order before run(). The helpers for queues and website data
 * bind ordinary steps that wait for a limited time and then let the sequence go on.
 */
#include "shell/quit/TerminationCleanup.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/Logger.h"
#include "base/MainQueue.h"
#include "base/MainThread.h"
#include "base/SerialQueue.h"
#include "shell/StepNames.h"

namespace vorlix {
namespace {

constexpr Logger cleanup_log{"AppDelegate"};

// A step that starts writes has to come before the barrier of its queue, as session autosave does
// before session store queue; otherwise the barrier would not cover them.
constexpr auto termination_entries = std::to_array<std::string_view>({
    "conversation archive sweep",
    "clean exit mark",
    termination::sessionAutosave,
    termination::sessionStoreQueue,
    termination::windowRestoration,
    "scrollback flush",
    termination::terminalHistory,
    "browser sidebar tabs",
    termination::websiteData,
    "agent chats",
    termination::agentSessionWrites,
    termination::agentWriteQueue,
    "SSH host store",
    termination::projectStore,
    "workflow run log",
    "remote-control poll",
    "public tunnel",
    termination::runningItems,
    // The MCP server ends with the process whatever the quit chose; its
    // socket file must not stay behind.
    termination::mcpSocket,
    termination::deliveredNotifications,
});

}  // namespace

std::span<const std::string_view> TerminationCleanup::entries() { return termination_entries; }

TerminationCleanup::TerminationCleanup(std::chrono::nanoseconds queueBound)
    : queue_bound_(queueBound), steps_(termination_entries.size()) {}

void TerminationCleanup::bind(std::string_view name, Step step) {
  const auto entry = std::ranges::find(termination_entries, name);
  const std::size_t index = std::size_t(entry - termination_entries.begin());
  // The end test comes first, so steps_ is not indexed past its end for an unknown name.
  if (entry == termination_entries.end() || steps_[index]) {
    std::fprintf(stderr, "termination entry \"%.*s\" is unknown or bound twice\n", int(name.size()), name.data());
    std::abort();
  }
  steps_[index] = std::move(step);
}

void TerminationCleanup::bindQueueBarrier(std::string_view name, SerialQueue& queue) {
  // The queue is held by reference and must live until run(); the result is dropped so that a
  // timeout does not stop the later steps.
  bind(name, [&queue, bound = queue_bound_] { (void)queueBarrier(queue, bound); });
}

void TerminationCleanup::bindWebsiteDataClearing(std::function<void(std::function<void()> finished)> clear,
                                                 const MainQueue& clock, MainLoopSlice runMainLoop) {
  bind(termination::websiteData, [clear = std::move(clear), &clock, runMainLoop = std::move(runMainLoop)] {
    // The completion may come after the wait gave up.
    const auto finished = std::make_shared<bool>(false);
    clear([finished] { *finished = true; });
    // With full 50 ms slices the 3 s allow 60 rounds. A completion that `clear` calls at once
    // skips the loop altogether.
    const auto deadline = clock.now() + websiteDataBound;
    while (!*finished && clock.now() < deadline) runMainLoop(mainLoopSlice);
  });
}

void TerminationCleanup::run() {
  assertMainThread("TerminationCleanup::run");
  if (const std::vector<std::string_view> unbound = unboundNames(); !unbound.empty()) {
    cleanup_log.info("termination steps not in this build: {}", joinedStepNames(unbound));
  }
  for (const Step& step : steps_) {
    if (step) step();
  }
}

std::vector<std::string_view> TerminationCleanup::unboundNames() const {
  std::vector<std::string_view> names;
  for (std::size_t index = 0; index < termination_entries.size(); ++index) {
    if (!steps_[index]) names.push_back(termination_entries[index]);
  }
  return names;
}

}  // namespace vorlix

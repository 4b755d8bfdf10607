/*
 * Holds the launch table and runs the code bound to it. The table is a constant array in running
 * order and `steps_` runs parallel to it, so one index stands for an entry and its code. bind
 * fills the slots in whatever order the callers come; runEarly and runFinished walk the table for
 * their phase, and runFinished posts the deferred walk to the queue. A step has to be bound before
 * its phase runs, since a walk passes over an empty slot and does not return to it.
 */
#include "shell/LaunchSequence.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

#include "base/Logger.h"
#include "base/MainThread.h"
#include "shell/StepNames.h"

namespace vorlix {
namespace {

constexpr Logger launch_log{"AppDelegate"};

constexpr LaunchEntry earlyStep(std::string_view name) { return {LaunchPhase::early, name}; }
constexpr LaunchEntry finishedStep(std::string_view name) { return {LaunchPhase::finished, name}; }
constexpr LaunchEntry deferredStep(std::string_view name) { return {LaunchPhase::deferred, name}; }
// A deferred step as well, but marked so that run() asks the gate before it.
constexpr LaunchEntry gatedStep(std::string_view name) { return {LaunchPhase::deferred, name, true}; }

// The desktop's own defaults of other systems (press and hold, full-screen
// and autofill menus) have no entry: nothing here reads them.
constexpr auto launch_entries = std::to_array<LaunchEntry>({
    earlyStep("store failure hook"),
    earlyStep("core failure reports"),
    // After the failure hook, which its index load may report to.
    earlyStep("agent session store"),
    // Before any window, whose sidebar asks workspaces' git status.
    earlyStep("worktree runner"),
    finishedStep("launch time"),
    finishedStep("secure keyboard entry"),
    finishedStep("configuration"),
    finishedStep("hitch monitor"),
    finishedStep("uncaught-exception handler"),
    finishedStep("launch record"),
    finishedStep("safe mode"),
    finishedStep("scrollback pruning"),
    finishedStep("terminal history maintenance"),
    finishedStep("render pulse"),
    finishedStep("previous-run report"),
    finishedStep("delegate key handler"),
    finishedStep("terminal core lifecycle"),
    finishedStep("View menu extensions"),
    finishedStep("CLI menu item"),
    finishedStep("Worktree menu"),
    finishedStep("observers"),
    finishedStep("appearance observation"),
    finishedStep("appearance sync"),
    finishedStep("menu symbols"),
    finishedStep("settings transfer menu items"),
    finishedStep("session menu items"),
    finishedStep("help menu items"),
    finishedStep("SIGUSR2 reload"),
    finishedStep("terminal launch to front"),
    deferredStep("updater"),
    deferredStep("stale-bundle check"),
    deferredStep("shortcut cheatsheet"),
    deferredStep("services provider"),
    deferredStep("broadcast input"),
    deferredStep("standard edit shortcuts"),
    deferredStep("custom shortcuts"),
    deferredStep("dictation hot key"),
    deferredStep("hands-free hot key"),
    deferredStep("notification permission"),
    deferredStep("notification categories"),
    gatedStep(mcpServerBridgeEntry),
    deferredStep("MCP server over HTTP"),
    deferredStep("Telegram bot bridges"),
    deferredStep("remote control"),
    deferredStep("session sync"),
    deferredStep("conversation archive index"),
    deferredStep("coding-agent credentials"),
    deferredStep("agent spotlight hot key"),
    deferredStep("agent scheduler"),
    deferredStep("watch mode"),
    deferredStep("build-failure detection"),
    deferredStep("workflow triggers"),
    deferredStep("keep-awake idle mode"),
    deferredStep("browser hibernation and session expiry"),
    deferredStep("command intelligence"),
    deferredStep("Kanban reminders"),
    deferredStep("project chat delivery"),
    deferredStep("activity history"),
    deferredStep("OpenRouter catalogue"),
    deferredStep("credits wallet"),
    deferredStep("main-thread watchdog"),
    deferredStep("unified-log sweep"),
    deferredStep("session auto-capture"),
    deferredStep("browser state pruning"),
});

}  // namespace

// The span views a static array whose names are literals, so both stay valid for the whole run of
// the program.
std::span<const LaunchEntry> launchEntries() { return launch_entries; }

// One empty step per entry; the vector never changes its size.
LaunchSequence::LaunchSequence(MainQueue& queue) : queue_(queue), steps_(launch_entries.size()) {}

void LaunchSequence::bind(std::string_view name, Step step) {
  const auto entry = std::ranges::find(launch_entries, name, &LaunchEntry::name);
  const std::size_t index = std::size_t(entry - launch_entries.begin());
  // The end test has to come first: for an unknown name the index equals the table's size, and
  // `steps_[index]` would read past the vector.
  if (entry == launch_entries.end() || steps_[index]) {
    std::fprintf(stderr, "launch entry \"%.*s\" is unknown or bound twice\n", int(name.size()), name.data());
    std::abort();
  }
  steps_[index] = std::move(step);
}

// The gate is asked when an entry's turn comes, so one set as late as a finished step still counts
// for the deferred start.
void LaunchSequence::setOptionalSubsystemGate(std::function<bool(std::string_view)> allows) {
  allows_optional_subsystem_ = std::move(allows);
}

void LaunchSequence::runEarly() {
  assertMainThread("LaunchSequence::runEarly");
  run(LaunchPhase::early);
}

void LaunchSequence::runFinished(std::weak_ptr<const void> owner) {
  assertMainThread("LaunchSequence::runFinished");
  run(LaunchPhase::finished);
  // Set before the deferred start is queued, so the deferred steps find it true.
  finished.set(true);
  // The sequence is captured as a bare `this`, so `owner` must be something whose life covers the
  // sequence. Once it is gone, the queued turn ends without touching `this`.
  queue_.post([this, owner = std::move(owner)] {
    if (owner.lock()) runDeferred();
  });
}

std::vector<std::string_view> LaunchSequence::unboundNames() const {
  std::vector<std::string_view> names;
  for (std::size_t index = 0; index < launch_entries.size(); ++index) {
    if (!steps_[index]) names.push_back(launch_entries[index].name);
  }
  return names;
}

void LaunchSequence::run(LaunchPhase phase) {
  for (std::size_t index = 0; index < launch_entries.size(); ++index) {
    const LaunchEntry& entry = launch_entries[index];
    // The whole table is walked for each phase, and entries of the other phases are passed over.
    if (entry.phase != phase || !steps_[index]) continue;
    // Asked only for a marked entry that has code. An entry the gate refuses remains bound, so
    // unboundNames() does not list it.
    if (entry.optionalSubsystem && allows_optional_subsystem_ && !allows_optional_subsystem_(entry.name)) continue;
    steps_[index]();
  }
}

void LaunchSequence::runDeferred() {
  // Covers the entries of all three phases, not just the deferred ones, so a missing early step is
  // named here too.
  if (const std::vector<std::string_view> unbound = unboundNames(); !unbound.empty()) {
    launch_log.info("not in this build: {}", joinedStepNames(unbound));
  }
  run(LaunchPhase::deferred);
  // Reached after the last deferred step has returned; work that a step started elsewhere may
  // still be going on.
  deferredDone.set(true);
}

}  // namespace vorlix

#pragma once

// The live process state of one pane: its shell, the job in the
// foreground, the last finished command, the unread and dirty flags, the
// working directory, git branch and language environment, the CPU and
// memory of its process tree, and what an agent in it is doing. The
// registry makes it and feeds it samples and the shell's reports; every
// property changes only for a new value, and `changed` is emitted once per
// changed property. A command that finished is posted as
// "VORLIX.TabRuntime.commandFinished" with "duration" (seconds) and
// "command". Main thread.

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/Date.h"
#include "base/Published.h"
#include "base/Signal.h"
#include "base/UUID.h"
#include "terminal/runtime/AgentActivityState.h"
#include "terminal/runtime/TabRuntimeStats.h"
#include "terminal/runtime/TabRuntimeUpdate.h"

namespace vorlix {

class TabRuntime {
 public:
  static constexpr std::string_view commandFinishedNotice = "VORLIX.TabRuntime.commandFinished";
  // What the event log keeps of a finished command, in characters.
  static constexpr std::size_t loggedCommandLimit = 512;

  // `shellPid` is the group in the pane's foreground when it was first
  // shown: its shell.
  TabRuntime(std::int32_t shellPid, UUID surfaceId);
  TabRuntime(const TabRuntime&) = delete;
  TabRuntime& operator=(const TabRuntime&) = delete;

  // Programs that sit waiting for keys while they run; lower case.
  static bool isInteractiveCommand(std::string_view name);

  // One sample: stats, branch and environment always; the foreground job
  // only when the sample read the terminal's foreground group.
  void apply(const TabRuntimeUpdate& update);
  // The shell's own report of a command's end; a duration of 0 is unknown.
  void recordCommandFinished(std::int32_t exitCode, std::uint64_t durationNs);
  // The pane gained focus: neither flag stays.
  void clearUnread();
  void markUnread() { assign(hasUnreadOutput, true); }
  void markDirty() { assign(isDirty, true); }
  void setPwd(std::optional<std::string> directory) { assign(pwd, std::move(directory)); }
  // A new state is written to the pane's manifest and logged; the reason
  // changes on its own.
  void setAgentActivity(AgentActivityState state, std::optional<std::string> reason);

  const std::int32_t shellPid;
  const UUID surfaceId;

  Published<std::optional<std::string>> pwd;
  // Set while a job other than the shell holds the terminal.
  Published<std::optional<std::int32_t>> foregroundPid;
  Published<std::optional<std::string>> foregroundCommand;
  Published<std::optional<std::string>> foregroundArgv;
  Published<std::optional<Date>> foregroundStartedAt;
  // A known interactive program using almost no CPU.
  Published<bool> foregroundLooksInteractiveIdle{false};
  TabRuntimeStats stats;
  Published<std::optional<std::string>> lastCommand;
  Published<std::optional<std::int32_t>> lastExitCode;
  // Seconds.
  Published<std::optional<double>> lastDuration;
  Published<bool> hasUnreadOutput{false};
  Published<bool> isDirty{false};
  Published<std::optional<std::string>> gitBranch;
  Published<std::optional<std::string>> venvLabel;
  Published<AgentActivityState> agentActivityState{AgentActivityState::idle};
  Published<std::optional<std::string>> agentActivityReason;
  Signal<> changed;

  // The previous sample's moment and CPU total, for the next one's
  // percentage; only the sampling pass reads and writes it.
  struct SamplePoint {
    std::chrono::steady_clock::time_point time;
    std::uint64_t cpuNs = 0;
  };
  std::optional<SamplePoint> lastSamplePoint;

 private:
  template <class T, class V>
  void assign(Published<T>& property, V&& value) {
    if (property.get() == value) return;
    property.set(T(std::forward<V>(value)));
    changed.emit();
  }

  void updateInteractiveIdle(const TabRuntimeUpdate& update);
  void backAtPrompt();
  void jobInForeground(const TabRuntimeUpdate& update);
  void postCommandFinished(double duration, const std::string& command);
  void writeDerived(std::string_view key, std::string_view value) const;

  // The foreground job of the last sample that showed one.
  std::optional<double> last_foreground_start_time_;
  std::optional<std::int32_t> last_foreground_pid_;
  // The shell reported the current job's end, so none is inferred.
  bool has_explicit_result_ = false;
};

}  // namespace vorlix

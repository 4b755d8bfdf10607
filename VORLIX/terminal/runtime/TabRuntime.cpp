/*
 * Turns process samples and the shell's own end-of-command reports into the published state of one
 * pane. A sample enters through apply(), which hands it to backAtPrompt() or jobInForeground()
 * depending on whether the foreground group is the shell's. A command's end is learnt in two ways,
 * from recordCommandFinished() or by inference once the prompt is back, and has_explicit_result_
 * keeps one job from being announced by both. The last_foreground_ fields carry the job from one
 * sample to the next, so they have to be compared before they are overwritten.
 */
#include "terminal/runtime/TabRuntime.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <unordered_set>
#include <utility>

#include "base/AgentJSONValue.h"
#include "base/MainQueue.h"
#include "base/NotificationCenter.h"
#include "base/RenderPulse.h"
#include "base/UserInfo.h"
#include "base/Utf8.h"
#include "terminal/TerminalEventLog.h"
#include "terminal/manifest/SurfaceManifestKeys.h"
#include "terminal/manifest/SurfaceManifestStore.h"

namespace vorlix {
namespace {

// Below it an interactive program counts as waiting; a program that was
// waiting in the same group keeps counting up to the higher one, so that a
// redraw does not flip it.
constexpr double idle_cpu_percent = 1.5;
constexpr double still_idle_cpu_percent = 5.0;

// Wall time, since job start times in seconds since 1970 are subtracted from it.
Date now() { return Date::fromTimePoint(MainQueue::shared().wallNow()); }

}  // namespace

TabRuntime::TabRuntime(std::int32_t shell, UUID surface) : shellPid(shell), surfaceId(std::move(surface)) {
  RenderPulse& pulse = RenderPulse::shared();
  pulse.track(changed, "TabRuntime");
  // The stats emit through a signal of their own, so tracking `changed` alone would miss them.
  pulse.track(stats.changed, "TabRuntimeStats");
}

bool TabRuntime::isInteractiveCommand(std::string_view name) {
  static const std::unordered_set<std::string_view> commands{
      // Multiplexers and remote shells.
      "tmux", "screen", "byobu", "zellij", "abduco", "dvtm", "ssh", "mosh", "mosh-client", "et",
      "eternal-terminal-client",
      // Editors and pagers.
      "vim", "nvim", "vi", "view", "emacs", "emacsclient", "nano", "pico", "micro", "helix", "hx", "kakoune", "kak",
      "less", "more", "most", "man", "info",
      // Monitors.
      "top", "htop", "btop", "btop4mac", "atop", "glances", "bashtop", "bpytop", "watch", "viddy",
      // File managers and repository tools.
      "ranger", "nnn", "lf", "yazi", "broot", "ncdu", "dust", "tig", "gitui", "lazygit", "lazydocker", "lazynpm",
      "lazysql", "k9s", "kdash", "stern",
      // Interpreters and database shells.
      "ipython", "python", "python3", "pry", "irb", "node", "deno", "bun", "psql", "mysql", "sqlite3", "redis-cli",
      "mongosh", "duckdb", "ghci", "scala", "clojure", "clj", "lein",
      // Pickers.
      "fzf", "sk"};
  // The whole name is compared in lower case: "Vim" matches, while "/usr/bin/vim" and "python3.11"
  // do not. The unsigned char parameter below matters, because std::tolower is undefined for the
  // negative values a plain char can hold.
  std::string lower(name);
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return commands.contains(lower);
}

void TabRuntime::apply(const TabRuntimeUpdate& update) {
  stats.update(update.cpuPercent, update.rss);
  // Tested here although assign() tests too, because the manifest write must also happen only on a
  // change. A branch that goes away clears the property but writes nothing.
  if (update.gitBranch != gitBranch.get()) {
    assign(gitBranch, update.gitBranch);
    if (update.gitBranch) writeDerived("branch", *update.gitBranch);
  }
  assign(venvLabel, update.venvLabel);
  if (!update.foregroundPid) return;
  // Must come before the two calls below: both overwrite last_foreground_pid_, which tells whether
  // this is still the job that was judged idle last time.
  updateInteractiveIdle(update);
  if (*update.foregroundPid == shellPid) {
    backAtPrompt();
  } else {
    jobInForeground(update);
  }
}

void TabRuntime::updateInteractiveIdle(const TabRuntimeUpdate& update) {
  const bool sameIdleJob = foregroundLooksInteractiveIdle.get() && last_foreground_pid_ == update.foregroundPid;
  // For one job, 1.0 % makes it idle, 3.0 % then keeps it idle and 5.0 % ends that, after which it
  // has to fall below 1.5 % again. A job first seen at 3.0 % is not idle.
  const double threshold = sameIdleJob ? still_idle_cpu_percent : idle_cpu_percent;
  assign(foregroundLooksInteractiveIdle, update.foregroundCommand && isInteractiveCommand(*update.foregroundCommand) &&
                                             update.cpuPercent < threshold);
}

void TabRuntime::backAtPrompt() {
  // An end is inferred only for a job whose start time and arguments are known. No exit code is
  // available on this path, so lastExitCode stays empty, as jobInForeground() left it.
  if (last_foreground_start_time_ && foregroundArgv.get() && !has_explicit_result_) {
    // The shell did not report the job's end: it ended by this sample.
    const std::string command = *foregroundArgv.get();
    // Measured up to the handling of this sample, not to the real exit: a job started at 1000.0
    // and found gone at 1007.5 gets 7.5 s even if it ended earlier.
    const double duration = now().secondsSince1970() - *last_foreground_start_time_;
    assign(lastCommand, command);
    assign(lastDuration, duration);
    postCommandFinished(duration, command);
  }
  assign(foregroundPid, std::nullopt);
  assign(foregroundCommand, std::nullopt);
  // Clearing the arguments and the start time also keeps the next sample at the prompt from
  // announcing the same job again.
  assign(foregroundArgv, std::nullopt);
  assign(foregroundStartedAt, std::nullopt);
  last_foreground_start_time_.reset();
  last_foreground_pid_.reset();
}

void TabRuntime::jobInForeground(const TabRuntimeUpdate& update) {
  // The start time tells apart two jobs that got the same group number; the group tells apart two
  // whose start times are equal or both unknown.
  const bool isNew = update.foregroundStartTime != last_foreground_start_time_ ||
                     last_foreground_pid_ != update.foregroundPid;
  assign(foregroundPid, update.foregroundPid);
  assign(foregroundCommand, update.foregroundCommand);
  assign(foregroundArgv, update.foregroundArgv);
  if (isNew) {
    // Always announced: a reused group with an equal start is still a new job.
    foregroundStartedAt.set(update.foregroundStartTime ? Date::fromSecondsSince1970(*update.foregroundStartTime)
                                                       : now());
    changed.emit();
    // A report belongs to one job. Left true, the flag would suppress the inferred end of later
    // jobs that the shell does not report.
    has_explicit_result_ = false;
    assign(lastExitCode, std::nullopt);
  }
  last_foreground_start_time_ = update.foregroundStartTime;
  last_foreground_pid_ = update.foregroundPid;
}

void TabRuntime::recordCommandFinished(std::int32_t exitCode, std::uint64_t durationNs) {
  assign(lastExitCode, exitCode);
  // 1500000000 ns becomes 1.5 s; an unknown duration leaves the property untouched.
  if (durationNs != 0) assign(lastDuration, static_cast<double>(durationNs) / 1e9);
  // The report carries no command text, so it is taken from the job of the last sample.
  if (foregroundArgv.get()) assign(lastCommand, *foregroundArgv.get());
  if (exitCode != 0) markDirty();
  // backAtPrompt() finds this at the next sample and clears the job without posting a second
  // notice.
  has_explicit_result_ = true;
  // Stays empty even if a later sample still shows this job, because jobInForeground() sets it
  // only for a new one.
  assign(foregroundStartedAt, std::nullopt);
  if (!lastDuration.get() || !lastCommand.get()) return;
  const std::string& command = *lastCommand.get();
  const double duration = *lastDuration.get();
  postCommandFinished(duration, command);
  TerminalEventLog::shared().record(
      "command.finished", {.tab = std::nullopt, .surface = surfaceId},
      TerminalEventLog::Payload{
          {"command", AgentJSONValue::string(command.substr(0, utf8PrefixLength(command, loggedCommandLimit)))},
          {"exit_code", AgentJSONValue::number(exitCode)},
          {"duration_s", AgentJSONValue::number(duration)}});
}

void TabRuntime::clearUnread() {
  assign(hasUnreadOutput, false);
  assign(isDirty, false);
}

void TabRuntime::setAgentActivity(AgentActivityState state, std::optional<std::string> reason) {
  // Repeating the current state reaches neither the manifest nor the log; only the reason may
  // still change.
  if (state != agentActivityState.get()) {
    assign(agentActivityState, state);
    const std::string_view name = agentActivityName(state);
    writeDerived("activity", name);
    TerminalEventLog::shared().record("activity.changed", {.tab = std::nullopt, .surface = surfaceId},
                                      TerminalEventLog::Payload{{"state", AgentJSONValue::string(std::string(name))}});
  }
  assign(agentActivityReason, std::move(reason));
}

void TabRuntime::postCommandFinished(double duration, const std::string& command) {
  UserInfo info;
  info.set("duration", duration);
  info.set("command", command);
  // The sender is this object's address, by which the registry finds the runtime again.
  NotificationCenter::shared().post(commandFinishedNotice, this, info);
}

void TabRuntime::writeDerived(std::string_view key, std::string_view value) const {
  // The store may refuse; a derived value is only a convenience for readers.
  (void)SurfaceManifestStore::shared().write(
      surfaceId, {{std::string(key), AgentJSONValue::string(SurfaceManifestKeys::clamp(key, value))}},
      SurfaceManifestSource::derived, false);
}

}  // namespace vorlix

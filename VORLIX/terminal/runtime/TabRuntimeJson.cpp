/*
 * Builds a JSON snapshot of a runtime by reading the current value of its published properties,
 * without changing any of them. Optional properties go through orNull(), so their keys stay
 * present when there is no value.
 */
#include "terminal/runtime/TabRuntimeJson.h"

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "terminal/runtime/TabRuntime.h"

namespace vorlix {
namespace {

template <class T>
nlohmann::json orNull(const std::optional<T>& value) {
  // Both branches are spelled as json so that the conditional has one type. An exit code of 0
  // stays 0 and only a missing one becomes null.
  return value ? nlohmann::json(*value) : nlohmann::json(nullptr);
}

}  // namespace

nlohmann::json tabRuntimeJson(const TabRuntime& runtime) {
  const std::optional<Date>& started = runtime.foregroundStartedAt.get();
  // nlohmann::json makes an object of this list because each entry is a pair that begins with a
  // string; one entry of another shape would turn the whole result into an array.
  return {{"shellPid", runtime.shellPid},
          {"foregroundPid", orNull(runtime.foregroundPid.get())},
          {"foregroundCommand", orNull(runtime.foregroundCommand.get())},
          {"foregroundArgv", orNull(runtime.foregroundArgv.get())},
          {"foregroundStartedAt", started ? nlohmann::json(started->secondsSince1970()) : nlohmann::json(nullptr)},
          {"foregroundLooksInteractiveIdle", runtime.foregroundLooksInteractiveIdle.get()},
          {"lastCommand", orNull(runtime.lastCommand.get())},
          {"lastExitCode", orNull(runtime.lastExitCode.get())},
          {"lastDuration", orNull(runtime.lastDuration.get())},
          {"hasUnreadOutput", runtime.hasUnreadOutput.get()},
          {"isDirty", runtime.isDirty.get()},
          {"gitBranch", orNull(runtime.gitBranch.get())},
          {"venvLabel", orNull(runtime.venvLabel.get())},
          {"cpuPercent", runtime.stats.cpuPercent.get()},
          {"rss", runtime.stats.rss.get()},
          {"agentActivityState", std::string(agentActivityName(runtime.agentActivityState.get()))},
          {"agentActivityReason", orNull(runtime.agentActivityReason.get())}};
}

}  // namespace vorlix

#pragma once

// The start-up steps of the one executable, which decide its role before
// anything of the application exists: the fail-safe watchdog, the pane
// tool, the coding agent (invoked as "vorlix-code"), a "+" action of the
// core, or the windowed application. Every step reaches the process only
// through a StartUp record, so that a test can record what each does.

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"
#include "base/LaunchRecord.h"
#include "shell/InstanceHandover.h"
#include "shell/InstanceLock.h"

namespace vorlix {

struct StartUp {
  // The process's, the first one included.
  std::vector<std::string> arguments = {};
  // A copy of the process's, kept in step with the edits below.
  Environment environment = {};
  std::string workingDirectory = {};

  // setenv without overwriting, and unsetenv.
  std::function<void(const char* name, const char* value)> setVariableUnlessSet = {};
  std::function<void(const char* name)> unsetVariable = {};
  std::function<void(std::string_view text)> writeError = {};
  std::function<void(std::string_view message)> logFault = {};
  // nimbrel_init with these arguments, and nimbrel_cli_try_action.
  std::function<int(const std::vector<std::string>& arguments)> initializeCore = {};
  std::function<void()> tryCoreAction = {};
  // Takes the instance lock at `lock` for the rest of the process; nothing
  // once it holds it, else who does.
  std::function<std::optional<InstanceTaken>(const std::filesystem::path& lock)> claimInstance = {};
  std::function<void(std::chrono::milliseconds)> pause = {};
  std::function<HandoverOutcome(const std::filesystem::path& socket, pid_t runningInstance,
                                const HandoverRequest& request)>
      handOver = {};
  // The roles' entries, and exit; none of these returns.
  std::function<void()> runWatchdog = {};
  std::function<void(std::string_view invokedName, std::span<const std::string> arguments,
                     const Environment& environment)>
      runPaneTool = {};
  std::function<void()> runCodingAgent = {};
  std::function<void(int status)> exit = {};
  // The windowed application, with the core's arguments; its status.
  std::function<int(const std::vector<std::string>& arguments, const LaunchRecord& launch)> startApplication = {};
};

// The last path component, trailing slashes ignored: "/usr/bin/vorlix/"
// gives "vorlix", "/" gives "/", and no arguments at all give "".
std::string invokedName(std::span<const std::string> arguments);

// The variables an outside coding agent leaves behind, which no pane of the
// application may inherit, in the order they are removed.
inline constexpr std::string_view outsideAgentVariables[] = {
    "AI_AGENT",
    "CLAUDECODE",
    "CLAUDE_CODE_CHILD_SESSION",
    "CLAUDE_CODE_ENTRYPOINT",
    "CLAUDE_CODE_EXECPATH",
    "CLAUDE_CODE_MESSAGING_SOCKET",
    "CLAUDE_CODE_MESSAGING_TOKEN",
    "CLAUDE_CODE_SESSION_ATTENDED",
    "CLAUDE_CODE_SESSION_ID",
    "CLAUDE_EFFORT",
    "CLAUDE_PID",
};

// A launch beside a starting instance waits this long between attempts,
// this many times, for the instance to take its hand-over.
inline constexpr std::chrono::milliseconds handoverRetryPause{100};
inline constexpr int handoverAttempts = 100;

// Runs the steps; returns only from the application, with its status (0
// once it ran; an application that could not start says so).
int dispatchRole(StartUp& start);

}  // namespace vorlix

/*
 * Settles the role by a chain of early exits: the watchdog flag and command-line use before the
 * core is initialised, the coding agent and core actions after it, and what remains becomes the
 * application. Edits to the environment are made twice, in the process and in the record's copy,
 * because later steps read the copy. The instance check stands last, so a launch is handed over
 * only once the core has accepted its arguments.
 */
#include "main/DispatchRole.h"

#include <algorithm>
#include <cstdlib>

#include "base/LaunchSource.h"
#include "cli/CommandLineInvocation.h"
#include "main/LaunchWords.h"

namespace vorlix {
namespace {

constexpr std::string_view watchdog_argument = "--lock-failsafe-watchdog";
constexpr std::string_view coding_agent_name = "vorlix-code";

constexpr std::string_view initialization_failed =
    "VORLIX failed to initialize! If you're executing VORLIX from the command line\n"
    "then this is usually because an invalid action or multiple actions were specified.\n"
    "Actions start with the `+` character.\n"
    "\n"
    "View all available actions by running `nimbrel +help`.\n";

// An entry that ends the process came back: a broken StartUp.
[[noreturn]] void endedProcess() { std::abort(); }

void setVariableUnlessSet(StartUp& start, const char* name, const char* value) {
  start.setVariableUnlessSet(name, value);
  // try_emplace leaves an existing entry alone, as the process call above does, so both agree on
  // which value won.
  start.environment.variables.try_emplace(name, value);
}

void removeOutsideAgentVariables(StartUp& start) {
  for (const std::string_view name : outsideAgentVariables) {
    // The C-style callback needs a terminated name, which a string_view does not promise.
    const std::string variable(name);
    start.unsetVariable(variable.c_str());
    start.environment.variables.erase(variable);
  }
}

// Ends the process when another instance holds the instance lock, once it
// has handed this launch over. An instance that has just taken the lock
// binds its hand-over socket a little later; one that ends meanwhile leaves
// the lock to this launch.
void stopBesideRunningInstance(StartUp& start, const LaunchRecord& launch) {
  // Presence alone counts: an empty value skips the check too.
  if (start.environment.variable("XCTestConfigurationFilePath")) return;
  const std::filesystem::path lock = InstanceLock::fileURL(start.environment);
  const std::filesystem::path socket = instanceHandoverSocketURL(start.environment);
  const HandoverRequest request = handoverRequestFor(launch, start.environment);
  std::optional<pid_t> running;
  HandoverOutcome outcome{HandoverOutcome::Kind::noListener};
  // With 100 attempts and 100 ms between them, a launch waits about 9.9 seconds before it gives
  // up.
  for (int attempt = 1;; ++attempt) {
    const std::optional<InstanceTaken> taken = start.claimInstance(lock);
    if (!taken) return;
    running = taken->holder;
    // A taken lock may not name its holder yet; then there is nobody to address and only the claim
    // is tried again.
    if (running) {
      outcome = start.handOver(socket, *running, request);
      // Only a missing listener is worth another try; a failed hand-over ends the loop as a
      // successful one does.
      if (outcome.kind != HandoverOutcome::Kind::noListener) break;
    }
    // Tested before the pause, so the last attempt is not followed by a useless wait.
    if (attempt == handoverAttempts) break;
    start.pause(handoverRetryPause);
  }
  if (outcome.kind == HandoverOutcome::Kind::failed) {
    start.writeError("VORLIX could not hand over to the running instance: " + outcome.reason + "\n");
  }
  std::string message = "VORLIX is already running";
  if (running) message += " (pid " + std::to_string(*running) + ")";
  start.writeError(message + ".\n");
  start.exit(0);
  endedProcess();
}

}  // namespace

std::string invokedName(std::span<const std::string> arguments) {
  if (arguments.empty()) return {};
  // A view into the first argument; the size test in the loop leaves one slash standing, so "///"
  // ends as "/".
  std::string_view path = arguments.front();
  while (path.size() > 1 && path.ends_with('/')) path.remove_suffix(1);
  if (path == "/") return std::string(path);
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

int dispatchRole(StartUp& start) {
  // Searches every word, the first included, and before the name is looked at, so the flag wins
  // over any other role.
  if (std::ranges::find(start.arguments, watchdog_argument) != start.arguments.end()) {
    start.runWatchdog();
    endedProcess();
  }

  const std::string name = invokedName(start.arguments);
  // The core logs nothing on standard error under the coding agent.
  if (name == coding_agent_name) setVariableUnlessSet(start, "NIMBREL_LOG", "no-stderr");

  // subspan(1) is undefined on an empty span, hence the separate case.
  const std::span<const std::string> tool_arguments =
      start.arguments.empty() ? std::span<const std::string>{} : std::span(start.arguments).subspan(1);
  if (isCommandLineInvocation(name, tool_arguments, start.environment)) {
    start.runPaneTool(name, tool_arguments, start.environment);
    endedProcess();
  }

  LaunchRecord launch;
  launch.source = launchSource(start.environment);
  launch.workingDirectory = start.workingDirectory;
  // The launch words must be gone before the core parses its arguments; the same reduced list
  // later goes to the application.
  const std::vector<std::string> core_arguments = takeLaunchWords(start.arguments, launch);
  if (start.initializeCore(core_arguments) != 0) {
    start.logFault("nimbrel_init failed");
    // The log gets the fault in each case; the text is held back only when the source is the app.
    if (launch.source != LaunchSource::app) start.writeError(initialization_failed);
    start.exit(1);
    endedProcess();
  }

  if (name == coding_agent_name) {
    start.runCodingAgent();
    endedProcess();
  }
  start.tryCoreAction();
  // Placed after the coding agent's branch, so that role keeps these variables.
  removeOutsideAgentVariables(start);
  stopBesideRunningInstance(start, launch);
  return start.startApplication(core_arguments, launch);
}

}  // namespace vorlix

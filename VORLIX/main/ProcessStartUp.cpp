/*
 * Binds the start-up steps to the real process: libc calls, the core's C functions, the instance
 * lock and the entries of the roles. The callbacks capture nothing, so the record can be returned
 * by value; what must outlive a call sits in static storage that is never freed. Nothing runs here
 * except the reading of arguments, environment and working directory.
 */
#include "main/ProcessStartUp.h"

#include <nimbrel/nimbrel.h>
#include <unistd.h>

#include <cstdlib>
#include <deque>
#include <thread>

#include "agent/safety/AgentLockFailsafeWatchdog.h"
#include "base/FileDescriptor.h"
#include "base/Logger.h"
#include "cli/VorlixCLI.h"
#include "codingagent/VorlixCodeCLI.h"
#include "main/Application.h"

namespace vorlix {
namespace {

constexpr Logger start_up_log{"nimbrel"};

std::string currentDirectory() {
  // With an error code the call does not throw; a failure gives an empty path and so an empty
  // string.
  std::error_code error;
  return std::filesystem::current_path(error).string();
}

// The core and the application may keep the vector they are handed for the
// whole process: every one made stays, reachable, until the process ends.
char** lastingArgumentVector(const std::vector<std::string>& arguments) {
  struct Vector {
    std::vector<std::string> words;
    std::vector<char*> pointers;
  };
  // A deque does not move its elements when it grows at the end, so pointers handed out earlier
  // stay valid.
  static auto* const made = new std::deque<Vector>;
  Vector& vector = made->emplace_back(Vector{arguments, {}});
  // Taken only once the words are in their final place: a short string keeps its text inside
  // itself, so moving it would leave the pointer behind.
  for (std::string& word : vector.words) vector.pointers.push_back(word.data());
  // The closing null that argv has by convention; the counts passed along leave it out.
  vector.pointers.push_back(nullptr);
  return vector.pointers.data();
}

}  // namespace

StartUp processStartUp(int argc, char** argv) {
  // Read before any step edits the environment.
  StartUp start{std::vector<std::string>(argv, argv + argc), Environment::process(), currentDirectory()};
  // The 0 tells setenv to keep a value that is already there.
  start.setVariableUnlessSet = [](const char* name, const char* value) { ::setenv(name, value, 0); };
  start.unsetVariable = [](const char* name) { ::unsetenv(name); };
  start.writeError = [](std::string_view text) { writeAll(STDERR_FILENO, text); };
  start.logFault = [](std::string_view message) { start_up_log.fault("{}", message); };
  start.initializeCore = [](const std::vector<std::string>& arguments) {
    return nimbrel_init(arguments.size(), lastingArgumentVector(arguments));
  };
  start.tryCoreAction = [] { nimbrel_cli_try_action(); };
  start.claimInstance = [](const std::filesystem::path& lock) -> std::optional<InstanceTaken> {
    // The claimed lock must outlive this call, so on success it moves into a static slot; on
    // failure the error names the holder, if known.
    std::expected<InstanceLock, InstanceTaken> claimed = InstanceLock::claim(lock);
    if (!claimed) return claimed.error();
    // Held until the process ends.
    static auto* const held = new std::optional<InstanceLock>;
    *held = std::move(*claimed);
    return std::nullopt;
  };
  start.pause = [](std::chrono::milliseconds pause) { std::this_thread::sleep_for(pause); };
  start.handOver = handOver;
  start.runWatchdog = [] { AgentLockFailsafeWatchdog::runChild(); };
  start.runPaneTool = VorlixCLI::run;
  start.runCodingAgent = [] { VorlixCodeCLI::run(); };
  // Runs exit handlers and static destructors; the lock and the argument vectors hang on plain
  // pointers and are not destroyed by them.
  start.exit = [](int status) { std::exit(status); };
  start.startApplication = [](const std::vector<std::string>& arguments, const LaunchRecord& launch) {
    // Builds a second vector, so changes the core made to its own do not reach the application.
    return runApplication(int(arguments.size()), lastingArgumentVector(arguments), launch);
  };
  return start;
}

}  // namespace vorlix

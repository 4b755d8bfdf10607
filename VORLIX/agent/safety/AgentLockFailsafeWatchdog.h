#pragma once

// The child process that guards the agent's input lock: its parent writes
// "disarmed" and closes the pipe when the lock ends normally; any other end
// of its input (the parent died) locks the screen.

#include <sys/types.h>

#include <optional>
#include <string>

namespace vorlix::AgentLockFailsafeWatchdog {

inline constexpr const char* childArgument = "--lock-failsafe-watchdog";

// One running child and the parent's end of the pipe that is its standard
// input.
struct Handle {
  pid_t pid = 0;
  int writeFD = -1;
};

// Starts `executable` with childArgument in a session of its own, its
// standard input the pipe, its output and errors on /dev/null and no other
// descriptor; none when the pipe or the start failed.
std::optional<Handle> spawn(const std::string& executable);

// Tells a living child "disarmed", closes the pipe and reaps the child off
// the main thread.
void disarm(Handle handle);

// What the parent wrote, read to the end of `fd` in 64-byte reads: the last
// 256 bytes, invalid UTF-8 repaired, white space trimmed. A read error other
// than an interruption ends the reading.
std::string readParentWord(int fd);

// Locks the login session: logind's lock through "loginctl lock-session",
// else "xdg-screensaver lock", each looked up on PATH; whether one of them
// succeeded.
bool lockScreenNow();

// Reads standard input and exits 0 when the parent disarmed it or the screen
// was locked; when no lock command succeeded it says so and exits 1.
[[noreturn]] void runChild();

}  // namespace vorlix::AgentLockFailsafeWatchdog

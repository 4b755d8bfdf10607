#pragma once

// The child process that guards the agent's input lock: its parent writes
// "disarmed" and closes the pipe when the lock ends normally; any other end
// of its input (the parent died) locks the screen.

#include <string>

namespace vorlix::AgentLockFailsafeWatchdog {

// What the parent wrote, read to the end of `fd` in 64-byte reads: the last
// 256 bytes, invalid UTF-8 repaired, white space trimmed. A read error other
// than an interruption ends the reading.
std::string readParentWord(int fd);

// Reads standard input and exits 0 when the parent disarmed it. This build
// cannot lock the screen: otherwise it says so and exits 1.
[[noreturn]] void runChild();

}  // namespace vorlix::AgentLockFailsafeWatchdog

#pragma once

// The crash handlers of an armed input lock: on a crash signal with no
// watchdog child running, the dying process starts a fresh watchdog child
// whose input is /dev/null, so it locks the screen at once; then the signal
// goes to what handled it before (the crash recorder), and ends the process
// as it would have. Everything the handler touches is
// prepared on the main thread beforehand, in static storage: a signal
// handler may not allocate.

#include <string_view>

namespace vorlix::AgentLockCrashSpawn {

// Whether the watchdog child of the current armed session runs.
void setWatchdogRunning(bool running);
// Keeps the executable's path and the child's arguments for the handler; a
// path too long to keep, or empty, leaves the handler nothing to start.
void prepareCrashSpawn(std::string_view executable);
void releaseCrashSpawnArguments();
// SIGABRT, SIGSEGV, SIGBUS, SIGILL, SIGFPE and SIGTRAP.
// Installing keeps what each signal did before; restoring puts it back.
void installCrashSignalHandlers();
void restoreCrashSignalDefaults();

}  // namespace vorlix::AgentLockCrashSpawn

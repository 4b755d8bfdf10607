#pragma once

// The handler of the signals a crash raises. It writes the crash as an
// envelope into the database's pending folder, for the next start to keep,
// then lets the signal end the process as it would have without us.

#include <csignal>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::crash {

// The signals a crash raises, in the order handlers are installed.
inline constexpr int crash_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

struct EventFacts {
  std::string_view release;
  // Members of the event's "tags" object, as JSON without the braces.
  std::string_view tags;
};

// Prepares all the handler writes that can be known before a crash (the
// envelope's path, the event id, the operating system and the module list)
// and installs the handlers, keeping the actions they replace. Once per
// process: a second call changes nothing. NameTooLong when the folder's path
// leaves no room for a file name.
[[nodiscard]] Result<void> installHandlers(std::string_view pending_folder, const EventFacts& facts) noexcept;

// Puts the replaced actions back.
void uninstallHandlers() noexcept;

}  // namespace nimbrel::crash

#pragma once

// The crash-report action: lists the crash files the crash recorder left,
// newest first with their ages, or hands sending them to the portable
// `vorlix` tool, which holds the user's sign-in.

#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/ArgIterator.h"
#include "platform/Environment.h"

namespace nimbrel::cli::crashReport {

__extension__ typedef __int128 Nanoseconds;

// Nanoseconds since 1970-01-01 UTC by the real-time clock; 0 when it cannot
// be read.
Nanoseconds realTimeNanoseconds() noexcept;
using Clock = Nanoseconds (*)() noexcept;

// Reads the options ("--send[=bool]"; words starting with "+" are passed
// over) and writes to standard output. Without sending: one line per crash
// file, "<name> (<age>)", newest first; a terminal is told when there are
// none. With sending: runs the first executable `vorlix` on PATH as
// "vorlix crash-report send" with standard input on the null device, and
// gives its exit status (1 when it did not exit normally); 1 with a message
// when there is none or it is this program. ActionHelpRequested,
// InvalidField or InvalidValue before anything is written; AccessDenied when
// the only candidates were denied; PathTooLong for a PATH entry too long for
// a path; OutOfMemory; the errors of reading the directory, of the file
// system, of starting and waiting for the tool, and of writing.
[[nodiscard]] Result<std::uint8_t> run(Allocator& allocator, platform::ArgIterator& arguments,
                                       const platform::Environment& environment,
                                       Clock now = realTimeNanoseconds) noexcept;

}  // namespace nimbrel::cli::crashReport

#pragma once

// The new-window action: the request a running instance would be sent for a
// new window, and the report that this platform has no instance to send it to.

#include <cstdint>

#include "base/Arena.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "base/Writer.h"
#include "cli/NewWindowArgument.h"
#include "platform/ArgIterator.h"

namespace nimbrel::cli::newWindow {

struct Request {
  Options options;
  // The words for the new window's first surface, zero-terminated.
  GrowableArray<std::string_view> arguments;
};

// The request the words make, its texts in `memory`: plus words are passed
// over, "-e" and every word after it kept as they are, and the words before
// it rewritten (rewriteArgument). "-h" and "--help" are words like any other.
// The errors of rewriteArgument.
[[nodiscard]] Result<Request> collect(config::Arena& memory, platform::ArgIterator& words,
                                      const Surroundings& surroundings) noexcept;

// Unless the request names a working directory, puts one first: the current
// directory, since the receiving instance runs elsewhere. The errors of
// resolving it.
[[nodiscard]] Result<void> addWorkingDirectory(config::Arena& memory, Request& request,
                                               const Surroundings& surroundings) noexcept;

// Collects the request and says on `err` that it cannot be sent: always 1,
// also after "Error parsing args: " and the error when a word is bad. The
// errors of addWorkingDirectory and of writing.
[[nodiscard]] Result<std::uint8_t> run(platform::ArgIterator& words, const Surroundings& surroundings,
                                       input::Writer& err) noexcept;

}  // namespace nimbrel::cli::newWindow

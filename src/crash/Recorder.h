#pragma once

// Recording the core's crashes. Started once per process, on a thread of its
// own; a crash then leaves an envelope in the database folder, and the next
// start keeps it as a crash file (see Transport.h). Nothing leaves the
// machine.

#include <pthread.h>

#include <span>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/Environment.h"

namespace nimbrel::crash {

struct Tag {
  std::string_view key;
  std::string_view value;
};

// The build's facts every crash is tagged with, in order.
std::span<const Tag> buildTags() noexcept;

// Sets recording up: the database folder (with XDG_CACHE_HOME set, even
// empty, the XDG cache folder's nimbrel/sentry, else the caches folder's
// com.tobrennik.nimbrel/sentry), the envelopes earlier runs left there kept
// through `transport` and removed, then the signal handlers. The errors of
// finding or making the folder (NoHomeDir, AppleAPIFailed, OutOfMemory, ...).
[[nodiscard]] Result<void> init(Allocator& allocator, const platform::Environment& environment) noexcept;

// Runs `init` on a new thread "sentry-init", which reads a copy of the
// variables it needs, taken here: the start-up may change the environment
// meanwhile. A failure leaves "error: " and its name on standard error.
[[nodiscard]] Result<pthread_t> start(Allocator& allocator, const platform::Environment& environment) noexcept;

// Puts back the signal actions `init` replaced: crashes are no longer recorded.
void close() noexcept;

}  // namespace nimbrel::crash

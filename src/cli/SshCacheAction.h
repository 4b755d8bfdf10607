#pragma once

// The ssh-cache action: lists, checks, adds and removes the hosts that have
// the terminal's terminfo entry, or forgets them all.

#include <cstdint>

#include "base/Error.h"
#include "base/Writer.h"
#include "cli/ActionOptions.h"
#include "cli/SshCacheFile.h"
#include "platform/Environment.h"

namespace nimbrel::cli::sshCache {

struct Surroundings {
  // Where the XDG state folder is.
  const platform::Environment& environment;
  Clock now = realTimeSeconds;
};

// One operation on "nimbrel/ssh_cache" in the XDG state folder, the first
// of clear, add, remove and host that the options give, else the list.
// Results go to `out`, problems to `err`. A change is made under an
// exclusive lock on the file and written to a new file that replaces it;
// when another process holds the lock the action says the cache is busy
// instead of waiting. 0, or 1 after saying what went wrong: an invalid
// host, a busy cache, a failure to read or write it, or a host that is not
// cached. XdgLookupFailed; OutOfMemory; the errors of making the folders,
// of clearing and listing, and of writing.
[[nodiscard]] Result<std::uint8_t> run(const SshCacheOptions& options, const Surroundings& surroundings,
                                       input::Writer& out, input::Writer& err) noexcept;

}  // namespace nimbrel::cli::sshCache

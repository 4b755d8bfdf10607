#pragma once

// Replaces a file whole: the bytes go to a new file beside it (mode 0600),
// reach the disk, and the new file is renamed over the old one, so that a
// reader, or the next start after a crash, sees the old file or the new one
// and never a part of either. On a failure the new file is removed and the
// old one stays as it was. The folder must exist.
//
// A write cut short (the process killed between creating and renaming) can
// leave its new file behind, named "<file>.tmp-" and 16 lowercase hex
// digits; a store sweeps those of its files when it first loads.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

#include "base/AppError.h"

namespace vorlix {

// Errors are in the domain "POSIX" with the errno value as their code.
Expected<void> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);
// The same with the new file made in `mode`, less the umask.
Expected<void> writeFileAtomicallyWithMode(const std::filesystem::path& target, std::string_view bytes, mode_t mode);
// The same keeping the permission bits of a regular file at `target`
// exactly, whatever the umask; anything else is replaced by a file made in
// 0666 less the umask, as a file a user's program creates.
Expected<void> writeFileAtomicallyKeepingMode(const std::filesystem::path& target, std::string_view bytes);

// When this process started: what was written before it is no write of its.
std::filesystem::file_time_type instanceStart();

// Removes the new files of interrupted writes of `target` last changed
// before `before`: a writer still at work changed its file since. Anything
// else beside the target stays; errors are ignored.
void sweepStaleTemporaries(const std::filesystem::path& target,
                           std::filesystem::file_time_type before = instanceStart());
// The same for the targets in `folder` whose names `isTarget` accepts.
void sweepStaleTemporariesIn(const std::filesystem::path& folder,
                             const std::function<bool(std::string_view name)>& isTarget,
                             std::filesystem::file_time_type before = instanceStart());
// What a store does as it first loads: the sweep of `target` at the first
// call for it in the process, nothing at later ones.
void sweepStaleTemporariesOnce(const std::filesystem::path& target);

}  // namespace vorlix

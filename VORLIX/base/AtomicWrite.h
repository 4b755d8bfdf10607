#pragma once

// Replaces a file whole: the bytes go to a new file beside it (mode 0600),
// reach the disk, and the new file is renamed over the old one, so that a
// reader, or the next start after a crash, sees the old file or the new one
// and never a part of either. On a failure the new file is removed and the
// old one stays as it was. The folder must exist.

#include <sys/types.h>

#include <filesystem>
#include <string_view>

#include "base/AppError.h"

namespace vorlix {

// Errors are in the domain "POSIX" with the errno value as their code.
Expected<void> writeFileAtomically(const std::filesystem::path& target, std::string_view bytes);
// The same with the new file made in `mode`, less the umask.
Expected<void> writeFileAtomicallyWithMode(const std::filesystem::path& target, std::string_view bytes, mode_t mode);

}  // namespace vorlix

#pragma once

// Moves a file to a name that must not exist yet: where plain rename(2)
// would silently replace a file already at `to`, this fails with EEXIST
// and leaves both files as they were. A file system without the kernel's
// no-replace rename gets a hard link and an unlink, which refuse an
// existing name in the same way.

#include <filesystem>
#include <system_error>

namespace vorlix {

// No error when `from` now is `to`.
std::error_code renameWithoutReplacing(const std::filesystem::path& from, const std::filesystem::path& to);
// The link-then-unlink way alone.
std::error_code linkThenUnlink(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace vorlix

#pragma once

// Reading an image's data from the media that name it: a file, a temporary
// file, a POSIX shared memory object. Program output chooses the names, so
// each reader checks what it opens before it reads; a temporary file or
// object that passed those checks is removed whether it could be read or
// not. Failures are logged (scope "kitty_gfx") and reported as the loading
// errors.

#include <string_view>

#include "base/Error.h"
#include "platform/Environment.h"
#include "terminal/kitty/ByteBuffer.h"
#include "terminal/kitty/Command.h"

namespace nimbrel::terminal::kitty::graphics {

// Reads the file of a `file` or `temporary_file` transmission into `buffer`
// (at most `limit` bytes), from its `offset`, `size` bytes or to the end.
[[nodiscard]] Result<void> readFileMedium(ByteBuffer& buffer, std::string_view path, const Transmission& transmission,
                                          std::size_t limit, const platform::Environment& environment) noexcept;

// Reads a shared memory object likewise.
[[nodiscard]] Result<void> readSharedMemoryMedium(ByteBuffer& buffer, std::string_view name,
                                                  const Transmission& transmission, std::size_t limit) noexcept;

// Whether the absolute, resolved `path` lies inside a temporary directory:
// /tmp, /dev/shm, or TMPDIR (else TMP) as given and as resolved, always on a
// path-component boundary. A variable that is empty once its trailing "/"
// are dropped means /tmp. TemporaryFileNotInTempDir when it does not.
[[nodiscard]] Result<void> checkTemporaryDirectory(std::string_view path,
                                                   const platform::Environment& environment) noexcept;

}  // namespace nimbrel::terminal::kitty::graphics

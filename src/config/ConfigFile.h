#pragma once

// Opening a configuration file: only an existing, non-empty regular file is
// read.

#include <string_view>

#include "base/Error.h"
#include "platform/File.h"

namespace nimbrel::config::file {

// FileNotFound (nothing logged); FileOpenFailed after a warning; NotAFile for
// a folder, pipe, device or socket; FileIsEmpty.
[[nodiscard]] Result<platform::File> open(std::string_view path) noexcept;

// The directory a file's relative paths are taken against: the path without
// trailing "/", cut before its last "/"; "/" for a file at the root, and empty
// for a bare name.
std::string_view directoryOf(std::string_view path) noexcept;

}  // namespace nimbrel::config::file

#pragma once

// Where the configuration is read from when no file is named: two folders,
// each with an older and a preferred file name. The loader of the default
// files and the commands that name a file for the user to edit build these
// paths here, and nowhere else.

#include <cstdint>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/AllocatedPath.h"
#include "platform/Environment.h"

namespace nimbrel::config {

// "nimbrel" in the XDG configuration folder, and "com.tobrennik.nimbrel" in
// the application-support folder.
enum class DefaultFileDir : std::uint8_t { xdg, app_support };

// "config", the older name, and "config.nimbrel", the preferred one.
enum class DefaultFileName : std::uint8_t { older, preferred };

// The path of one default file. For the XDG folder NoHomeDir, BufferTooSmall
// or OutOfMemory; for the application-support folder, which is made when
// missing, AppleAPIFailed or OutOfMemory.
[[nodiscard]] Result<platform::AllocatedPath> defaultFilePath(Allocator& allocator,
                                                              const platform::Environment& environment,
                                                              DefaultFileDir dir, DefaultFileName name) noexcept;

// Whether the file at a zero-terminated path will do.
using FileTest = bool (*)(const char* path) noexcept;

// In `dir`: the preferred file when `usable` accepts it, else the older file
// when `usable` accepts that, else the preferred file's path all the same. The
// errors of defaultFilePath.
[[nodiscard]] Result<platform::AllocatedPath> preferredFileIn(Allocator& allocator,
                                                              const platform::Environment& environment,
                                                              DefaultFileDir dir, FileTest usable) noexcept;

}  // namespace nimbrel::config

#pragma once

// The configuration file to open in an editor.

#include <nimbrel/nimbrel.h>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/Environment.h"

namespace nimbrel::embed {

// Of the preferred and the older file name in the application-support
// folder, then in the XDG configuration folder: the first file that is not
// empty, else the first that exists, else the first of the four, created
// empty (0666 less the file-creation mask) with its missing folders. Only
// looked at, never opened: a FIFO there cannot stall the call. The path as
// the caller's terminated string, from the global allocator. The errors of
// finding the folders, of looking at a candidate (other than its absence),
// of making the folders and the file; OutOfMemory.
[[nodiscard]] Result<nimbrel_string_s> openConfigPath(Allocator& scratch,
                                                      const platform::Environment& environment) noexcept;

}  // namespace nimbrel::embed

#pragma once

// The +new-window action forwards its arguments to a running instance, which
// reads them as flags for the new window. Each passes through here first.

#include <optional>
#include <string_view>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/Directory.h"
#include "platform/Environment.h"

namespace nimbrel::cli::newWindow {

struct Options {
  // The value of the last "--class=" argument, zero-terminated, from the
  // allocator given to rewriteArgument.
  std::optional<std::string_view> class_;
  // A "--working-directory=" argument has been forwarded.
  bool working_directory_forwarded = false;
};

// What the rewrite reads besides the argument; tests give their own.
struct Surroundings {
  const platform::Environment& environment;      // for the home directory
  const platform::Directory& working_directory;  // relative paths start here
};

// The text to forward in place of `argument`, a new zero-terminated copy from
// `allocator`; nothing when the argument is taken out.
//   "--class=NAME" is taken out and NAME, trimmed, kept in `options`.
//   "--working-directory=" with "home" or "inherit" is forwarded as it is;
//   with a path, "~/" meaning the home directory, it is forwarded with the
//   absolute path of the existing directory, symbolic links resolved.
//   Anything else is forwarded as it is.
// OutOfMemory; HomeDetectionFailed; BufferTooSmall for a home path over 1024
// bytes; NameTooLong for a path of 1024 bytes or more; FileNotFound and the
// other errors of resolving the path.
[[nodiscard]] Result<std::optional<std::string_view>> rewriteArgument(Options& options, Allocator& allocator,
                                                                      std::string_view argument,
                                                                      const Surroundings& surroundings) noexcept;

}  // namespace nimbrel::cli::newWindow

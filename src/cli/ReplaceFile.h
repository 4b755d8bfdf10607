#pragma once

// Replacing a file whole: a reader finds the old file or the complete new
// one, never a part, and a failure leaves the old one as it was.

#include <sys/types.h>

#include <string_view>
#include <utility>

#include "base/Error.h"
#include "base/Writer.h"

namespace nimbrel::cli {

// What the new file holds, written to the writer it is given.
class FileContents {
 public:
  [[nodiscard]] virtual Result<void> writeTo(input::Writer& out) noexcept = 0;

 protected:
  ~FileContents() = default;
};

// Writes the contents in full to a new file of its own in the folder of
// `path`, with the permission bits `mode` before the umask, flushes it to
// disk and renames it over `path`, then flushes the folder. BadPathName for a
// path that names no file in a folder (no "/", or nothing after the last
// one) or holds a zero byte; NameTooLong; the errors of the contents and of
// the file system.
[[nodiscard]] Result<void> replaceFile(std::string_view path, mode_t mode, FileContents& contents) noexcept;

// The same with the contents written by `write`, a function of an
// input::Writer& returning Result<void>.
template <class Write>
[[nodiscard]] Result<void> replaceFile(std::string_view path, mode_t mode, Write&& write) noexcept {
  struct Written final : FileContents {
    explicit Written(Write& write) noexcept : write(write) {}
    Result<void> writeTo(input::Writer& out) noexcept override { return write(out); }
    Write& write;
  } contents(write);
  return replaceFile(path, mode, static_cast<FileContents&>(contents));
}

}  // namespace nimbrel::cli

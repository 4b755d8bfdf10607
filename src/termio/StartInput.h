#pragma once

// The configured input a new terminal's child receives once it runs: text,
// whose escapes are decoded as it is sent, and files. The files are opened
// before anything starts, so that a missing one starts nothing.

#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "base/GrowableArray.h"
#include "config/Input.h"
#include "termio/ExecThreadData.h"

namespace nimbrel::termio {

class StartInput {
 public:
  // Larger files are refused.
  static constexpr std::size_t max_file_size = 10 << 20;

  // Opens every file entry, logging under "io_exec". A file must be a
  // regular one: a FIFO would block the io thread. InputNotFound;
  // OutOfMemory. The entries must outlive the record.
  [[nodiscard]] static Result<StartInput> open(Allocator& allocator, std::span<const config::Input> entries) noexcept;

  StartInput(StartInput&& other) noexcept;
  StartInput& operator=(StartInput&&) = delete;
  StartInput(const StartInput&) = delete;
  ~StartInput();

  // Queues every entry for the child, in order, without line-feed
  // translation. InputFailed, logged.
  [[nodiscard]] Result<void> write(ExecThreadData& data) noexcept;

 private:
  StartInput(Allocator& allocator, std::span<const config::Input> entries) noexcept
      : allocator_(&allocator), entries_(entries) {}

  [[nodiscard]] Result<void> writeText(ExecThreadData& data, std::string_view text) noexcept;
  [[nodiscard]] Result<void> queueDecoded(ExecThreadData& data, std::string_view text) noexcept;
  [[nodiscard]] Result<void> writeFile(ExecThreadData& data, int fd) noexcept;

  Allocator* allocator_;
  std::span<const config::Input> entries_;
  // One descriptor per file entry, in order.
  GrowableArray<int> files_;
};

}  // namespace nimbrel::termio

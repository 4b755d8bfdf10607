#pragma once

// A surface's pseudo-terminal: the master the terminal reads and writes, and
// the slave its child gets as controlling terminal. Both ends are
// close-on-exec, so that a child another surface starts at the same moment
// inherits neither: a slave kept open elsewhere would hide this child's
// hang-up from the reader.

#include <sys/ioctl.h>

#include <array>
#include <string_view>

#include "base/Error.h"

namespace nimbrel::termio {

class Pty {
 public:
  static constexpr std::size_t name_capacity = 128;

  // A pair whose window has `size` before anything can read it, the master
  // non-blocking, input read as UTF-8. OpenptyFailed.
  [[nodiscard]] static Result<Pty> open(const winsize& size) noexcept;

  Pty(Pty&& other) noexcept;
  Pty& operator=(Pty&&) = delete;
  Pty(const Pty&) = delete;
  ~Pty();

  int master() const noexcept { return master_; }
  // -1 once closed.
  int slave() const noexcept { return slave_; }
  // Once the child holds it: the master then sees its hang-up.
  void closeSlave() noexcept;
  // The slave's device path, zero-terminated.
  std::string_view slaveName() const noexcept { return {name_.data(), name_length_}; }

 private:
  Pty() noexcept = default;

  int master_ = -1;
  int slave_ = -1;
  std::array<char, name_capacity> name_{};
  std::size_t name_length_ = 0;
};

}  // namespace nimbrel::termio

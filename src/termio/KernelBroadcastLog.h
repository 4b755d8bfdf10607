#pragma once

// Where the kernel broadcast filter's removed lines go:
// "$XDG_STATE_HOME/vorlix/kernel-broadcasts.log", opened on the first line,
// one line per broadcast: "[" milliseconds since the Unix epoch "] " and the
// line, cut to 1024 bytes.

#include <string_view>

#include "platform/Environment.h"

namespace nimbrel::termio {

class KernelBroadcastLog {
 public:
  static constexpr std::size_t max_line = 1024;

  explicit KernelBroadcastLog(const platform::Environment& environment = platform::processEnvironment()) noexcept
      : environment_(environment) {}
  KernelBroadcastLog(const KernelBroadcastLog&) = delete;
  KernelBroadcastLog& operator=(const KernelBroadcastLog&) = delete;
  ~KernelBroadcastLog();

  // A log that cannot be opened is given up after one warning; a failed
  // write closes it, to be opened again for the next line.
  void append(std::string_view line) noexcept;

 private:
  bool open() noexcept;

  const platform::Environment& environment_;
  int fd_ = -1;
  bool given_up_ = false;
};

}  // namespace nimbrel::termio

#pragma once

// What the io thread keeps for its child while it runs, on its own stack:
// the master of the pseudo-terminal with its ordered writes, the reader of
// the child's output, and the watches on the child's exit and on its
// terminal modes.

#include <cstdint>
#include <span>

#include "base/Allocator.h"
#include "base/Error.h"
#include "platform/loop/Completion.h"
#include "platform/loop/EventLoop.h"
#include "platform/loop/MonotonicTime.h"
#include "termio/IoReader.h"
#include "termio/PtyWriter.h"

namespace nimbrel::termio {

class Termio;

// The local modes of the child's terminal that tell a password prompt.
struct TermiosMode {
  bool canonical = true;
  bool echo = true;

  friend bool operator==(TermiosMode, TermiosMode) = default;
};

struct ExecThreadData {
  // Both outlive the record.
  ExecThreadData(platform::EventLoop& loop, Termio& termio) noexcept;
  ExecThreadData(const ExecThreadData&) = delete;
  ExecThreadData& operator=(const ExecThreadData&) = delete;

  // The io thread's.
  platform::EventLoop& loop;
  Termio& termio;
  // Writes to the pseudo-terminal's master, whose descriptor (-1 while
  // there is none) it holds.
  PtyWriter writer;
  IoReader reader;
  // When the child started, by the monotonic clock.
  platform::MonotonicTime start = {};
  platform::Completion exit_watch;
  // Waits after the exit for the reader to process the child's last output.
  platform::Completion exit_drain;
  platform::MonotonicTime exit_drain_deadline = {};
  // What the surface is told then: the child's exit code, and how long it
  // ran until its exit was seen.
  std::uint32_t exit_code = 0;
  std::uint64_t exit_runtime_ms = 0;
  // Polls the terminal modes while the surface has the focus: every 200 ms
  // while output comes, every second once a second has passed without any.
  platform::Completion termios_timer;
  // Pulls a resting poll in when output comes.
  platform::Completion termios_reset;
  TermiosMode termios_mode = {};
  int termios_quiet_polls = 0;
  bool termios_resting = false;
  // The child has exited: nothing is written any more.
  bool exited = false;
  // The surface has the keyboard focus.
  bool focused = true;
};

// Queues bytes for the child, in order; with `linefeed` each carriage
// return is followed by a line feed. Nothing once the child has exited.
// OutOfMemory, with the bytes queued before still queued.
[[nodiscard]] Result<void> queueWrite(ExecThreadData& data, std::span<const std::uint8_t> bytes,
                                      bool linefeed) noexcept;

// How the io thread starts and stops its child: the enter step opens the
// pseudo-terminal, makes the master non-blocking, starts the child and the
// reader; the exit step stops them.
class ExecBackend {
 public:
  virtual ~ExecBackend() = default;
  [[nodiscard]] virtual Result<void> threadEnter(Termio& termio, ExecThreadData& data) noexcept = 0;
  virtual void threadExit(Termio& termio, ExecThreadData& data) noexcept = 0;
};

}  // namespace nimbrel::termio

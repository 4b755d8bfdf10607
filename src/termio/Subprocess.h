#pragma once

// The io thread's real enter and exit steps: the surface's child started as
// a session leader on a pseudo-terminal of its own, watched for its exit and
// its password prompts, sent the configured input, and stopped with the io
// thread. The pseudo-terminal lives as long as this record, so that the
// terminal can still be resized after the child exited.

#include <sys/resource.h>
#include <sys/types.h>

#include <atomic>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "config/Input.h"
#include "termio/Exec.h"
#include "termio/ExecChild.h"
#include "termio/ExecThreadData.h"
#include "termio/Pty.h"

namespace nimbrel::termio::Exec {

class Subprocess final : public ExecBackend {
 public:
  struct Options {
    ChildSpec spec;
    // Sent once the child runs; read by the enter step only.
    std::span<const config::Input> input = {};
    // Given back to the child when the application raised its own.
    std::optional<rlimit> file_limit = {};
    // How long the exit step waits for a child to leave our process group
    // and to end after its hang-up.
    KillBounds kill_bounds = {};
  };

  explicit Subprocess(Options options) noexcept
      : spec_(std::move(options.spec)),
        input_(options.input),
        file_limit_(options.file_limit),
        kill_bounds_(options.kill_bounds) {}

  // Opens the pseudo-terminal at the grid's size, starts the child and the
  // reader, sends the input, and arms the exit watch and the termios poll.
  // InputNotFound, OpenptyFailed, OutOfMemory, SystemResources, Unexpected,
  // Unsupported, InputFailed; after a failure no child runs.
  [[nodiscard]] Result<void> threadEnter(Termio& termio, ExecThreadData& data) noexcept override;
  // Stops the child's process group and the reader.
  void threadExit(Termio& termio, ExecThreadData& data) noexcept override;

  // The slave's device path, once the enter step opened it; any thread.
  std::optional<std::string_view> ttyName() const noexcept;
  // The pseudo-terminal's foreground process group; none before the enter
  // step opened it, or when the kernel names none. Any thread.
  std::optional<pid_t> foregroundProcessGroup() const noexcept;
  // Everything the child side wrote has been processed: the reader has ended.
  // Asked while the io thread runs, by the thread that will stop it.
  bool outputEnded() const noexcept;

 private:
  // The working directory, when the child can go there.
  std::optional<std::string_view> workingDirectory() const noexcept;
  [[nodiscard]] Result<pid_t> startChild() noexcept;
  // Keeps the child's start instant and starts the reader on the master.
  [[nodiscard]] Result<void> startReader(Termio& termio, ExecThreadData& data,
                                         platform::MonotonicTime start) noexcept;

  ChildSpec spec_;
  std::span<const config::Input> input_;
  std::optional<rlimit> file_limit_;
  KillBounds kill_bounds_;
  std::optional<Pty> pty_;
  // Set once pty_ is made, which the io thread does while others may ask
  // for its name.
  std::atomic<bool> pty_open_{false};
  Child child_;
  std::atomic<const IoReader*> reader_{nullptr};
};

}  // namespace nimbrel::termio::Exec

#pragma once

// Long output of a command-line action, shown through the user's pager when
// standard output is a terminal, else written to standard output.

#include <sys/types.h>
#include <unistd.h>

#include <csignal>
#include <utility>

#include "base/Allocator.h"
#include "platform/BufferedFileWriter.h"
#include "platform/Environment.h"

namespace nimbrel::cli {

class Pager {
 public:
  // Never fails. The pager is NIMBREL_PAGER when set, else PAGER when set,
  // else less; its whole value is the program's name, never split. Output
  // not at a terminal, an empty value or a pager that cannot start leaves
  // the output on standard output. While a pager runs, SIGINT and SIGQUIT are
  // ignored here, so that Ctrl-C in the pager does not end the action.
  [[nodiscard]] static Pager open(Allocator& allocator, const platform::Environment& environment) noexcept;
  // open, unless the user asked for no pager: then standard output.
  [[nodiscard]] static Pager openUnless(bool no_pager, Allocator& allocator,
                                        const platform::Environment& environment) noexcept;
  ~Pager() { close(); }
  Pager(const Pager&) = delete;
  Pager& operator=(const Pager&) = delete;

  // Writes fail with WriteFailed once a pager has quit. Output left on
  // standard output is flushed by the caller.
  platform::BufferedFileWriter& writer() noexcept { return writer_; }
  bool active() const noexcept { return child_ > 0; }

  // Flushes the pager's writer, ends its input and waits until it ends,
  // whatever fails; then puts SIGINT and SIGQUIT back. Nothing without a
  // pager.
  void close() noexcept;

 private:
  Pager() noexcept : writer_(STDOUT_FILENO) {}
  Pager(pid_t child, int input) noexcept;

  pid_t child_ = 0;
  int input_ = -1;
  platform::BufferedFileWriter writer_;
  struct sigaction interrupt_{};
  struct sigaction quit_{};
};

// Runs `write` (a function of an input::Writer& returning a Result) on the
// pager's writer, the pager opened unless `no_pager`; then flushes the writer
// and closes the pager, whatever failed. The result of `write`, else the
// flush's error.
template <class Write>
[[nodiscard]] auto paged(bool no_pager, const platform::Environment& environment, Write&& write) noexcept
    -> decltype(write(std::declval<input::Writer&>())) {
  Pager pager = Pager::openUnless(no_pager, heapAllocator(), environment);
  auto written = write(pager.writer());
  const Result<void> flushed = pager.writer().flush();
  pager.close();
  if (written && !flushed) return fail(flushed.error());
  return written;
}

}  // namespace nimbrel::cli

/*
 * Runs a pager as a child process and feeds it through a pipe. open picks the program, startPager
 * spawns it with the pipe's read end, and only then does the constructor ignore SIGINT and
 * SIGQUIT, keeping their earlier actions for close. If there is no terminal, no program name or no
 * child, the result is an inactive Pager whose writer goes to standard output.
 */
#include "cli/Pager.h"

#include <fcntl.h>

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/SpawnChild.h"

namespace nimbrel::cli {

namespace {

std::string_view chosenPager(const platform::Environment& environment) noexcept {
  // A variable that is set but empty is still returned, so an empty NIMBREL_PAGER hides PAGER and
  // makes open start nothing.
  if (const auto value = environment.variable("NIMBREL_PAGER")) return *value;
  if (const auto value = environment.variable("PAGER")) return *value;
  return "less";
}

// Starts `program` reading the returned descriptor, or nothing. The pipe is
// close-on-exec: a pager holding its own input's write end would never see
// the end of it.
std::optional<std::pair<pid_t, int>> startPager(Allocator& allocator, std::string_view program) noexcept {
  const Result<std::span<char>> name = allocator.allocArray<char>(program.size() + 1);
  if (!name) return std::nullopt;
  *std::ranges::copy(program, name->begin()).out = '\0';
  int pipe_ends[2];
  std::optional<std::pair<pid_t, int>> started;
  if (::pipe2(pipe_ends, O_CLOEXEC) == 0) {
    char* const arguments[] = {name->data(), nullptr};
    // On success the caller owns the write end. The read end is closed here either way: while this
    // process held it, writing to a full pipe would block instead of failing after the pager
    // quits.
    if (const Result<pid_t> child = platform::spawnChild(arguments, pipe_ends[0])) {
      started.emplace(*child, pipe_ends[1]);
    } else {
      ::close(pipe_ends[1]);
    }
    ::close(pipe_ends[0]);
  }
  allocator.freeArray(*name);
  return started;
}

}  // namespace

Pager::Pager(pid_t child, int input) noexcept : child_(child), input_(input), writer_(input) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  ::sigaction(SIGINT, &ignore, &interrupt_);
  ::sigaction(SIGQUIT, &ignore, &quit_);
}

Pager Pager::open(Allocator& allocator, const platform::Environment& environment) noexcept {
  if (::isatty(STDOUT_FILENO) != 1) return Pager();
  const std::string_view program = chosenPager(environment);
  if (program.empty()) return Pager();
  const auto started = startPager(allocator, program);
  if (!started) return Pager();
  return Pager(started->first, started->second);
}

Pager Pager::openUnless(bool no_pager, Allocator& allocator, const platform::Environment& environment) noexcept {
  if (no_pager) return Pager();
  return open(allocator, environment);
}

void Pager::close() noexcept {
  // The input must be closed before the wait, or a pager reading to the end of its input would
  // never finish. Resetting child_ makes the destructor's later call do nothing.
  if (!active()) return;
  (void)writer_.flush();
  ::close(input_);
  (void)platform::waitChild(child_);
  ::sigaction(SIGINT, &interrupt_, nullptr);
  ::sigaction(SIGQUIT, &quit_, nullptr);
  child_ = 0;
  input_ = -1;
}

}  // namespace nimbrel::cli

#include "termio/Subprocess.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/Errno.h"
#include "platform/log/Log.h"
#include "termio/ChildPath.h"
#include "termio/ChildStart.h"
#include "termio/ExecWatch.h"
#include "termio/StartInput.h"
#include "termio/Termio.h"

namespace nimbrel::termio::Exec {

namespace {

constexpr Scope subprocess_scope = "io_exec";

std::uint16_t pixels(std::uint32_t value) noexcept { return std::uint16_t(std::min<std::uint32_t>(value, 65535)); }

winsize windowOf(const Termio& termio) noexcept {
  return {.ws_row = termio.grid.rows,
          .ws_col = termio.grid.columns,
          .ws_xpixel = pixels(termio.available_width),
          .ws_ypixel = pixels(termio.available_height)};
}

Result<void> accessible(std::string_view directory) noexcept {
  if (directory.size() >= ChildPath::capacity) return fail(Error::NameTooLong);
  if (::access(directory.data(), F_OK) != 0) return fail(platform::errorFromErrno(errno));
  return {};
}

}  // namespace

Result<void> Subprocess::threadEnter(Termio& termio, ExecThreadData& data) noexcept {
  StartInput input = TRY(StartInput::open(termio.allocator, input_));
  pty_.emplace(TRY(Pty::open(windowOf(termio))));
  pty_open_.store(true, std::memory_order_release);
  if (const Result<void> put = spec_.env.put("NIMBREL_PANE_TTY", pty_->slaveName()); !put) {
    log(Level::warning, subprocess_scope, "failed to set NIMBREL_PANE_TTY err={}", put.error());
  }
  // Taken before the child runs: a command that ends at once may be gone
  // before the spawn returns, and its runtime must not read as shorter than
  // it was.
  const std::optional<platform::MonotonicTime> start = platform::monotonicClock();
  if (!start) return fail(Error::Unsupported);
  const pid_t pid = TRY(startChild());
  pty_->closeSlave();
  child_ = Child{.pid = pid, .started = true, .exited = false};

  if (const Result<void> reading = startReader(termio, data, *start); !reading) {
    killCommand(child_, kill_bounds_);
    return reading;
  }
  if (const Result<void> written = input.write(data); !written) {
    killCommand(child_, kill_bounds_);
    reader_ = nullptr;
    data.reader.stop();
    return written;
  }
  // Armed last, so that a failed start leaves no watch behind; an exit
  // before then is still seen.
  watchExit(data, pid);
  armTermiosPoll(data);
  return {};
}

std::optional<std::string_view> Subprocess::workingDirectory() const noexcept {
  if (!spec_.working_directory) return std::nullopt;
  if (const Result<void> usable = accessible(*spec_.working_directory); !usable) {
    log(Level::warning, subprocess_scope, "cannot access cwd, ignoring: {}", usable.error());
    return std::nullopt;
  }
  return spec_.working_directory;
}

Result<pid_t> Subprocess::startChild() noexcept {
  config::Arena arena;
  const ChildLaunch launch =
      TRY(ChildLaunch::prepare(arena, spec_.args.items(), spec_.env, workingDirectory(), file_limit_));
  const pid_t pid = TRY(termio::startChild(launch, pty_->slave()));
  log(Level::info, subprocess_scope, "started subcommand path={} pid={}", spec_.args[0], pid);
  return pid;
}

Result<void> Subprocess::startReader(Termio& termio, ExecThreadData& data, platform::MonotonicTime start) noexcept {
  data.start = start;
  TRY(data.reader.start(pty_->master(), termio));
  reader_ = &data.reader;
  data.writer.fd = pty_->master();
  data.exited = false;
  data.focused = true;
  data.termios_mode = {};
  return {};
}

void Subprocess::threadExit(Termio&, ExecThreadData& data) noexcept {
  // Reaped already: the id may belong to another process by now.
  if (data.exited) child_.exited = true;
  killCommand(child_, kill_bounds_);
  reader_ = nullptr;
  data.reader.stop();
}

std::optional<std::string_view> Subprocess::ttyName() const noexcept {
  if (!pty_open_.load(std::memory_order_acquire)) return std::nullopt;
  return pty_->slaveName();
}

std::optional<pid_t> Subprocess::foregroundProcessGroup() const noexcept {
  if (!pty_open_.load(std::memory_order_acquire)) return std::nullopt;
  const pid_t group = tcgetpgrp(pty_->master());
  return group >= 0 ? std::optional(group) : std::nullopt;
}

bool Subprocess::outputEnded() const noexcept {
  const IoReader* reader = reader_.load();
  return reader != nullptr && reader->ended();
}

}  // namespace nimbrel::termio::Exec

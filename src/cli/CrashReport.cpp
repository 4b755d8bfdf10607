/*
 * Lists crash files or passes the sending of them to an external tool, as one option decides.
 * `run` settles the options before anything is written, then gives one buffered writer to either
 * `list` or `send` and flushes it at the end whatever the outcome. Listing keeps its names in an
 * arena that lasts for the run. Sending searches PATH, turns down its own executable, and starts
 * the tool only after flushing the buffer.
 */
#include "cli/CrashReport.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <span>
#include <string_view>

#include "base/Arena.h"
#include "base/BooleanWords.h"
#include "base/GrowableArray.h"
#include "config/Duration.h"
#include "platform/BufferedFileWriter.h"
#include "platform/Errno.h"
#include "platform/RegularFiles.h"
#include "platform/SpawnChild.h"
#include "platform/XdgDir.h"

namespace nimbrel::cli::crashReport {

namespace {

constexpr Nanoseconds nanoseconds_per_second = 1'000'000'000;
constexpr std::size_t max_path = 1024;
constexpr std::string_view tool_name = "vorlix";

constexpr std::string_view no_reports = "No crash reports! 👻\n";
constexpr std::string_view this_app = "`vorlix` on PATH is this app, not the portable CLI; can't send from here.\n";
constexpr std::string_view no_tool =
    "Sending needs the portable `vorlix` CLI on PATH (it holds the sign-in); it isn't installed.\n";

struct Report {
  Nanoseconds modified;
  // Points into the arena given to `readReports` and is valid only as long as that.
  std::string_view name;
};

// Closes a descriptor when the scope ends.
class Descriptor {
 public:
  explicit Descriptor(int descriptor) noexcept : descriptor_(descriptor) {}
  ~Descriptor() {
    if (descriptor_ >= 0) ::close(descriptor_);
  }
  // A copy would close the same descriptor number twice.
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const noexcept { return descriptor_; }

 private:
  int descriptor_;
};

// Whether to send; the first word that settles the action ends reading.
Result<bool> parseOptions(platform::ArgIterator& arguments) noexcept {
  bool send = false;
  // Words are settled in order: an unknown option before --help gives InvalidField, while one
  // after it is never read.
  while (const std::optional<std::string_view> word = arguments.next()) {
    if (word->starts_with('+')) continue;
    if (*word == "-h" || *word == "--help") return fail(Error::ActionHelpRequested);
    if (!word->starts_with("--")) return fail(Error::InvalidField);
    const std::string_view rest = word->substr(2);
    const std::size_t equals = rest.find('=');
    // Without an equals sign the position is npos and the whole word is compared.
    if (rest.substr(0, equals) != "send") return fail(Error::InvalidField);
    if (equals == std::string_view::npos) {
      send = true;
    } else {
      const std::string_view value = rest.substr(equals + 1);
      // "--send=" counts as false, although a bare "--send" is true. The last occurrence wins, so
      // "--send --send=" lists.
      send = value.empty() ? false : TRY(parseBooleanWord(value));
    }
  }
  return send;
}

Nanoseconds modificationTime(const struct stat& status) noexcept {
  // Widened to 128 bits before multiplying; in 64 bits the product would overflow for dates after
  // 2262.
  return Nanoseconds(status.st_mtim.tv_sec) * nanoseconds_per_second + status.st_mtim.tv_nsec;
}

// The regular files of the crash directory; none when it cannot be opened.
Result<GrowableArray<Report>> readReports(Allocator& arena, const platform::Environment& environment) noexcept {
  GrowableArray<Report> reports;
  const platform::AllocatedPath path =
      TRY(platform::xdgDir(arena, environment, platform::xdg::Kind::state, {.subdir = "nimbrel/crash"}));
  // A path too long to open is treated like a missing directory: no reports, no error.
  if (path.view().size() >= max_path) return reports;
  Result<platform::RegularFiles> opened = platform::RegularFiles::open(path.c_str());
  if (!opened) return reports;
  while (const std::optional<platform::RegularFiles::File> file = TRY(opened->next())) {
    // The list outlives `opened`, so each name gets its own copy in the arena. The copy has no
    // terminator and is used only through its length.
    const std::span<char> copy = TRY(arena.allocArray<char>(file->name.size()));
    std::memcpy(copy.data(), file->name.data(), file->name.size());
    TRY(reports.append(arena, {modificationTime(file->status), {copy.data(), copy.size()}}));
  }
  return reports;
}

Result<void> writeAge(input::Writer& out, Nanoseconds age) noexcept {
  // Also catches negative ages, from a file dated in the future or a clock that gave 0.
  if (age < nanoseconds_per_second) return out.write("now");
  // Drops the fraction, so 61.9 seconds are written as 61.
  const Nanoseconds whole = age / nanoseconds_per_second * nanoseconds_per_second;
  constexpr auto most = std::numeric_limits<std::uint64_t>::max();
  // Capped before narrowing to 64 bits, which hold about 584 years; a larger age would otherwise
  // wrap to a small one.
  TRY(config::Duration{std::uint64_t(std::min<Nanoseconds>(whole, most))}.format(out));
  return out.write(" ago");
}

Result<std::uint8_t> list(Allocator& arena, platform::BufferedFileWriter& out,
                          const platform::Environment& environment, Clock now) noexcept {
  GrowableArray<Report> reports = TRY(readReports(arena, environment));
  if (reports.empty()) {
    // Only a terminal gets the message, so a script reading the output sees nothing when there are
    // no reports.
    if (::isatty(STDOUT_FILENO) == 1) TRY(out.write(no_reports));
    return 0;
  }
  // Stable, so files with equal times keep the order in which the directory gave them.
  std::stable_sort(reports.begin(), reports.end(),
                   [](const Report& a, const Report& b) { return a.modified > b.modified; });
  for (const Report& report : reports) {
    TRY(out.write(report.name));
    TRY(out.write(" ("));
    TRY(writeAge(out, now() - report.modified));
    TRY(out.write(")\n"));
  }
  return 0;
}

// Whether the open file is this very program, reached by whatever path.
bool isThisProgram(const struct stat& candidate) noexcept {
  // stat follows the link to the running executable. Device and inode together identify a file, so
  // a symbolic or hard link under another path is still recognised.
  struct stat self{};
  if (::stat("/proc/self/exe", &self) != 0) return false;
  return self.st_dev == candidate.st_dev && self.st_ino == candidate.st_ino;
}

struct Tool {
  // One byte more than the longest path, for the terminator.
  std::array<char, max_path + 1> path;
  bool is_this_program;
};

// The first regular file named `vorlix` with an execute bit along PATH.
// Opening it without blocking keeps a named pipe of that name from hanging
// the search.
Result<std::optional<Tool>> findTool(std::string_view search_path) noexcept {
  // A denied candidate does not end the search, since a later directory may have a usable one. It
  // becomes the error only when nothing is found.
  bool denied = false;
  while (!search_path.empty()) {
    const std::size_t colon = search_path.find(':');
    const std::string_view component = search_path.substr(0, colon);
    // After the last component the rest becomes empty, which ends the loop.
    search_path = colon == std::string_view::npos ? std::string_view{} : search_path.substr(colon + 1);
    // Skips empty entries, as in "/a::/b", rather than taking them for the current directory.
    if (component.empty()) continue;
    // Leaves room for the slash and the six letters of the name: the longest entry is 1024 - 6 - 1
    // = 1017 bytes.
    if (component.size() > max_path - tool_name.size() - 1) return fail(Error::PathTooLong);
    // Zeroes the whole path, so the copies below need not add a terminator.
    Tool tool{};
    char* end = std::copy(component.begin(), component.end(), tool.path.data());
    *end++ = '/';
    std::copy(tool_name.begin(), tool_name.end(), end);
    const Descriptor file(::open(tool.path.data(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) {
      if (errno == ENOENT) continue;
      if (errno == EACCES) {
        denied = true;
        continue;
      }
      return fail(platform::errorFromErrno(errno));
    }
    struct stat status{};
    if (::fstat(file.get(), &status) != 0) return fail(platform::errorFromErrno(errno));
    // A directory opens for reading as well, so the type has to be checked. Asking the open
    // descriptor ensures that type, mode and identity all belong to the same file.
    if (!S_ISREG(status.st_mode) || (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) == 0) continue;
    tool.is_this_program = isThisProgram(status);
    return tool;
  }
  if (denied) return fail(Error::AccessDenied);
  return std::nullopt;
}

Result<std::uint8_t> startTool(Tool& tool) noexcept {
  const Descriptor null_device(::open("/dev/null", O_RDONLY | O_CLOEXEC));
  if (null_device.get() < 0) return fail(platform::errorFromErrno(errno));
  // The argument array takes pointers to mutable characters, which a string literal cannot give,
  // hence the local arrays.
  char crash_report[] = "crash-report";
  char send[] = "send";
  char* const arguments[] = {tool.path.data(), crash_report, send, nullptr};
  const pid_t child = TRY(platform::spawnChild(arguments, null_device.get()));
  const int status = TRY(platform::waitChild(child));
  // A tool ended by a signal has no exit status and counts as 1.
  return WIFEXITED(status) ? std::uint8_t(WEXITSTATUS(status)) : std::uint8_t(1);
}

Result<std::uint8_t> send(platform::BufferedFileWriter& out, const platform::Environment& environment) noexcept {
  const std::optional<std::string_view> search_path = environment.variable("PATH");
  std::optional<Tool> tool;
  // An unset PATH leaves `tool` empty and ends in the same message as a search that found nothing.
  if (search_path) tool = TRY(findTool(*search_path));
  if (!tool) {
    TRY(out.write(no_tool));
    return 1;
  }
  if (tool->is_this_program) {
    TRY(out.write(this_app));
    return 1;
  }
  // Keeps the output in order: text buffered here goes out before the tool can print its own.
  TRY(out.flush());
  return startTool(*tool);
}

}  // namespace

Nanoseconds realTimeNanoseconds() noexcept {
  timespec now{};
  if (::clock_gettime(CLOCK_REALTIME, &now) != 0) return 0;
  return Nanoseconds(now.tv_sec) * nanoseconds_per_second + now.tv_nsec;
}

Result<std::uint8_t> run(Allocator& allocator, platform::ArgIterator& arguments,
                         const platform::Environment& environment, Clock now) noexcept {
  const bool sending = TRY(parseOptions(arguments));
  config::Arena arena(allocator);
  platform::BufferedFileWriter out(STDOUT_FILENO);
  const Result<std::uint8_t> status = sending ? send(out, environment) : list(arena, out, environment, now);
  // Flushed even after a failure, so lines written before the error still appear. The action's own
  // error takes precedence over one from flushing.
  const Result<void> flushed = out.flush();
  if (status && !flushed) return fail(flushed.error());
  return status;
}

}  // namespace nimbrel::cli::crashReport

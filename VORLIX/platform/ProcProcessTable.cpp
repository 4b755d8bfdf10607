// The process table of /proc. A process is read through a descriptor of its
// /proc/<pid> folder and openat: once the process has ended, reads through
// the descriptor fail, even after its pid went to a new process.

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <string_view>

#include "base/FileDescriptor.h"
#include "platform/ProcessTable.h"

namespace vorlix {
namespace {

// Opened once, for the life of the process.
int procFolder() {
  static const int fd = ::open("/proc", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  return fd;
}

long clockTicksPerSecond() {
  static const long ticks = ::sysconf(_SC_CLK_TCK) > 0 ? ::sysconf(_SC_CLK_TCK) : 100;
  return ticks;
}

std::uint64_t pageSize() {
  static const auto size = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
  return size;
}

// How much of cmdline and environ is read: the system's argument maximum.
std::size_t argumentLimit() {
  static const long maximum = ::sysconf(_SC_ARG_MAX);
  return maximum > 0 ? static_cast<std::size_t>(maximum) : std::size_t{1} << 20;
}

// The whole file `name` under the folder `at`, or nothing.
std::optional<std::string> readAt(int at, const char* name, std::size_t limit = 1 << 16) {
  const FileDescriptor file(::openat(at, name, O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return std::nullopt;
  return readAll(file.get(), limit);
}

template <class Number>
std::optional<Number> parseNumber(std::string_view text) {
  Number value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The boot time of /proc/stat's "btime" line, in seconds since 1970.
std::int64_t bootTime() {
  static const std::int64_t boot = [] {
    const std::string stat = readAt(procFolder(), "stat", std::size_t{1} << 20).value_or("");
    constexpr std::string_view key = "\nbtime ";
    const std::size_t at = stat.find(key);
    if (at == std::string::npos) return std::int64_t{0};
    const std::size_t start = at + key.size();
    return parseNumber<std::int64_t>(std::string_view(stat).substr(start, stat.find('\n', start) - start)).value_or(0);
  }();
  return boot;
}

// The fields of a stat line after the name's closing parenthesis, from the
// state (field 3) on; the name itself may hold blanks and parentheses.
struct StatLine {
  std::string_view name;
  std::vector<std::string_view> fields;
};

// Only the first `wanted` fields are split off.
std::optional<StatLine> splitStatLine(std::string_view line, std::size_t wanted) {
  const std::size_t open = line.find('(');
  const std::size_t close = line.rfind(')');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) return std::nullopt;
  StatLine split{line.substr(open + 1, close - open - 1), {}};
  std::string_view rest = line.substr(close + 1);
  while (!rest.empty() && split.fields.size() < wanted) {
    const std::size_t start = rest.find_first_not_of(" \n");
    if (start == std::string_view::npos) break;
    rest.remove_prefix(start);
    const std::size_t end = std::min(rest.find_first_of(" \n"), rest.size());
    split.fields.push_back(rest.substr(0, end));
    rest.remove_prefix(end);
  }
  return split;
}

// Positions in StatLine::fields: proc(5)'s field numbers less 3.
constexpr std::size_t ppid_field = 1;
constexpr std::size_t session_field = 3;
constexpr std::size_t utime_field = 11;
constexpr std::size_t stime_field = 12;
constexpr std::size_t starttime_field = 19;
constexpr std::size_t rss_field = 21;

std::optional<std::int32_t> parentOf(std::string_view stat) {
  const std::optional<StatLine> line = splitStatLine(stat, ppid_field + 1);
  if (!line || line->fields.size() <= ppid_field) return std::nullopt;
  return parseNumber<std::int32_t>(line->fields[ppid_field]);
}

std::optional<TaskInfo> parseTaskInfo(std::string_view stat) {
  const std::optional<StatLine> line = splitStatLine(stat, rss_field + 1);
  if (!line || line->fields.size() <= rss_field) return std::nullopt;
  const auto ppid = parseNumber<std::int32_t>(line->fields[ppid_field]);
  const auto session = parseNumber<std::int32_t>(line->fields[session_field]);
  const auto utime = parseNumber<std::uint64_t>(line->fields[utime_field]);
  const auto stime = parseNumber<std::uint64_t>(line->fields[stime_field]);
  const auto start = parseNumber<std::uint64_t>(line->fields[starttime_field]);
  const auto rss = parseNumber<std::uint64_t>(line->fields[rss_field]);
  if (!ppid || !session || !utime || !stime || !start || !rss) return std::nullopt;
  const auto ticks = static_cast<std::uint64_t>(clockTicksPerSecond());
  const std::uint64_t cpu_ticks = *utime + *stime;
  constexpr std::uint64_t ns_per_second = 1'000'000'000;
  return TaskInfo{.ppid = *ppid,
                  .command = std::string(line->name.substr(0, 15)),
                  .cpuTimeNs = cpu_ticks / ticks * ns_per_second + cpu_ticks % ticks * ns_per_second / ticks,
                  .residentBytes = *rss * pageSize(),
                  .startTime = static_cast<std::int64_t>(*start / ticks) + bootTime(),
                  .session = *session};
}

// The NUL-terminated strings of `bytes`; the last counts without its NUL.
std::vector<std::string> splitStrings(std::string_view bytes) {
  std::vector<std::string> strings;
  while (!bytes.empty()) {
    const std::size_t end = std::min(bytes.find('\0'), bytes.size());
    strings.emplace_back(bytes.substr(0, end));
    bytes.remove_prefix(std::min(end + 1, bytes.size()));
  }
  return strings;
}

// Calls `visit` with each entry of the /proc folder `path` named by a
// number, its name, and a descriptor of the folder; nothing when the folder
// is gone.
template <class Visit>
void forEachNumberedEntry(const char* path, Visit&& visit) {
  // A descriptor of its own: a directory stream's position is the descriptor's.
  const int listing = ::openat(procFolder(), path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (listing < 0) return;
  DIR* const folder = ::fdopendir(listing);
  if (folder == nullptr) {
    ::close(listing);
    return;
  }
  while (const dirent* entry = ::readdir(folder)) {
    if (const std::optional<std::int32_t> number = parseNumber<std::int32_t>(entry->d_name)) {
      visit(*number, std::string_view(entry->d_name), ::dirfd(folder));
    }
  }
  ::closedir(folder);
}

class ProcProcess final : public ProcessTable::Process {
 public:
  explicit ProcProcess(FileDescriptor folder) : folder_(std::move(folder)) {}

  std::optional<TaskInfo> taskInfo() const override {
    const std::optional<std::string> stat = readAt(folder_.get(), "stat");
    return stat ? parseTaskInfo(*stat) : std::nullopt;
  }

  std::optional<ArgumentArea> argumentArea() const override {
    const std::optional<std::string> arguments = readAt(folder_.get(), "cmdline", argumentLimit());
    if (!arguments) return std::nullopt;
    const std::optional<std::string> environment = readAt(folder_.get(), "environ", argumentLimit());
    return ArgumentArea{splitStrings(*arguments), environment ? splitStrings(*environment) : std::vector<std::string>{}};
  }

 private:
  FileDescriptor folder_;
};

class ProcProcessTable final : public ProcessTable {
 public:
  std::vector<ProcessPair> listProcesses() const override {
    std::vector<ProcessPair> pairs;
    forEachNumberedEntry(".", [&](std::int32_t pid, std::string_view name, int) {
      const std::string stat_path = std::string(name) + "/stat";
      // A process that ends while the table is read is left out.
      const std::optional<std::string> stat = readAt(procFolder(), stat_path.c_str());
      const std::optional<std::int32_t> ppid = stat ? parentOf(*stat) : std::nullopt;
      if (ppid) pairs.push_back({pid, *ppid});
    });
    return pairs;
  }

  std::optional<std::vector<std::int32_t>> children(std::int32_t pid) const override {
    // A kernel built without them has no per-thread lists of children.
    static const bool listed = ::faccessat(procFolder(), "thread-self/children", R_OK, 0) == 0;
    if (!listed) return std::nullopt;
    std::vector<std::int32_t> found;
    if (pid < 1) return found;
    const std::string tasks_path = std::to_string(pid) + "/task";
    forEachNumberedEntry(tasks_path.c_str(), [&](std::int32_t, std::string_view task, int tasks) {
      const std::string children_path = std::string(task) + "/children";
      // A thread that ends meanwhile reads nothing.
      const std::string text = readAt(tasks, children_path.c_str()).value_or("");
      for (std::string_view rest = text; !rest.empty();) {
        const std::size_t end = std::min(rest.find(' '), rest.size());
        if (const std::optional<std::int32_t> child = parseNumber<std::int32_t>(rest.substr(0, end))) {
          found.push_back(*child);
        }
        rest.remove_prefix(std::min(end + 1, rest.size()));
      }
    });
    return found;
  }

  std::unique_ptr<Process> open(std::int32_t pid) const override {
    if (pid < 1) return nullptr;
    const std::string name = std::to_string(pid);
    FileDescriptor folder(::openat(procFolder(), name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return nullptr;
    return std::make_unique<ProcProcess>(std::move(folder));
  }

  void signal(std::int32_t pid, int signal) const override {
    // Below 1, kill(2) reaches a group or every process.
    if (pid >= 1) ::kill(pid, signal);
  }
};

}  // namespace

const ProcessTable& ProcessTable::system() {
  static const ProcProcessTable table;
  return table;
}

}  // namespace vorlix

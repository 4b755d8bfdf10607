// The scan of TerminalHistorySearch: one file at a time into one buffer.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

#include "base/FileDescriptor.h"
#include "terminal/history/TerminalHistoryScan.h"
#include "terminal/history/TerminalHistorySearch.h"

namespace vorlix {

namespace {

// The space belongs to the mark, so a line such as "#!/bin/sh" already counts as body text.
constexpr std::string_view header_mark = "# ";
// Slack beyond the size fstat reports, so a file that grew a little, or reports size 0, is read
// without enlarging the buffer.
constexpr std::size_t least_read = 65'536;

// The whole file into `buffer`, reused from file to file; also what was
// appended while it was read.
bool readWhole(const std::filesystem::path& path, std::string& buffer) {
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  struct stat status {};
  if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  buffer.resize(static_cast<std::size_t>(status.st_size) + least_read);
  std::size_t got = 0;
  for (;;) {
    // A read into zero remaining bytes would return 0 and pass for the end of the file, so a full
    // buffer is doubled first.
    if (got == buffer.size()) buffer.resize(buffer.size() * 2);
    const ssize_t count = ::read(fd.get(), buffer.data() + got, buffer.size() - got);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return false;
    if (count == 0) break;
    got += static_cast<std::size_t>(count);
  }
  // Cuts off the slack and whatever an earlier, longer file left behind.
  buffer.resize(got);
  return true;
}

// Where the leading "# " lines end, and how many there are.
std::pair<std::size_t, std::int64_t> headerEnd(std::string_view text) {
  std::size_t at = 0;
  std::int64_t lines = 0;
  while (text.substr(at).starts_with(header_mark)) {
    const std::size_t newline = text.find('\n', at);
    ++lines;
    if (newline == std::string_view::npos) return {text.size(), lines};
    at = newline + 1;
  }
  return {at, lines};
}

}  // namespace

std::expected<TerminalHistorySearch::Outcome, std::string> TerminalHistorySearch::scan(
    const std::filesystem::path& root, std::string_view query, bool regex, const std::optional<std::string>& project,
    const std::optional<UUID>& pane, std::int64_t days, std::optional<std::size_t> limit, Date now,
    const std::optional<std::string>& timeZone) {
  std::expected<HistoryLineTester, std::string> tester = HistoryLineTester::make(query, regex);
  if (!tester) return std::unexpected(std::move(tester.error()));
  Outcome outcome;
  // The callback below checks the limit after adding a match, so a limit of 0 would otherwise
  // still yield one.
  if (limit == std::size_t{0}) return outcome;
  std::int64_t bytesTaken = 0;
  std::string text;
  for (const FileInfo& file : listFiles(root, days, now, pane, timeZone)) {
    if (!matchesProject(file, project)) continue;
    if (bytesTaken > 0 && bytesTaken + file.size > byte_budget) {
      outcome.stoppedEarly = true;
      break;
    }
    // Counted from the listed size before reading, so a file that then fails to open uses up
    // budget too.
    bytesTaken += file.size;
    if (!readWhole(root / file.path, text)) continue;
    const auto [bodyStart, headerLines] = headerEnd(text);
    // Made at the first match, so files without one cost no copy of their header.
    std::shared_ptr<const FileInfo> shared;
    const bool goOn = tester->run(text, bodyStart, headerLines + 1, [&](std::int64_t line, std::string_view found) {
      if (!shared) shared = std::make_shared<const FileInfo>(file);
      outcome.matches.push_back({shared, line, shortenedLine(found)});
      return !limit || outcome.matches.size() < *limit;
    });
    // Reaching the limit ends the scan with stoppedEarly still false; that flag is for the byte
    // budget.
    if (!goOn) break;
  }
  return outcome;
}

}  // namespace vorlix

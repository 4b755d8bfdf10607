/*
 * Finds terminal history logs on disk and reads them for display. The root holds one folder per
 * day, named like 2026-01-02, each with .log files that begin with a block of "# Key: value"
 * lines. Listing walks the day folders newest first and parses each file's header on the way, so
 * filtering by project later needs no further reads. Opening a file goes from a relative path
 * through the checks that keep it under the root, then to a window of its lines, and long lines
 * can be shortened. Nothing is kept between calls, so the folders are read afresh on each listing.
 */
#include "terminal/history/TerminalHistorySearch.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <system_error>

#include "base/ConversationArchive.h"
#include "base/FileDescriptor.h"
#include "base/TextCase.h"
#include "base/UserCharacters.h"
#include "base/Utf8.h"
#include "terminal/history/TerminalHistoryTime.h"

namespace vorlix {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view header_prefix = "# ";
constexpr std::string_view log_extension = ".log";
constexpr std::string_view ellipsis = "\u2026";
// The header keys a project query is tried against; a hit in one is enough.
constexpr std::array<std::string_view, 3> project_keys{"Project", "Project folder", "Project id"};
constexpr double seconds_per_day = 86'400;

std::string_view trimmedBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

bool isAsciiDigit(char c) { return c >= '0' && c <= '9'; }

// Up to the first `header_bytes` of the file; nothing when it cannot be read.
std::string headerBytes(const fs::path& path) {
  const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
  if (!fd.valid()) return {};
  std::string bytes(TerminalHistorySearch::header_bytes, '\0');
  std::size_t got = 0;
  // A read may return fewer bytes than asked for, so it repeats until the buffer is full or the
  // file ends. An interrupted read is tried again; on another error the bytes already read are
  // kept.
  while (got < bytes.size()) {
    const ssize_t count = ::read(fd.get(), bytes.data() + got, bytes.size() - got);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) break;
    got += static_cast<std::size_t>(count);
  }
  bytes.resize(got);
  return bytes;
}

Date modificationDate(const struct stat& status) {
  return Date::fromSecondsSince1970(static_cast<double>(status.st_mtim.tv_sec) +
                                    static_cast<double>(status.st_mtim.tv_nsec) / 1e9);
}

// The logs of one day, last modified first. A day folder that cannot be opened gives an empty
// list, so one bad folder does not stop the listing of the others.
std::vector<TerminalHistorySearch::FileInfo> filesOfDay(const fs::path& root, const std::string& day,
                                                         const std::optional<std::string>& panePrefix) {
  std::vector<TerminalHistorySearch::FileInfo> files;
  std::error_code error;
  fs::directory_iterator entries(root / day, error);
  if (error) return files;
  for (const fs::directory_entry& entry : entries) {
    const std::string name = entry.path().filename().string();
    if (!name.ends_with(log_extension) || name.size() == log_extension.size()) continue;
    if (panePrefix && !name.starts_with(*panePrefix)) continue;
    TerminalHistorySearch::FileInfo file;
    file.path = day + "/" + name;
    struct stat status {};
    // When this fails the file is still listed, with size and modification time left at their
    // defaults.
    if (::stat(entry.path().c_str(), &status) == 0) {
      file.size = static_cast<std::int64_t>(status.st_size);
      file.modified = modificationDate(status);
    }
    file.header = TerminalHistorySearch::readHeader(headerBytes(entry.path()));
    files.push_back(std::move(file));
  }
  // Names first, so that files written in the same instant keep one order.
  std::ranges::sort(files, std::greater<>{}, &TerminalHistorySearch::FileInfo::path);
  std::ranges::stable_sort(files, [](const auto& a, const auto& b) {
    return a.modified.secondsSince1970() > b.modified.secondsSince1970();
  });
  return files;
}

// Resolves links on the way; nothing when a part of the path does not exist. The C library
// allocates the result, hence the release with free.
std::optional<fs::path> realPath(const fs::path& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr), &std::free);
  if (!real) return std::nullopt;
  return fs::path(real.get());
}

// The slash closing the prefix matters: without it "/logs-old/a.log" would count as inside
// "/logs". The folder itself is not inside.
bool isInside(const std::string& path, const std::string& folder) {
  const std::string prefix = folder.ends_with('/') ? folder : folder + "/";
  return path.starts_with(prefix) && path.size() > prefix.size();
}

}  // namespace

std::string TerminalHistorySearch::dayName(Date date, const std::optional<std::string>& timeZone) {
  return TerminalHistoryTime(timeZone).dayName(date);
}

// Checks the shape only, so "2026-99-99" passes. The fixed width is what lets listFiles compare
// and sort names as text and get date order.
bool TerminalHistorySearch::isDayName(std::string_view name) {
  if (name.size() != 10) return false;
  for (std::size_t at = 0; at < name.size(); ++at) {
    const bool dash = at == 4 || at == 7;
    if (dash ? name[at] != '-' : !isAsciiDigit(name[at])) return false;
  }
  return true;
}

// Stops at the first line that does not begin with "# ", so output after the block is not taken
// for header. Of a repeated key the first value counts.
TerminalHistorySearch::Header TerminalHistorySearch::readHeader(std::string_view bytes) {
  const std::string text = replacingInvalidUtf8(bytes.substr(0, header_bytes));
  Header header;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = std::string_view(text).substr(start, end - start);
    if (!line.starts_with(header_prefix)) break;
    const std::string_view rest = line.substr(header_prefix.size());
    // Split at the first colon only, so a value may hold more of them: "Started: 2026-01-02 10:30"
    // keeps its whole time.
    if (const std::size_t colon = rest.find(':'); colon != std::string_view::npos) {
      const std::string_view key = trimmedBlanks(rest.substr(0, colon));
      const std::string_view value = trimmedBlanks(rest.substr(colon + 1));
      if (!key.empty() && !value.empty() && !header.contains(key)) header.emplace(key, value);
    }
    start = end + 1;
  }
  return header;
}

std::optional<std::string> TerminalHistorySearch::displayTitle(std::string_view bytes) {
  const Header header = readHeader(bytes);
  if (header.empty()) return std::nullopt;
  const auto value = [&header](std::string_view key) -> const std::string* {
    const auto found = header.find(key);
    return found == header.end() ? nullptr : &found->second;
  };
  const std::string* const tab = value("Tab");
  const std::string* const pane = value("Pane");
  std::string title = tab ? *tab : std::string();
  // A pane named like its tab is shown once. Tab "build" and pane "zsh" give "build · zsh"; a pane
  // alone gets no separator.
  if (pane && (!tab || *pane != *tab)) title += (title.empty() ? "" : " \u00b7 ") + *pane;
  if (title.empty()) title = "Terminal";
  if (const std::string* const started = value("Started")) {
    title += " \u2014 " + std::string(started->data(), utf8PrefixLength(*started, 16));
  }
  return ConversationArchiveStore::singleLineTitle(title);
}

// The files of the day folders in range, ordered by day name first and by modification time only
// within a day. With days below 1 there is no limit.
std::vector<TerminalHistorySearch::FileInfo> TerminalHistorySearch::listFiles(
    const fs::path& root, std::int64_t days, Date now, const std::optional<UUID>& pane,
    const std::optional<std::string>& timeZone) {
  std::vector<std::string> dayNames;
  std::error_code error;
  fs::directory_iterator entries(root, error);
  if (error) return {};
  // The cutoff day itself is included: 7 days back from 2026-01-10 gives 2026-01-03, so up to
  // eight day names qualify.
  const std::optional<std::string> cutoff =
      days >= 1 ? std::optional(dayName(Date::fromSecondsSince1970(now.secondsSince1970() -
                                                                   static_cast<double>(days) * seconds_per_day),
                                        timeZone))
                : std::nullopt;
  for (const fs::directory_entry& entry : entries) {
    std::string name = entry.path().filename().string();
    if (isDayName(name) && (!cutoff || name >= *cutoff)) dayNames.push_back(std::move(name));
  }
  std::ranges::sort(dayNames, std::greater<>{});
  const std::optional<std::string> prefix = pane ? std::optional(pane->string()) : std::nullopt;
  std::vector<FileInfo> files;
  for (const std::string& day : dayNames) {
    std::ranges::move(filesOfDay(root, day, prefix), std::back_inserter(files));
  }
  return files;
}

// No query, or an empty one, matches every file. Otherwise a file with none of the project keys in
// its header never matches.
bool TerminalHistorySearch::matchesProject(const FileInfo& file, const std::optional<std::string>& query) {
  const std::string wanted = query ? lowercased(*query) : std::string();
  if (wanted.empty()) return true;
  return std::ranges::any_of(project_keys, [&](std::string_view key) {
    const auto found = file.header.find(key);
    return found != file.header.end() && lowercased(found->second).find(wanted) != std::string::npos;
  });
}

std::optional<fs::path> TerminalHistorySearch::resolvePath(std::string_view path, const fs::path& root) {
  if (path.empty() || path.starts_with('/') || !path.ends_with(log_extension)) return std::nullopt;
  for (std::size_t start = 0; start <= path.size();) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    // Tested before the path is normalized, which would fold the ".." away. Only a whole component
    // counts, so "a..b.log" passes.
    if (path.substr(start, end - start) == "..") return std::nullopt;
    start = end + 1;
  }
  const fs::path standardRoot = root.lexically_normal();
  const fs::path file = (standardRoot / fs::path(path)).lexically_normal();
  if (!isInside(file.string(), standardRoot.string())) return std::nullopt;
  // The path itself stays inside; a link on the way must too.
  const std::optional<fs::path> realRoot = realPath(standardRoot);
  const std::optional<fs::path> realFile = realPath(file);
  if (!realRoot || !realFile || !isInside(realFile->string(), realRoot->string())) return std::nullopt;
  struct stat status {};
  // Refuses a folder whose name ends in ".log", among others.
  if (::stat(realFile->c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  // The path under the given root is returned, not the one with links resolved.
  return file;
}

TerminalHistorySearch::LineWindow TerminalHistorySearch::lines(std::string_view text, std::int64_t first, bool tail,
                                                               std::int64_t limit) {
  std::vector<std::string_view> pieces;
  for (std::size_t start = 0; start <= text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  // A final LF leaves an empty piece that is no line: "a\nb\n" has two lines, and an empty text
  // none. The loop adds at least one piece, so back() is valid.
  if (pieces.back().empty()) pieces.pop_back();
  LineWindow window;
  window.total = static_cast<std::int64_t>(pieces.size());
  // With 100 lines and a limit of 20 the tail starts at 81; with 5 lines it would start at -14 and
  // is raised to 1. A first line past the end gives a window without lines.
  window.first = std::max<std::int64_t>(tail ? window.total - limit + 1 : first, 1);
  const std::int64_t last = std::min(window.first + limit - 1, window.total);
  for (std::int64_t number = window.first; number <= last; ++number) {
    window.lines.emplace_back(pieces[static_cast<std::size_t>(number - 1)]);
  }
  return window;
}

std::string TerminalHistorySearch::shortenedLine(std::string_view line) {
  const bool ascii = std::ranges::all_of(line, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (ascii) {
    if (line.size() <= line_length) return std::string(line);
    // One character less than the limit, so that the ellipsis brings it to exactly the limit.
    return std::string(line.substr(0, line_length - 1)) + std::string(ellipsis);
  }
  // Most lines are valid: checking is cheaper than rebuilding.
  const std::string valid = isValidUtf8(line) ? std::string(line) : replacingInvalidUtf8(line);
  // A character takes at least one byte, so a text within the limit in bytes is within it in
  // characters and need not be split.
  if (valid.size() <= line_length) return valid;
  const std::vector<std::string_view> characters = userCharacters(valid);
  if (characters.size() <= line_length) return valid;
  // Counting from 0, this is the last character kept. With a limit of 10 it is index 8, the ninth,
  // and the ellipsis is the tenth. The views point into `valid`, so the end of this one gives the
  // byte offset to cut at, never inside a character.
  const std::string_view& last = characters[line_length - 2];
  return valid.substr(0, static_cast<std::size_t>(last.data() + last.size() - valid.data())) + std::string(ellipsis);
}

}  // namespace vorlix

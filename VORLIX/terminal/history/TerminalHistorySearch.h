#pragma once

// The read side of the history files: listing them newest first with their
// headers, filtering by project and pane, checking a path that came from
// outside, cutting windows of lines out of a file, and the scan that finds
// lines across many files. Stateless; any thread, only reading files.
//
//   auto files = TerminalHistorySearch::listFiles(root, 3, Date::now(), std::nullopt, std::nullopt);
//   auto found = TerminalHistorySearch::scan(root, "error", false, "vorlix", std::nullopt, 30, 30, Date::now(), {});

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Date.h"
#include "base/UUID.h"

namespace vorlix {

struct TerminalHistorySearch {
  using Header = std::map<std::string, std::string, std::less<>>;

  // Headers are read from this many leading bytes only.
  static constexpr std::size_t header_bytes = 8192;
  // A scan reads at most this much, but always its first file.
  static constexpr std::int64_t byte_budget = 536'870'912;
  // A longer line is given as its first characters and "…".
  static constexpr std::size_t line_length = 400;
  // The modification date of a file whose date cannot be read.
  static constexpr Date distant_past = Date::fromSecondsSinceReferenceDate(-63'114'076'800.0);

  struct FileInfo {
    // "<day>/<file>.log", relative to the history root.
    std::string path;
    Header header;
    std::int64_t size = 0;
    Date modified = distant_past;

    friend bool operator==(const FileInfo&, const FileInfo&) = default;
  };

  struct Match {
    // Shared by the file's matches, which are many in a wide search.
    std::shared_ptr<const FileInfo> file;
    // From 1, over every line of the file, the header's too.
    std::int64_t line = 0;
    std::string text;

    friend bool operator==(const Match& a, const Match& b) {
      return (a.file == b.file || (a.file && b.file && *a.file == *b.file)) && a.line == b.line && a.text == b.text;
    }
  };

  struct Outcome {
    std::vector<Match> matches;
    // The byte budget ended the scan before its last file.
    bool stoppedEarly = false;

    friend bool operator==(const Outcome&, const Outcome&) = default;
  };

  struct LineWindow {
    std::int64_t first = 1;
    std::vector<std::string> lines;
    std::int64_t total = 0;

    friend bool operator==(const LineWindow&, const LineWindow&) = default;
  };

  // The day folder's name for the date: "2026-10-22". No zone: the
  // computer's.
  static std::string dayName(Date date, const std::optional<std::string>& timeZone);
  // Four ASCII digits, a dash, two, a dash, two.
  static bool isDayName(std::string_view name);

  // The leading "# Key: value" lines of a file's bytes; the first value of
  // a key wins, and "# " lines without a colon are passed over.
  static Header readHeader(std::string_view bytes);
  // "Tab · Pane — yyyy-MM-dd HH:mm" on one line; none without a header.
  static std::optional<std::string> displayTitle(std::string_view bytes);

  // The files of the last `days` days (today and the `days` before it;
  // 0: every day), newest day first and, within a day, the most recently
  // written first; with a pane, only that pane's parts. Unreadable
  // folders and files are passed over.
  static std::vector<FileInfo> listFiles(const std::filesystem::path& root, std::int64_t days, Date now,
                                         const std::optional<UUID>& pane, const std::optional<std::string>& timeZone);
  // Whether the project's name, folder or id contains the query, without
  // case; every file matches no query or an empty one.
  static bool matchesProject(const FileInfo& file, const std::optional<std::string>& query);

  // The file a relative history path from outside names: a ".log" file
  // under the root, reached neither by ".." nor by a symbolic link out of
  // the root, and a regular file. None for anything else.
  static std::optional<std::filesystem::path> resolvePath(std::string_view path, const std::filesystem::path& root);

  // Lines `first`… of the text (its last `limit` with `tail`), at most
  // `limit` of them, numbered from 1; a final LF ends the last line.
  static LineWindow lines(std::string_view text, std::int64_t first, bool tail, std::int64_t limit);

  // The line as matches and reads give it: past 400 characters, its first
  // 399 and "…".
  static std::string shortenedLine(std::string_view line);

  // Every line of the selected files, after their header, that holds the
  // query (without case; ICU's full lower-casing) or in which the regular
  // expression (ICU, without case) finds a match. Files as `listFiles`
  // gives them, kept by `matchesProject`; it stops at `limit` matches or
  // when the next file would take the bytes read past the budget. An
  // expression that does not compile gives ICU's reason.
  static std::expected<Outcome, std::string> scan(const std::filesystem::path& root, std::string_view query, bool regex,
                                                  const std::optional<std::string>& project,
                                                  const std::optional<UUID>& pane, std::int64_t days,
                                                  std::optional<std::size_t> limit, Date now,
                                                  const std::optional<std::string>& timeZone);
};

}  // namespace vorlix

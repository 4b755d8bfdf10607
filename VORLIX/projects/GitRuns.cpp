/*
 * Judges finished git runs and turns their output into trimmed text or lines, and asks git for a
 * folder's top level. finishedInTime is the looser verdict: it accepts a nonzero exit, so callers
 * such as topLevel decide by the text instead.
 */
#include "projects/GitRuns.h"

#include <filesystem>
#include <ranges>
#include <system_error>

#include "base/TrimmedText.h"
#include "projects/GitWorktreeRunner.h"

namespace vorlix::git_runs {

bool succeeded(const ProcessRunner::Result& run) {
  return !run.startFailed && !run.timedOut && !run.canceled && run.exitCode == 0;
}

bool finishedInTime(const ProcessRunner::Result& run) { return !run.startFailed && !run.timedOut; }

std::string trimmed(std::string_view text) { return trimmedNonEmpty(text).value_or(""); }

std::vector<std::string> nonEmptyLines(std::string_view text) {
  std::vector<std::string> lines;
  for (const auto piece : text | std::views::split('\n')) {
    // "a\n\n b \n" gives "a" and "b"; the piece after the last line break is empty and dropped.
    const std::string_view line = trimmingBlanks(std::string_view(piece.begin(), piece.end()));
    if (!line.empty()) lines.emplace_back(line);
  }
  return lines;
}

std::optional<std::string> topLevel(const std::string& git, const std::string& folder) {
  constexpr double timeout_seconds = 5;
  const ProcessRunner::Result run =
      GitWorktreeRunner::runGit({"-C", folder, "rev-parse", "--show-toplevel"}, git, timeout_seconds);
  if (!finishedInTime(run)) return std::nullopt;
  std::string top = trimmed(run.output);
  // git prints the top level as an absolute path, so a real folder cannot be mistaken for a
  // message beginning with "fatal".
  if (top.empty() || top.starts_with("fatal")) return std::nullopt;
  return top;
}

bool isDirectory(const std::string& path) {
  std::error_code error;
  // The error overload makes a missing or unreadable path false where the other would throw.
  return std::filesystem::is_directory(path, error);
}

}  // namespace vorlix::git_runs

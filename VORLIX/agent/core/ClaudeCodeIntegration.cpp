/*
 * Sets up a project for Claude Code in three steps: writing the guide, importing it from the local
 * instructions and listing both names in git's exclude file. The steps share no state, and each
 * returns an outcome that the report turns into one line of text. The last two read the old file
 * whole, decide what is missing and write the full new text, so a file that cannot be read or
 * decoded fails the step before a write. `containsLine` makes a repeated run leave finished files
 * alone, and `gitDirectory` finds the folder whose exclude file git uses.
 */
#include "agent/core/ClaudeCodeIntegration.h"

#include <system_error>
#include <vector>

#include "agent/core/ClaudeCodeFiles.h"

namespace vorlix::ClaudeCodeIntegration {

namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 2> excluded_names{guideFileName, localInstructionsFileName};

// The import must stand on a line of its own here, or `containsLine` would miss it on the next run
// and it would be added again.
std::string firstLocalInstructions() {
  return "# Claude Code local instructions\n"
         "# Written by VORLIX; not committed. Add your own lines below.\n"
         "\n" +
         std::string(importLine) + "\n";
}

StepOutcome writtenOr(const Expected<void>& write, StepOutcome success) {
  return write ? success : StepOutcome::failed(write.error().message);
}

// The lines of `text` at any line break, empty ones dropped.
std::vector<std::string_view> nonEmptyLines(std::string_view text) {
  // The views point into the caller's text, which must outlive them. A "\r\n" counts as two breaks
  // with an empty line between, which is dropped.
  std::vector<std::string_view> lines;
  while (!text.empty()) {
    const std::size_t end = text.find_first_of("\r\n");
    const std::string_view line = text.substr(0, end);
    if (!line.empty()) lines.push_back(line);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
  }
  return lines;
}

// For " ab " the first kept character is at 1 and the last at 2, so the length is 2 - 1 + 1 = 2.
// Text made up of `characters` alone returns early, before that sum could use npos.
std::string_view trimmedOf(std::string_view text, std::string_view characters) {
  const std::size_t first = text.find_first_not_of(characters);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(characters) - first + 1);
}

}  // namespace

std::string StepOutcome::word() const {
  switch (kind_) {
    case Kind::failed:
      return " failed: " + message_;
    case Kind::written:
      return " added";
    case Kind::appended:
      return " updated";
    case Kind::kept:
      return " already in place";
    case Kind::notARepository:
      return " skipped (not a git repository)";
  }
  return {};
}

std::string ProjectSetupReport::summary() const {
  return std::string(guideFileName) + guide.word() + "; " + std::string(importLine) + " in " +
         std::string(localInstructionsFileName) + localInstructions.word() + "; git exclude" + exclude.word();
}

bool ProjectSetupReport::hasFailure() const {
  return guide.isFailure() || localInstructions.isFailure() || exclude.isFailure();
}

ProjectSetupReport setUpProject(const fs::path& project, std::string_view guide, bool replace) {
  StepOutcome guide_outcome = writeGuide(project, guide, replace);
  StepOutcome local_outcome = ensureLocalInstructions(project);
  StepOutcome exclude_outcome = ensureGitExclude(project);
  return {std::move(guide_outcome), std::move(local_outcome), std::move(exclude_outcome)};
}

StepOutcome writeGuide(const fs::path& project, std::string_view guide, bool replace) {
  const fs::path target = project / guideFileName;
  // A dangling link counts as an entry, so a link the user made is not replaced unless `replace`
  // is on.
  if (!replace && hasEntry(target)) return StepOutcome::kept();
  std::string text(guide);
  if (!text.ends_with('\n')) text += '\n';
  return writtenOr(writeFileAtomicallyKeepingMode(target, text), StepOutcome::written());
}

StepOutcome ensureLocalInstructions(const fs::path& project) {
  const fs::path target = project / localInstructionsFileName;
  const TextFile existing = readTextFile(target);
  switch (existing.state) {
    case TextFile::State::missing:
      return writtenOr(writeFileAtomicallyKeepingMode(target, firstLocalInstructions()), StepOutcome::written());
    case TextFile::State::unreadable:
      return StepOutcome::failed(existing.text);
    case TextFile::State::notUtf8:
      return StepOutcome::failed(std::string(localInstructionsFileName) + " is not UTF-8 text");
    case TextFile::State::read:
      break;
  }
  // Returning before the write leaves the file's change time as it was.
  if (containsLine(existing.text, importLine)) return StepOutcome::kept();
  std::string text = existing.text;
  if (!text.empty() && !text.ends_with('\n')) text += '\n';
  text += "\n" + std::string(importLine) + "\n";
  return writtenOr(writeFileAtomicallyKeepingMode(target, text), StepOutcome::appended());
}

StepOutcome ensureGitExclude(const fs::path& project) {
  const std::optional<fs::path> git = gitDirectory(project);
  if (!git) return StepOutcome::notARepository();
  const fs::path target = *git / "info" / "exclude";
  const TextFile existing = readTextFile(target);
  switch (existing.state) {
    // A missing file has empty text and goes on like an empty one, so both names count as missing.
    case TextFile::State::missing:
    case TextFile::State::read:
      break;
    case TextFile::State::unreadable:
      return StepOutcome::failed(existing.text);
    // Replacing it by the block alone would lose the user's lines.
    case TextFile::State::notUtf8:
      return StepOutcome::failed("info/exclude is not UTF-8 text");
  }
  const std::string& old_text = existing.text;
  std::vector<std::string_view> missing;
  // The names are checked one by one, so a line the user wrote counts as well and is not repeated.
  for (const std::string_view name : excluded_names) {
    if (!containsLine(old_text, name)) missing.push_back(name);
  }
  if (missing.empty()) return StepOutcome::kept();

  std::string text = old_text;
  if (!text.empty() && !text.ends_with('\n')) text += '\n';
  // Looked up in the old text, so a later run that adds one name does not repeat the header; the
  // name then goes to the end of the file, wherever the header stands.
  if (!containsLine(old_text, excludeHeader)) text += std::string(excludeHeader) + "\n";
  for (const std::string_view name : missing) text += std::string(name) + "\n";

  // A repository may have no "info" folder, and the write needs it. A folder already there is not
  // an error.
  std::error_code error;
  fs::create_directories(target.parent_path(), error);
  if (error) return StepOutcome::failed("cannot create " + target.parent_path().string() + ": " + error.message());
  // An exclude file that existed but was empty is reported as written, like a new one.
  return writtenOr(writeFileAtomicallyKeepingMode(target, text),
                   old_text.empty() ? StepOutcome::written() : StepOutcome::appended());
}

// Looks in `project` itself and not in the folders above it. For a ".git" file saying "gitdir:
// /main/.git/worktrees/w", whose "commondir" says "../..", the result is /main/.git, where git
// reads info/exclude for all worktrees. A folder with no "commondir", as for a submodule, is
// returned itself.
std::optional<fs::path> gitDirectory(const fs::path& project) {
  const fs::path dot_git = project / ".git";
  std::error_code error;
  const fs::file_status status = fs::status(dot_git, error);
  if (error || status.type() == fs::file_type::not_found) return std::nullopt;
  if (status.type() == fs::file_type::directory) return dot_git;

  const TextFile file = readTextFile(dot_git);
  if (file.state != TextFile::State::read) return std::nullopt;
  std::optional<std::string_view> value;
  for (const std::string_view line : nonEmptyLines(file.text)) {
    if (line.starts_with("gitdir:")) {
      value = trimmedOf(line.substr(7), " \t");
      break;
    }
  }
  if (!value || value->empty()) return std::nullopt;
  // A relative value is taken from the project folder; an absolute one replaces it, by the rule of
  // the path operator `/`.
  const fs::path worktree_git = standardizedFolder(project / fs::path(*value));

  const TextFile common = readTextFile(worktree_git / "commondir");
  const std::string_view common_value = trimmedOf(common.text, " \t\r\n");
  // The state must be checked as well as the text, since for an unreadable file the text is an
  // error message and not a path.
  if (common.state != TextFile::State::read || common_value.empty()) return worktree_git;
  return standardizedFolder(worktree_git / fs::path(common_value));
}

bool containsLine(std::string_view text, std::string_view line) {
  // The piece after the last line break is checked too, so a final line needs no break. `line`
  // must have no spaces or tabs around it, as the candidates are trimmed before the comparison.
  while (true) {
    const std::size_t end = text.find('\n');
    std::string_view candidate = text.substr(0, end);
    // Takes the "\r" of a Windows line ending off first; it would otherwise shield the spaces
    // before it from the trim and spoil the match.
    if (candidate.ends_with('\r')) candidate.remove_suffix(1);
    if (trimmedOf(candidate, " \t") == line) return true;
    if (end == std::string_view::npos) return false;
    text.remove_prefix(end + 1);
  }
}

}  // namespace vorlix::ClaudeCodeIntegration

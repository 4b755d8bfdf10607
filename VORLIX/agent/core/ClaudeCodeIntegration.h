#pragma once

// Prepares a project and the user's home for the outside coding agent
// Claude Code. In a project: the guide "VORLIX.md", a "CLAUDE.local.md"
// that imports it, and both names in the repository's own exclude file, so
// nothing tracked changes; each step is idempotent and says what it did.
// In the home: the skill folders under ~/.claude/skills, each marked as
// ours, so that installing refreshes only ours and uninstalling never
// touches a skill the user wrote. Writes are atomic and keep a file's
// permission bits. Nothing here throws.

#include <array>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"

namespace vorlix::ClaudeCodeIntegration {

inline constexpr std::string_view guideFileName = "VORLIX.md";
inline constexpr std::string_view localInstructionsFileName = "CLAUDE.local.md";
inline constexpr std::string_view importLine = "@VORLIX.md";
inline constexpr std::string_view excludeHeader =
    "# VORLIX: Claude Code integration files (see specs/claude-code-worktrees)";

// What one step did.
class StepOutcome {
 public:
  enum class Kind { failed, written, appended, kept, notARepository };

  static StepOutcome failed(std::string message) { return StepOutcome(Kind::failed, std::move(message)); }
  static StepOutcome written() { return StepOutcome(Kind::written); }
  static StepOutcome appended() { return StepOutcome(Kind::appended); }
  static StepOutcome kept() { return StepOutcome(Kind::kept); }
  static StepOutcome notARepository() { return StepOutcome(Kind::notARepository); }

  Kind kind() const { return kind_; }
  // Empty but for a failure.
  const std::string& message() const { return message_; }
  bool isFailure() const { return kind_ == Kind::failed; }
  // " added", " failed: <message>" …, as the summary puts it after a label.
  std::string word() const;

  friend bool operator==(const StepOutcome&, const StepOutcome&) = default;

 private:
  explicit StepOutcome(Kind kind, std::string message = {}) : kind_(kind), message_(std::move(message)) {}

  Kind kind_;
  std::string message_;
};

struct ProjectSetupReport {
  StepOutcome guide;
  StepOutcome localInstructions;
  StepOutcome exclude;

  // "VORLIX.md added; @VORLIX.md in CLAUDE.local.md added; git exclude added".
  std::string summary() const;
  bool hasFailure() const;
};

// The three steps in order, each whatever the others gave.
ProjectSetupReport setUpProject(const std::filesystem::path& project, std::string_view guide, bool replace);
// Writes the guide unless something stands at its path and `replace` is off.
StepOutcome writeGuide(const std::filesystem::path& project, std::string_view guide, bool replace);
// Makes CLAUDE.local.md import the guide.
StepOutcome ensureLocalInstructions(const std::filesystem::path& project);
// Adds both names under the header to the repository's info/exclude.
StepOutcome ensureGitExclude(const std::filesystem::path& project);
// The repository's git folder: ".git" itself, or for a linked worktree or
// a submodule the folder its ".git" file names, then that folder's
// "commondir" (the main repository's). None outside a repository.
std::optional<std::filesystem::path> gitDirectory(const std::filesystem::path& project);
// Whether a line of `text`, trimmed of spaces and tabs, equals `line`.
bool containsLine(std::string_view text, std::string_view line);

inline constexpr std::array<std::string_view, 6> skillNames{"vorlix-terminal",    "vorlix-browser",
                                                            "vorlix-connections", "vorlix-automation",
                                                            "vorlix-worktrees",   "vorlix-desktop"};
const std::set<std::string, std::less<>>& desktopOnlySkillNames();
// skillNames without the desktop-only ones, in order.
std::vector<std::string> skillNamesWithoutDesktop();
inline constexpr std::string_view defaultServerName = "vorlix";
inline constexpr std::string_view managedMarkerFileName = ".vorlix-managed";
inline constexpr std::string_view managedMarkerText =
    "# Managed by VORLIX.\n"
    "# Delete this file to detach the skill dir from VORLIX \u2014 install/uninstall\n"
    "# will then leave it alone.";
inline constexpr std::string_view docsDirectoryVariable = "VORLIX_DOCS_DIR";

struct Skill {
  // Its folder's name.
  std::string name;
  // Its SKILL.md.
  std::string body;

  friend bool operator==(const Skill&, const Skill&) = default;
};

// `text` with every "mcp__vorlix__" naming the server `serverName` instead;
// a blank name is "vorlix".
std::string rewriteToolPrefix(std::string_view text, std::string_view serverName);
// The folder's VORLIX.md for the server name; none when it cannot be read as
// UTF-8 text.
std::optional<std::string> guideText(const std::filesystem::path& folder, std::string_view serverName);
// The folders that may hold the skill texts, in the order they are tried:
// VORLIX_DOCS_DIR's claude-skill and itself; beside an executable in E,
// E/../share/vorlix/docs/claude-skill, then docs/claude-skill in E and up to
// six folders above it; the resources folder's docs/claude-skill.
std::vector<std::filesystem::path> skillsSourceCandidates(const Environment& environment,
                                                          const std::optional<std::filesystem::path>& executable,
                                                          const std::optional<std::filesystem::path>& resources);
// The first of them that holds a VORLIX.md.
std::optional<std::filesystem::path> skillsSourceDirectory(const Environment& environment,
                                                           const std::optional<std::filesystem::path>& executable,
                                                           const std::optional<std::filesystem::path>& resources);
// The skills of `names` whose SKILL.md can be read, in the names' order.
std::vector<Skill> loadSkills(const std::filesystem::path& source, const std::vector<std::string>& names,
                              std::string_view serverName);
// Writes each skill with its marker, leaving alone a folder whose SKILL.md
// has no marker beside it. Errors are skipped.
void installSkills(const std::vector<Skill>& skills, const std::filesystem::path& skillsFolder);
// Removes each marked folder's SKILL.md and marker, and the folder when
// nothing else is left in it. Errors are skipped.
void uninstallSkills(const std::vector<std::string>& names, const std::filesystem::path& skillsFolder);
// $HOME/.claude/skills; none without a home.
std::optional<std::filesystem::path> userSkillsDirectory(const Environment& environment);

}  // namespace vorlix::ClaudeCodeIntegration

// The skills the outside coding agent loads from the user's home, written
// from the texts that ship with the application.

#include <system_error>

#include "agent/core/ClaudeCodeFiles.h"
#include "agent/core/ClaudeCodeIntegration.h"
#include "base/TrimmedText.h"
#include "base/UserFolders.h"

namespace vorlix::ClaudeCodeIntegration {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view tool_prefix = "mcp__vorlix__";
constexpr std::string_view skill_file_name = "SKILL.md";
constexpr std::string_view skills_folder_name = "claude-skill";
// E and six folders above it.
constexpr int walked_folders = 7;

// A name that stands for one folder inside the skills folder, never for the
// folder itself or one outside it.
bool isFolderName(std::string_view name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos;
}

}  // namespace

const std::set<std::string, std::less<>>& desktopOnlySkillNames() {
  static const std::set<std::string, std::less<>> names{"vorlix-desktop"};
  return names;
}

std::vector<std::string> skillNamesWithoutDesktop() {
  std::vector<std::string> names;
  for (const std::string_view name : skillNames) {
    if (!desktopOnlySkillNames().contains(name)) names.emplace_back(name);
  }
  return names;
}

std::string rewriteToolPrefix(std::string_view text, std::string_view serverName) {
  const std::string name = trimmedNonEmpty(serverName).value_or(std::string(defaultServerName));
  if (name == defaultServerName) return std::string(text);
  const std::string replacement = "mcp__" + name + "__";
  std::string rewritten;
  for (std::size_t at = text.find(tool_prefix); at != std::string_view::npos; at = text.find(tool_prefix)) {
    rewritten.append(text.substr(0, at)).append(replacement);
    text.remove_prefix(at + tool_prefix.size());
  }
  return rewritten.append(text);
}

std::optional<std::string> guideText(const fs::path& folder, std::string_view serverName) {
  const TextFile guide = readTextFile(folder / guideFileName);
  if (guide.state != TextFile::State::read) return std::nullopt;
  return rewriteToolPrefix(guide.text, serverName);
}

std::vector<fs::path> skillsSourceCandidates(const Environment& environment, const std::optional<fs::path>& executable,
                                             const std::optional<fs::path>& resources) {
  std::vector<fs::path> candidates;
  if (const auto docs = environment.variable(docsDirectoryVariable); docs && !docs->empty()) {
    candidates.push_back(fs::path(*docs) / skills_folder_name);
    candidates.emplace_back(*docs);
  }
  if (executable) {
    const fs::path folder = standardizedFolder(*executable).parent_path();
    candidates.push_back(standardizedFolder(folder / ".." / "share" / "vorlix" / "docs" / skills_folder_name));
    fs::path walked = folder;
    for (int step = 0; step < walked_folders; ++step) {
      candidates.push_back(walked / "docs" / skills_folder_name);
      if (walked == walked.root_path() || walked.empty()) break;
      walked = walked.parent_path();
    }
  }
  if (resources) candidates.push_back(*resources / "docs" / skills_folder_name);
  return candidates;
}

std::optional<fs::path> skillsSourceDirectory(const Environment& environment, const std::optional<fs::path>& executable,
                                              const std::optional<fs::path>& resources) {
  for (const fs::path& candidate : skillsSourceCandidates(environment, executable, resources)) {
    if (hasEntry(candidate / guideFileName)) return candidate;
  }
  return std::nullopt;
}

std::vector<Skill> loadSkills(const fs::path& source, const std::vector<std::string>& names,
                              std::string_view serverName) {
  std::vector<Skill> skills;
  for (const std::string& name : names) {
    if (!isFolderName(name)) continue;
    const TextFile body = readTextFile(source / name / skill_file_name);
    if (body.state == TextFile::State::read) skills.push_back({name, rewriteToolPrefix(body.text, serverName)});
  }
  return skills;
}

void installSkills(const std::vector<Skill>& skills, const fs::path& skillsFolder) {
  std::error_code ignored;
  fs::create_directories(skillsFolder, ignored);
  for (const Skill& skill : skills) {
    if (!isFolderName(skill.name)) continue;
    const fs::path folder = skillsFolder / skill.name;
    // The user's own skill, or one the user detached.
    if (hasEntry(folder / skill_file_name) && !hasEntry(folder / managedMarkerFileName)) continue;
    fs::create_directories(folder, ignored);
    (void)writeFileAtomicallyKeepingMode(folder / skill_file_name, skill.body);
    (void)writeFileAtomicallyKeepingMode(folder / managedMarkerFileName, managedMarkerText);
  }
}

void uninstallSkills(const std::vector<std::string>& names, const fs::path& skillsFolder) {
  for (const std::string& name : names) {
    if (!isFolderName(name)) continue;
    const fs::path folder = skillsFolder / name;
    if (!hasEntry(folder / managedMarkerFileName)) continue;
    std::error_code ignored;
    fs::remove(folder / skill_file_name, ignored);
    fs::remove(folder / managedMarkerFileName, ignored);
    // Only an empty folder goes; the user's other files keep theirs.
    std::error_code listing;
    const bool empty = fs::directory_iterator(folder, listing) == fs::directory_iterator();
    if (empty || listing) fs::remove(folder, ignored);
  }
}

std::optional<fs::path> userSkillsDirectory(const Environment& environment) {
  const std::optional<fs::path> home = homeFolder(environment);
  if (!home) return std::nullopt;
  return *home / ".claude" / "skills";
}

}  // namespace vorlix::ClaudeCodeIntegration

/*
 * Turns the shipped template into the guide of one project. The text is read afresh for each call,
 * its fixed tool prefix becomes a placeholder, the placeholder becomes the server's name, and the
 * result goes to ClaudeCodeIntegration::setUpProject together with the resolved folder. The public
 * calls build on each other: install reduces the outcome of installGuide to its result, and
 * installGuide reduces the report of setUpProject to the guide's part.
 */
#include "agent/tools/guide/AgentVorlixMdInstaller.h"

#include "agent/core/ClaudeCodeFiles.h"
#include "agent/safety/files/AgentFilePaths.h"
#include "agent/tools/guide/AgentSkillInstaller.h"

namespace vorlix {
namespace {

constexpr std::string_view whitespace = " \t\n\r\v\f";
constexpr std::string_view tool_prefix = "mcp__vorlix__";

// The result is a view into the argument: " work\n" has its first kept character at 1 and its last
// at 4, which gives the four characters "work".
std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(whitespace);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(whitespace) - first + 1);
}

// The search goes on behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, as an empty string is found at every position.
std::string replacingAll(std::string text, std::string_view from, std::string_view to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The folder to write into, none when blank.
std::optional<std::filesystem::path> projectFolder(const std::optional<std::string>& folder,
                                                   const Environment& environment) {
  // Trimming only decides whether the folder is blank; the path itself is normalized from the
  // untrimmed text.
  if (!folder || trimmed(*folder).empty()) return std::nullopt;
  return std::filesystem::path(AgentFilePaths::normalized(*folder, environment));
}

}  // namespace

AgentVorlixMdInstaller::AgentVorlixMdInstaller(std::optional<std::filesystem::path> templateFolder,
                                               const Environment& environment)
    : template_folder_(std::move(templateFolder)), environment_(environment) {}

AgentVorlixMdInstaller& AgentVorlixMdInstaller::shared() {
  // Built on the first call, so the template folder is searched for once per process.
  static AgentVorlixMdInstaller installer(AgentSkillInstaller::skillSourceFolder(), Environment::process());
  return installer;
}

std::string AgentVorlixMdInstaller::templateText() const {
  if (!template_folder_) return std::string(fallbackTemplate);
  ClaudeCodeIntegration::TextFile file =
      ClaudeCodeIntegration::readTextFile(*template_folder_ / ClaudeCodeIntegration::guideFileName);
  if (file.state != ClaudeCodeIntegration::TextFile::State::read) return std::string(fallbackTemplate);
  // After this the tool names and the template's own placeholders have the same form, and the
  // single replacement in setUpProject names the server in both.
  return replacingAll(std::move(file.text), tool_prefix, "mcp__" + std::string(serverPlaceholder) + "__");
}

std::optional<ClaudeCodeIntegration::ProjectSetupReport> AgentVorlixMdInstaller::setUpProject(
    const std::optional<std::string>& folder, std::string_view serverName, bool overwrite) const {
  const std::optional<std::filesystem::path> project = projectFolder(folder, environment_);
  if (!project) return std::nullopt;
  std::string_view server = trimmed(serverName);
  if (server.empty()) server = ClaudeCodeIntegration::defaultServerName;
  return ClaudeCodeIntegration::setUpProject(*project, replacingAll(templateText(), serverPlaceholder, server),
                                             overwrite);
}

AgentVorlixMdInstaller::Outcome AgentVorlixMdInstaller::installGuide(const std::optional<std::string>& folder,
                                                                     std::string_view serverName,
                                                                     bool overwrite) const {
  const std::optional<ClaudeCodeIntegration::ProjectSetupReport> report =
      setUpProject(folder, serverName, overwrite);
  if (!report) return {InstallResult::noProjectFolder, {}, {}};
  // The folder has a value here, because a report is returned only when the same arguments gave
  // one.
  const std::filesystem::path guide = *projectFolder(folder, environment_) / ClaudeCodeIntegration::guideFileName;
  using Kind = ClaudeCodeIntegration::StepOutcome::Kind;
  switch (report->guide.kind()) {
    case Kind::written:
    case Kind::appended:
      return {InstallResult::written, guide, {}};
    case Kind::kept:
    case Kind::notARepository:
      return {InstallResult::alreadyExists, guide, {}};
    // Leaves the switch for the return below, the one outcome that carries a message and no path.
    case Kind::failed:
      break;
  }
  return {InstallResult::failed, {}, report->guide.message()};
}

VorlixMdInstaller::InstallResult AgentVorlixMdInstaller::install(const std::optional<std::string>& folder,
                                                                 std::string_view serverName, bool overwrite) {
  return installGuide(folder, serverName, overwrite).result;
}

}  // namespace vorlix

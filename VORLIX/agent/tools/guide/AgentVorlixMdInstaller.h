#pragma once

// Writes the agent guide "VORLIX.md" into a project folder from the
// template the application ships, naming its MCP tools after the server the
// outside coding agent knows the application by, and brings the
// "CLAUDE.local.md" import line and the git exclude entries up to date
// beside it. Installed at launch as the projects' guide writer. Main thread.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "agent/core/ClaudeCodeIntegration.h"
#include "base/Environment.h"
#include "projects/VorlixMdInstaller.h"

namespace vorlix {

class AgentVorlixMdInstaller final : public VorlixMdInstaller {
 public:
  // What an install did: the guide's path for `written` and
  // `alreadyExists`, the reason for `failed`.
  struct Outcome {
    InstallResult result;
    std::filesystem::path guide;
    std::string message;

    friend bool operator==(const Outcome&, const Outcome&) = default;
  };

  static constexpr std::string_view fallbackTemplate =
      "# VORLIX \u2014 agent capability guide\n\n(Template resource missing from this build.)\n";
  static constexpr std::string_view serverPlaceholder = "{{SERVER}}";

  // The template is `templateFolder`'s "VORLIX.md" (none: there is none);
  // "~" in a project folder is `environment`'s home. Both must outlive it.
  AgentVorlixMdInstaller(std::optional<std::filesystem::path> templateFolder, const Environment& environment);

  // Over the application's own template and the process's surroundings.
  static AgentVorlixMdInstaller& shared();

  // The template with its tool prefix turned into the placeholder, or the
  // fallback text when it cannot be read as UTF-8.
  std::string templateText() const;

  // A blank folder gives `noProjectFolder` and writes nothing; a blank
  // server name means "vorlix". The guide's outcome decides the result,
  // the two companion steps run whatever it was.
  Outcome installGuide(const std::optional<std::string>& folder, std::string_view serverName, bool overwrite) const;
  InstallResult install(const std::optional<std::string>& folder, std::string_view serverName,
                        bool overwrite) override;
  using VorlixMdInstaller::install;
  // The three steps' outcomes; none for a blank folder.
  std::optional<ClaudeCodeIntegration::ProjectSetupReport> setUpProject(const std::optional<std::string>& folder,
                                                                        std::string_view serverName,
                                                                        bool overwrite) const;

 private:
  std::optional<std::filesystem::path> template_folder_;
  const Environment& environment_;
};

}  // namespace vorlix

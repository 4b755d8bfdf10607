#include "agent/testing/ToolRunFixture.h"

namespace vorlix::testing {

UUID addProject(ListedProjects& projects, std::string name, std::optional<std::string> folder) {
  TerminalProject project{.id = UUID(), .name = std::move(name)};
  project.folderPath = std::move(folder);
  projects.list.push_back(project);
  return project.id;
}

AgentSecretsScrubber::Scrubbed redactingTheWordSecret(std::string_view text) {
  constexpr std::string_view word = "SECRET";
  AgentSecretsScrubber::Scrubbed scrubbed;
  for (std::size_t at = 0; at < text.size();) {
    // For "a SECRET b" the match is at 2 and the search resumes at 8. Without a match, substr
    // stops at the text's end.
    const std::size_t found = text.find(word, at);
    scrubbed.text += text.substr(at, found - at);
    if (found == std::string_view::npos) break;
    scrubbed.text += "[REDACTED:fake]";
    ++scrubbed.count;
    at = found + word.size();
  }
  return scrubbed;
}

}  // namespace vorlix::testing

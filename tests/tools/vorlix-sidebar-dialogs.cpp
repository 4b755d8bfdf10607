// vorlix-sidebar's project and workspace dialogs: each printed as one JSON
// value, or "none" when the check finds nothing to say.

#include <nlohmann/json.hpp>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "base/Environment.h"
#include "base/HomeRelativePath.h"
#include "terminal/sidebar/SidebarProjectDialogs.h"
#include "vorlix-sidebar.h"

namespace {

using nlohmann::json;
using vorlix::ProjectWorkspace;
using vorlix::SidebarDialog;
using vorlix::TerminalProject;

// A missing key and an explicit null both give no value, while an empty string counts as a value.
// Any other type throws from the JSON library.
std::optional<std::string> textAt(const json& object, const char* key) {
  if (!object.contains(key) || object.at(key).is_null()) return std::nullopt;
  return object.at(key).get<std::string>();
}

// A missing or null id gives a default-constructed UUID, but text that does not parse throws, so a
// mistyped id is never quietly replaced.
vorlix::UUID idAt(const json& object, const char* key) {
  const std::optional<std::string> text = textAt(object, key);
  if (!text) return vorlix::UUID();
  const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(*text);
  if (!id) throw std::invalid_argument("bad id");
  return *id;
}

// Every key may be left out: the texts become empty and isPrimary false. Unlike the texts,
// isPrimary may not be null, since reading null as a bool throws.
ProjectWorkspace workspaceOf(const json& object) {
  ProjectWorkspace workspace;
  workspace.id = idAt(object, "id");
  workspace.name = textAt(object, "name").value_or("");
  workspace.folderPath = textAt(object, "folderPath").value_or("");
  workspace.isPrimary = object.contains("isPrimary") && object.at("isPrimary").get<bool>();
  return workspace;
}

// folderPath stays optional here, so a project without a folder remains distinct from one whose
// path is empty.
TerminalProject projectOf(const json& object) {
  TerminalProject project;
  project.id = idAt(object, "id");
  project.name = textAt(object, "name").value_or("");
  project.folderPath = textAt(object, "folderPath");
  // Missing or null leaves the workspaces unset, whereas [] sets an empty list, so a request can
  // express both cases.
  if (object.contains("workspaces") && !object.at("workspaces").is_null()) {
    std::vector<ProjectWorkspace> workspaces;
    for (const json& each : object.at("workspaces")) workspaces.push_back(workspaceOf(each));
    project.workspaces = std::move(workspaces);
  }
  // Checked first because idAt returns a UUID even for a missing key, which would make a project
  // with no active workspace look as if it had one.
  if (textAt(object, "activeWorkspaceId")) project.activeWorkspaceId = idAt(object, "activeWorkspaceId");
  return project;
}

// Tests whether there is an index, not its value, so index 0 prints as 0 and only a missing one as
// null.
json indexOrNull(const std::optional<std::size_t>& index) { return index ? json(*index) : json(nullptr); }

// Keys are printed even when the dialog lacks the part: a missing index or text field becomes
// null, and no checkboxes give an empty array.
json dialogJSON(const SidebarDialog& dialog) {
  json boxes = json::array();
  for (const vorlix::SidebarDialogCheckbox& box : dialog.checkboxes) {
    boxes.push_back({{"title", box.title}, {"checked", box.checked}});
  }
  return {{"style", vorlix::styleName(dialog.style)},
          {"message", dialog.message},
          {"informative", dialog.informative},
          {"buttons", dialog.buttons},
          {"destructive", indexOrNull(dialog.destructive)},
          {"escape", indexOrNull(dialog.escape)},
          {"checkboxes", boxes},
          {"field", dialog.field ? json{{"value", dialog.field->value}, {"placeholder", dialog.field->placeholder}}
                                 : json(nullptr)}};
}

// The check handed to folderCheck, run against the real file system with the process environment
// expanding the tilde. With the error_code overload, a path that cannot be examined counts as
// missing instead of throwing.
bool existsExpanded(const std::string& folder) {
  std::error_code error;
  return std::filesystem::exists(vorlix::expandingTilde(folder, vorlix::Environment::process()), error);
}

// The kind decides the shape value must have: a project or workspace object, a string, or an array
// of strings for "failures". An empty result means there is no dialog to show; an unknown kind
// throws.
std::optional<SidebarDialog> dialogOf(std::string_view kind, const json& value) {
  namespace D = vorlix::ProjectDialogs;
  if (kind == "rename") return D::rename(projectOf(value));
  if (kind == "delete") return D::deleteProject(projectOf(value));
  if (kind == "agent-running") return D::agentRunning(value.get<std::string>());
  if (kind == "failures") return D::worktreeRemovalFailures(value.get<std::vector<std::string>>());
  if (kind == "folder-check") return D::folderCheck(projectOf(value), existsExpanded);
  if (kind == "uncommitted") {
    // null stands for having no text to pass on; anything else must be a string.
    return D::uncommittedChanges(value.is_null() ? std::nullopt : std::optional(value.get<std::string>()));
  }
  if (kind == "missing-folder") return D::missingFolder(workspaceOf(value));
  if (kind == "pull-request") return D::pullRequest(workspaceOf(value));
  if (kind == "pull-request-error") return D::pullRequestError(value.get<std::string>());
  throw std::invalid_argument("unknown dialog");
}

}  // namespace

// args must not be empty. Returning no value leaves other commands to the caller, but once the
// first word is "dialog" a wrong argument count is a usage error, status 2.
std::optional<int> runDialogCommand(const std::vector<std::string_view>& args) {
  if (args[0] != "dialog") return std::nullopt;
  if (args.size() != 3) return 2;
  try {
    const std::optional<SidebarDialog> dialog = dialogOf(args[1], json::parse(args[2]));
    // The dumped string is a temporary that lives until the end of this full expression, so its
    // c_str() stays valid while printf runs.
    std::printf("%s\n", dialog ? dialogJSON(*dialog).dump().c_str() : "none");
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-sidebar: %s\n", error.what());
    return 2;
  }
  return 0;
}

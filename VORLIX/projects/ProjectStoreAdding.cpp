/*
 * Adds projects to the store's list under a distinct slug, works out which project the JSON
 * arguments of a tool call mean, flips the rail flag and sets icons. Edits go through setProjects
 * or updateProject, while the two lookups only read the list. Setting an icon is the one step that
 * takes time: it runs as a spawned task that holds just a weak link to the store and looks at it
 * again after the wait.
 */
#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <nlohmann/json.hpp>

#include "base/AwaitBlocking.h"
#include "base/TrimmedText.h"
#include "platform/ImageFileProbe.h"
#include "platform/SystemSound.h"
#include "projects/ProjectFolderMatch.h"
#include "projects/ProjectStore.h"
#include "projects/SlugifyName.h"

namespace vorlix {
namespace {

constexpr int last_numbered_slug = 9999;

// A project whose slug is missing or empty still reserves the one its name would give, so a
// newcomer cannot take it first. With `excluding` set, that project's own slug counts as free.
std::set<std::string> slugsInUse(const std::vector<TerminalProject>& list, const std::optional<UUID>& excluding) {
  std::set<std::string> used;
  for (const TerminalProject& project : list) {
    // An empty `excluding` equals no id, so nothing is skipped then.
    if (project.id == excluding) continue;
    if (project.aliasSlug && !project.aliasSlug->empty()) {
      used.insert(*project.aliasSlug);
    } else if (std::optional<std::string> slug = slugifyName(project.name)) {
      used.insert(std::move(*slug));
    }
  }
  return used;
}

std::string lowerASCII(std::string text) {
  // The lambda takes unsigned char because std::tolower is undefined for negative values, which
  // bytes above 127 can be as plain char.
  std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The text of `key` without blanks around it; none when it is not text.
std::optional<std::string_view> textArgument(const nlohmann::json& arguments, const char* key) {
  if (!arguments.is_object()) return std::nullopt;
  const auto found = arguments.find(key);
  if (found == arguments.end() || !found->is_string()) return std::nullopt;
  // The view points into the string held by `arguments`, which must outlive it.
  return trimmingBlanks(found->get_ref<const std::string&>());
}

// Full Unicode case folding, so letters outside ASCII match across case as well.
bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return icu::UnicodeString::fromUTF8(a).caseCompare(icu::UnicodeString::fromUTF8(b), U_FOLD_CASE_DEFAULT) == 0;
}

// `path` is taken by value so that it lives in the coroutine while the blocking check refers to
// it. The check sees the path as given; trimming happens only when it is stored.
Task<void> probeIcon(std::weak_ptr<ProjectStore*> store, UUID id, std::string path) {
  const ImageFileProbe* const probe = ImageFileProbe::installed();
  const bool image = co_await awaitBlocking(Qos::userInitiated, [probe, &path] {
    return probe != nullptr && probe->canDecode(path);
  });
  // Locked only after the wait, since the store may have gone in the meantime; then nothing is
  // changed and no beep sounds.
  const std::shared_ptr<ProjectStore*> alive = store.lock();
  if (!alive) co_return;
  if (!image) {
    SystemSound::playBeep();
    co_return;
  }
  (*alive)->updateProject(id, [&path](TerminalProject& project) { project.iconPath = trimmedNonEmpty(path); });
}

}  // namespace

TerminalProject ProjectStore::addProject(std::string_view name, std::string folderPath,
                                         const std::optional<std::string>& browserURL) {
  std::vector<TerminalProject> list = projects.get();
  const std::string chosen_name =
      trimmedNonEmpty(name).value_or(fmt::format("Project {}", list.size() + 1));
  TerminalProject project{.id = UUID(),
                          .name = chosen_name,
                          .folderPath = std::move(folderPath),
                          .hiddenFromRail = false,
                          .isDefault = false,
                          .browserDefaultURL = browserURL ? trimmedNonEmpty(*browserURL) : std::nullopt};
  // The slug is chosen before the project is stored, so it cannot collide with itself. A name that
  // gives no slug, such as "!!!", starts from "project".
  project.aliasSlug = uniqueAliasSlug(slugifyName(chosen_name).value_or("project"));
  list.push_back(project);
  setProjects(std::move(list));
  return project;
}

std::string ProjectStore::uniqueAliasSlug(const std::string& base, const std::optional<UUID>& excluding) const {
  const std::set<std::string> used = slugsInUse(projects.get(), excluding);
  if (!used.contains(base)) return base;
  // Numbering starts at 2: with "web" and "web2" taken the answer is "web3".
  for (int suffix = 2; suffix <= last_numbered_slug; ++suffix) {
    std::string candidate = base + std::to_string(suffix);
    if (!used.contains(candidate)) return candidate;
  }
  return base + lowerASCII(UUID().string().substr(0, 4));
}

// Tries project_id as an id, then project_name as an id, as a name and last as a folder. An id
// that parses is returned without a look in the list, so callers may get one that no project has.
std::optional<UUID> ProjectStore::projectFromToolArguments(const nlohmann::json& arguments) const {
  if (const std::optional<std::string_view> id = textArgument(arguments, "project_id")) {
    if (const std::optional<UUID> parsed = UUID::fromString(*id)) return parsed;
  }
  const std::optional<std::string_view> name = textArgument(arguments, "project_name");
  if (!name || name->empty()) return std::nullopt;
  if (const std::optional<UUID> parsed = UUID::fromString(*name)) return parsed;
  const std::vector<TerminalProject>& list = projects.get();
  // When several projects share the name, the first in list order wins.
  const auto named = std::ranges::find_if(list, [&](const TerminalProject& p) { return equalIgnoringCase(p.name, *name); });
  if (named != list.end()) return named->id;
  std::vector<ProjectFolderMatch::ProjectFolder> folders;
  for (const TerminalProject& project : list) folders.emplace_back(project.id, project.folderPath);
  return ProjectFolderMatch::projectId(*name, folders, *services_.environment);
}

void ProjectStore::toggleHiddenFromRail(const UUID& id) {
  updateProject(id, [](TerminalProject& project) {
    if (!project.isDefault) project.hiddenFromRail = !project.hiddenFromRail;
  });
}

TaskHandle<void> ProjectStore::chooseProjectIcon(const UUID& id, std::string path) {
  return spawn(probeIcon(alive_, id, std::move(path)), TaskContext(*services_.queue));
}

}  // namespace vorlix

// vorlix-projects: the projects' logic from the command line.
//
//   vorlix-projects kind DIR     the folder's kind, by its raw value
//   vorlix-projects pkgmgr DIR   the folder's JavaScript package manager
//   vorlix-projects slug NAME    the name's slug, or nothing
//   vorlix-projects store        loads the store from the user defaults as
//                                the application does at launch (so the
//                                repaired list is stored), waits for the
//                                kind back-fill and its save, and prints
//                                {"projects": [...], "currentProjectId": ...}
//                                in the stored JSON form
//   vorlix-projects surface-config ID
//                                how a new pane of the stored project starts:
//                                {"workingDirectory", "command",
//                                "initialInput", "fontSize",
//                                "environmentVariables"}, null for what is
//                                absent; exit 1 for an unknown project
//   vorlix-projects resolve JSON the id of the project the agent tool
//                                arguments JSON name, or null
//   vorlix-projects probe [--merge] DIR...
//                                the folders' git state, probed as one
//                                batch (as workspaces asking whether they
//                                are merged under --merge): per folder, in
//                                the order given, {"folder": DIR,
//                                "snapshot": {"branch", "isDirty", "ahead",
//                                "behind", "mergedIntoBase"} or null}
//   vorlix-projects watch [--latency S] UUID=DIR...
//                                watches the git metadata of the projects'
//                                folders (one project may name several)
//                                until standard input ends, and prints for
//                                each report the changed projects' ids,
//                                sorted and upper-case, on one line
//                                (latency 3 seconds by default)
//   vorlix-projects remove ID [--delete-history] [--with-worktrees]
//                                removes the stored project with the
//                                removal steps the application installs at
//                                launch (deleting its chats and memories
//                                under --delete-history, its worktrees
//                                first under --with-worktrees), waits for
//                                the saves and prints {"removed": BOOL,
//                                "errors": [DESCRIPTION...]}
//   vorlix-projects move ID POSITION
//                                moves the stored project to the 1-based
//                                position, waits for the save and prints
//                                the ids in their new order, as one JSON
//                                array
//   vorlix-projects settings-save ID FIELD=TEXT...
//                                edits the stored project as its settings
//                                window does: sets the named fields of the
//                                window (name, folderPath, iconPath,
//                                colorHex, defaultShell, startupCommand,
//                                envFilePath, theme, fontSizeText,
//                                browserDefaultURL,
//                                browserAdditionalURLsText, xcodeScheme,
//                                xcodeConfiguration, xcodeDestination; \n
//                                and \r in TEXT are line breaks), saves,
//                                waits for the store's save and prints the
//                                stored project's JSON; exit 1 for an
//                                unknown project
//   vorlix-projects ws sanitize NAME
//                                the folder name of a worktree of the branch
//   vorlix-projects ws default-folder PROJECT-JSON
//   vorlix-projects ws warning PROJECT-JSON
//   vorlix-projects ws primary PROJECT-JSON
//                                for the project record (its stored JSON
//                                form): the folder its new worktrees go in,
//                                the warning about that folder, its primary
//                                checkout; nothing printed for none, exit 1
//                                for JSON that is no project record
//   vorlix-projects gh-parse TEXT
//                                the owner/repo the pasted GitHub address
//                                names, else why not (exit 1)
//   vorlix-projects gh-clone TEXT PARENT [NAME]
//                                clones the repository into a new folder of
//                                PARENT and prints that folder and the
//                                owner/repo on two lines, else why not
//                                (exit 1)
//
// The store is loaded as the application loads it at launch. Exit status 2
// for a bad command line.

#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <exception>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/LoopMainQueue.h"
#include "base/MainThread.h"
#include "base/Task.h"
#include "base/TaskContext.h"
#include "projects/GitHubProjectLinker.h"
#include "projects/JSPackageManager.h"
#include "projects/ProjectCoding.h"
#include "projects/ProjectKindDetection.h"
#include "projects/ProjectRemovalSteps.h"
#include "projects/ProjectSettingsEditorModel.h"
#include "projects/ProjectStore.h"
#include "projects/ProjectSurfaceConfiguration.h"
#include "projects/SanitizeBranchName.h"
#include "projects/SlugifyName.h"
#include "projects/WorktreeRunner.h"
#include "projects/git/GitMetadataWatcher.h"
#include "projects/git/ProjectGitProbeEngine.h"
#include "terminal/session/SessionStore.h"

#include "ToolProjectStore.h"

namespace {

void print(std::string_view line) { std::printf("%.*s\n", static_cast<int>(line.size()), line.data()); }

// Calls `body` with the store of the user defaults, loaded on a loop of
// the tool's own.
template <class Body>
int withStore(Body&& body) {
  vorlix::LoopMainQueue queue;
  vorlix::MainQueue::install(queue);
  nimbrel::tools::ToolProjectStore loaded(queue);
  return body(loaded.store, queue);
}

nlohmann::json orNull(const auto& value) { return value ? nlohmann::json(*value) : nlohmann::json(); }

// Turns the loop until the back-fill is recorded and the store's save has
// run.
void settle(vorlix::ProjectStore& store, vorlix::LoopMainQueue& queue) {
  const vorlix::TimerId poll = queue.startTimer(std::chrono::milliseconds(10), true, [&] {
    if (store.kindDetection()->isDone() && !store.savePending()) queue.stop();
  });
  queue.run();
  queue.cancel(poll);
}

int printStore(vorlix::ProjectStore& store, vorlix::LoopMainQueue& queue) {
  settle(store, queue);
  const std::optional<vorlix::UUID>& current = store.currentProjectId.get();
  const nlohmann::json out = {{"projects", store.projects.get()},
                              {"currentProjectId", current ? nlohmann::json(current->string()) : nlohmann::json()}};
  print(out.dump());
  return 0;
}

int printSurfaceConfiguration(const vorlix::UUID& id) {
  return withStore([&id](vorlix::ProjectStore& store, vorlix::LoopMainQueue&) {
    const std::optional<vorlix::TerminalProject> project = store.project(id);
    if (!project) {
      std::fprintf(stderr, "vorlix-projects: no project %s\n", id.string().c_str());
      return 1;
    }
    const vorlix::SurfaceConfiguration configuration = vorlix::surfaceConfiguration(*project);
    const nlohmann::json out = {{"workingDirectory", orNull(configuration.workingDirectory)},
                                {"command", orNull(configuration.command)},
                                {"initialInput", orNull(configuration.initialInput)},
                                {"fontSize", orNull(configuration.fontSize)},
                                {"environmentVariables", configuration.environmentVariables}};
    print(out.dump());
    return 0;
  });
}

int printResolved(const nlohmann::json& arguments) {
  return withStore([&arguments](vorlix::ProjectStore& store, vorlix::LoopMainQueue&) {
    const std::optional<vorlix::UUID> id = store.projectFromToolArguments(arguments);
    print(id ? id->string() : "null");
    return 0;
  });
}

nlohmann::json snapshotJson(const std::optional<vorlix::ProjectGitSnapshot>& snapshot) {
  if (!snapshot) return nullptr;
  return {{"branch", orNull(snapshot->branch)},
          {"isDirty", snapshot->isDirty},
          {"ahead", snapshot->ahead},
          {"behind", snapshot->behind},
          {"mergedIntoBase", orNull(snapshot->mergedIntoBase)}};
}

vorlix::Task<void> probeThenStop(std::vector<vorlix::ProjectGitProbe> probes,
                                 std::vector<vorlix::ProjectGitProbeResult>& results, vorlix::LoopMainQueue& queue) {
  results = co_await vorlix::ProjectGitProbeEngine::run(std::move(probes), vorlix::WorktreeRunner::gitExecutablePath());
  queue.stop();
}

int printProbed(const std::vector<std::string>& folders, bool merge) {
  std::vector<vorlix::ProjectGitProbe> probes;
  for (const std::string& folder : folders) {
    const vorlix::UUID id;
    probes.push_back({merge ? vorlix::ProjectGitProbeTarget::workspace(id) : vorlix::ProjectGitProbeTarget::project(id),
                      std::filesystem::absolute(folder).lexically_normal().string(), merge, std::nullopt});
  }
  vorlix::LoopMainQueue queue;
  const vorlix::TaskContext context(queue);
  std::vector<vorlix::ProjectGitProbeResult> results;
  (void)vorlix::spawn(probeThenStop(probes, results, queue), context);
  queue.run();
  // The results come in the order the probes finished.
  std::map<vorlix::ProjectGitProbeTarget, std::optional<vorlix::ProjectGitSnapshot>> byTarget;
  for (vorlix::ProjectGitProbeResult& result : results) byTarget[result.target] = std::move(result.snapshot);
  for (std::size_t index = 0; index < folders.size(); ++index) {
    print(nlohmann::json{{"folder", folders[index]}, {"snapshot", snapshotJson(byTarget[probes[index].target])}}.dump());
  }
  return 0;
}

vorlix::Task<void> removeWithWorktreesThenStop(vorlix::ProjectStore& store, vorlix::UUID id, bool deleteHistory,
                                               std::vector<std::string>& errors, vorlix::LoopMainQueue& queue) {
  errors = co_await store.removeProjectWithWorktrees(id, deleteHistory);
  queue.stop();
}

int printRemoved(const vorlix::UUID& id, bool deleteHistory, bool withWorktrees) {
  return withStore([&](vorlix::ProjectStore& store, vorlix::LoopMainQueue& queue) {
    settle(store, queue);
    vorlix::installTerminalRemovalSteps(vorlix::ProjectRemoval::shared());
    const bool listed = store.project(id).has_value();
    std::vector<std::string> errors;
    if (withWorktrees) {
      const vorlix::TaskContext context(queue);
      (void)vorlix::spawn(removeWithWorktreesThenStop(store, id, deleteHistory, errors, queue), context);
      queue.run();
    } else {
      store.removeProject(id, deleteHistory);
    }
    const bool removed = listed && !store.project(id);
    settle(store, queue);
    if (removed) {
      // The stores the removal reached write on their own queues.
      vorlix::SessionStore::shared().persistQueue().sync();
      vorlix::Defaults::standard().flush();
    }
    print(nlohmann::json{{"removed", removed}, {"errors", errors}}.dump());
    return 0;
  });
}

int printMoved(const vorlix::UUID& id, std::int64_t position) {
  return withStore([&](vorlix::ProjectStore& store, vorlix::LoopMainQueue& queue) {
    settle(store, queue);
    store.moveProjectToPosition(id, position);
    settle(store, queue);
    nlohmann::json ids = nlohmann::json::array();
    for (const vorlix::TerminalProject& project : store.projects.get()) ids.push_back(project.id.string());
    print(ids.dump());
    return 0;
  });
}

using SettingsField = vorlix::ProjectSettingsEditorModel::TextField;

// "\n" and "\r" as the line breaks they stand for.
std::string withLineBreaks(std::string_view text) {
  std::string out;
  for (std::size_t at = 0; at < text.size(); ++at) {
    const bool escape = text[at] == '\\' && at + 1 < text.size() && (text[at + 1] == 'n' || text[at + 1] == 'r');
    if (!escape) {
      out += text[at];
      continue;
    }
    out += text[++at] == 'n' ? '\n' : '\r';
  }
  return out;
}

using SettingsEdits = std::vector<std::pair<SettingsField, std::string>>;

int printSavedSettings(const vorlix::UUID& id, const SettingsEdits& edits) {
  return withStore([&](vorlix::ProjectStore& store, vorlix::LoopMainQueue& queue) {
    settle(store, queue);
    const std::optional<vorlix::TerminalProject> project = store.project(id);
    if (!project) {
      std::fprintf(stderr, "vorlix-projects: no project %s\n", id.string().c_str());
      return 1;
    }
    vorlix::ProjectSettingsEditorModel model(*project, vorlix::XcodeProjectInspector::platform(), queue);
    for (const auto& [field, text] : edits) (model.*field).set(text);
    model.save(store);
    settle(store, queue);
    print(nlohmann::json(*store.project(id)).dump());
    return 0;
  });
}

int usage();

int settingsSaveCommand(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return usage();
  const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(arguments[0]);
  if (!id) return usage();
  SettingsEdits edits;
  for (const std::string_view argument : std::span(arguments).subspan(1)) {
    const std::size_t equals = argument.find('=');
    const auto fields = vorlix::ProjectSettingsEditorModel::textFields();
    const auto field =
        std::ranges::find(fields, argument.substr(0, equals), [](const auto& named) { return named.first; });
    if (equals == std::string_view::npos || field == fields.end()) return usage();
    edits.emplace_back(field->second, withLineBreaks(argument.substr(equals + 1)));
  }
  return printSavedSettings(*id, edits);
}

int removeCommand(const std::vector<std::string_view>& arguments) {
  if (arguments.empty()) return usage();
  const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(arguments[0]);
  if (!id) return usage();
  bool deleteHistory = false;
  bool withWorktrees = false;
  for (const std::string_view flag : std::span(arguments).subspan(1)) {
    if (flag == "--delete-history") {
      deleteHistory = true;
    } else if (flag == "--with-worktrees") {
      withWorktrees = true;
    } else {
      return usage();
    }
  }
  return printRemoved(*id, deleteHistory, withWorktrees);
}

int moveCommand(const std::vector<std::string_view>& arguments) {
  if (arguments.size() != 2) return usage();
  const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(arguments[0]);
  std::int64_t position = 0;
  const std::string_view text = arguments[1];
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), position);
  if (!id || error != std::errc() || end != text.data() + text.size()) return usage();
  return printMoved(*id, position);
}

int printParsedRepository(const std::string& text) {
  try {
    print(vorlix::GitHubProjectLinker::parse(text));
    return 0;
  } catch (const vorlix::GitHubProjectLinker::LinkError& error) {
    print(error.description());
    return 1;
  }
}

vorlix::Task<void> cloneThenStop(std::string text, std::string parent, std::optional<std::string> name,
                                 vorlix::LoopMainQueue& queue, int& status) {
  try {
    const vorlix::GitHubProjectLinker::ClonedRepository cloned =
        co_await vorlix::GitHubProjectLinker::clone(std::move(text), std::move(parent), std::move(name));
    print(cloned.folderPath);
    print(cloned.slug);
    status = 0;
  } catch (const vorlix::GitHubProjectLinker::LinkError& error) {
    print(error.description());
    status = 1;
  }
  // After the turn that ends the run's timeout timer, which was posted first.
  queue.post([&queue] { queue.stop(); });
}

int cloneRepository(const std::vector<std::string>& arguments) {
  if (arguments.size() < 2 || arguments.size() > 3) return usage();
  vorlix::LoopMainQueue queue;
  vorlix::MainQueue::install(queue);
  const std::optional<std::string> name = arguments.size() == 3 ? std::optional(arguments[2]) : std::nullopt;
  int status = 1;
  (void)vorlix::spawn(cloneThenStop(arguments[0], arguments[1], name, queue, status), vorlix::TaskContext(queue));
  queue.run();
  return status;
}

// Runs until standard input ends.
int printWatched(const vorlix::GitMetadataWatching::Targets& targets, double latency) {
  vorlix::LoopMainQueue queue;
  vorlix::MainQueue::install(queue);
  vorlix::GitMetadataWatcher watcher(
      [](const std::set<vorlix::UUID>& changed) {
        std::string line;
        for (const vorlix::UUID& id : changed) line += (line.empty() ? "" : " ") + id.string();
        print(line);
        std::fflush(stdout);
      },
      latency);
  watcher.update(targets);
  const vorlix::WatchId input = queue.watchFd(0, vorlix::FdEvents::readable, [&queue](vorlix::FdEvents) {
    char buffer[256];
    if (::read(0, buffer, sizeof buffer) <= 0) queue.stop();
  });
  queue.run();
  queue.unwatch(input);
  return 0;
}

std::optional<double> parseLatency(std::string_view text) {
  double latency = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), latency);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(latency) || latency < 0) {
    return std::nullopt;
  }
  return latency;
}

int watch(std::vector<std::string_view> arguments) {
  double latency = vorlix::GitMetadataWatcher::default_latency_seconds;
  if (arguments.size() >= 2 && arguments[0] == "--latency") {
    const std::optional<double> given = parseLatency(arguments[1]);
    if (!given) return usage();
    latency = *given;
    arguments.erase(arguments.begin(), arguments.begin() + 2);
  }
  if (arguments.empty()) return usage();
  vorlix::GitMetadataWatching::Targets targets;
  for (const std::string_view argument : arguments) {
    const std::size_t equals = argument.find('=');
    const std::optional<vorlix::UUID> id =
        equals == std::string_view::npos ? std::nullopt : vorlix::UUID::fromString(argument.substr(0, equals));
    if (!id || equals + 1 == argument.size()) return usage();
    targets[*id].push_back(std::filesystem::absolute(argument.substr(equals + 1)).lexically_normal().string());
  }
  return printWatched(targets, latency);
}

int usage() {
  std::fputs(
      "usage: vorlix-projects kind DIR | pkgmgr DIR | slug NAME | store | surface-config ID | resolve JSON"
      " | probe [--merge] DIR... | watch [--latency S] UUID=DIR... | ws sanitize NAME"
      " | ws default-folder|warning|primary PROJECT-JSON | gh-parse TEXT | gh-clone TEXT PARENT [NAME]"
      " | remove ID [--delete-history] [--with-worktrees] | move ID POSITION"
      " | settings-save ID FIELD=TEXT...\n",
      stderr);
  return 2;
}

using ProjectAnswer = std::optional<std::string> (*)(const vorlix::TerminalProject&);

std::optional<std::string> defaultFolderOf(const vorlix::TerminalProject& project) {
  return vorlix::ProjectStore::defaultWorkspacesFolder(project, vorlix::Environment::process());
}
std::optional<std::string> warningOf(const vorlix::TerminalProject& project) {
  return vorlix::ProjectStore::workspacesFolderWarning(project, vorlix::Environment::process());
}

const std::map<std::string_view, ProjectAnswer> workspace_answers = {
    {"default-folder", defaultFolderOf},
    {"warning", warningOf},
    {"primary", vorlix::ProjectStore::primaryCheckoutFolder},
};

int workspaceHelper(std::string_view helper, const std::string& argument) {
  if (helper == "sanitize") {
    print(vorlix::sanitizeBranchName(argument));
    return 0;
  }
  const auto answer = workspace_answers.find(helper);
  if (answer == workspace_answers.end()) return usage();
  vorlix::TerminalProject project;
  try {
    project = nlohmann::json::parse(argument).get<vorlix::TerminalProject>();
  } catch (const std::exception& error) {
    std::fprintf(stderr, "vorlix-projects: not a project record: %s\n", error.what());
    return 1;
  }
  if (const std::optional<std::string> text = answer->second(project)) print(*text);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  if (argc < 2) return usage();
  const std::string_view command = argv[1];
  if (command == "store" && argc == 2) return withStore(printStore);
  if (command == "probe") {
    const bool merge = argc > 2 && std::string_view(argv[2]) == "--merge";
    const std::vector<std::string> folders(argv + (merge ? 3 : 2), argv + argc);
    return folders.empty() ? usage() : printProbed(folders, merge);
  }
  if (command == "watch") return watch({argv + 2, argv + argc});
  if (command == "remove") return removeCommand({argv + 2, argv + argc});
  if (command == "move") return moveCommand({argv + 2, argv + argc});
  if (command == "settings-save") return settingsSaveCommand({argv + 2, argv + argc});
  if (command == "ws") return argc == 4 ? workspaceHelper(argv[2], argv[3]) : usage();
  if (command == "gh-clone") return cloneRepository({argv + 2, argv + argc});
  if (argc != 3) return usage();
  const std::string argument = argv[2];
  if (command == "kind") {
    print(vorlix::rawValue(vorlix::detectProjectKind(argument)));
  } else if (command == "pkgmgr") {
    print(vorlix::rawValue(vorlix::detectPackageManager(argument)));
  } else if (command == "gh-parse") {
    return printParsedRepository(argument);
  } else if (command == "slug") {
    print(vorlix::slugifyName(argument).value_or(""));
  } else if (command == "surface-config") {
    const std::optional<vorlix::UUID> id = vorlix::UUID::fromString(argument);
    return id ? printSurfaceConfiguration(*id) : usage();
  } else if (command == "resolve") {
    const nlohmann::json arguments = nlohmann::json::parse(argument, nullptr, false);
    return arguments.is_discarded() ? usage() : printResolved(arguments);
  } else {
    return usage();
  }
  return 0;
}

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
//
// The store is loaded as the application loads it at launch. Exit status 2
// for a bad command line.

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "base/Defaults.h"
#include "base/LoopMainQueue.h"
#include "base/MainThread.h"
#include "projects/JSPackageManager.h"
#include "projects/ProjectCoding.h"
#include "projects/ProjectKindDetection.h"
#include "projects/ProjectStore.h"
#include "projects/ProjectSurfaceConfiguration.h"
#include "projects/SlugifyName.h"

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

int printStore(vorlix::ProjectStore& store, vorlix::LoopMainQueue& queue) {
  // Turns the loop until the back-fill is recorded and its save has run.
  const vorlix::TimerId poll = queue.startTimer(std::chrono::milliseconds(10), true, [&] {
    if (store.kindDetection()->isDone() && !store.savePending()) queue.stop();
  });
  queue.run();
  queue.cancel(poll);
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

int usage() {
  std::fputs("usage: vorlix-projects kind DIR | pkgmgr DIR | slug NAME | store | surface-config ID | resolve JSON\n",
             stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  if (argc < 2) return usage();
  const std::string_view command = argv[1];
  if (command == "store" && argc == 2) return withStore(printStore);
  if (argc != 3) return usage();
  const std::string argument = argv[2];
  if (command == "kind") {
    print(vorlix::rawValue(vorlix::detectProjectKind(argument)));
  } else if (command == "pkgmgr") {
    print(vorlix::rawValue(vorlix::detectPackageManager(argument)));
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

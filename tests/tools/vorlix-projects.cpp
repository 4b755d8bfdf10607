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
//
// Exit status 2 for a bad command line.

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
#include "projects/SlugifyName.h"

namespace {

using vorlix::Environment;

void print(std::string_view line) { std::printf("%.*s\n", static_cast<int>(line.size()), line.data()); }

// A store that hands no theme over, as a process without the application's
// core has none to reload.
struct NoThemes final : vorlix::ProjectThemeOverrides {
  bool projectThemesAvailable() const override { return false; }
  std::optional<std::string> currentProjectTheme() const override { return std::nullopt; }
  void setCurrentProjectThemeSilently(std::optional<std::string>) override {}
  void setProjectTheme(std::optional<std::string>) override {}
};

int printStore() {
  vorlix::LoopMainQueue queue;
  vorlix::MainQueue::install(queue);
  const Environment& environment = Environment::process();
  vorlix::Defaults defaults(vorlix::Defaults::standardFolder(environment), queue);
  NoThemes themes;
  vorlix::ProjectStore store(vorlix::ProjectStore::Services{
      .defaults = &defaults, .environment = &environment, .queue = &queue, .themes = &themes, .reloadConfig = {}});
  // Turns the loop until the back-fill is recorded and its save has run.
  const vorlix::TimerId poll = queue.startTimer(std::chrono::milliseconds(10), true, [&] {
    if (store.kindDetection()->isDone() && !store.savePending()) queue.stop();
  });
  queue.run();
  queue.cancel(poll);
  defaults.flush();
  const std::optional<vorlix::UUID>& current = store.currentProjectId.get();
  const nlohmann::json out = {{"projects", store.projects.get()},
                              {"currentProjectId", current ? nlohmann::json(current->string()) : nlohmann::json()}};
  print(out.dump());
  return 0;
}

int usage() {
  std::fputs("usage: vorlix-projects kind DIR | pkgmgr DIR | slug NAME | store\n", stderr);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vorlix::MainThread::adopt();
  if (argc < 2) return usage();
  const std::string_view command = argv[1];
  if (command == "store" && argc == 2) return printStore();
  if (argc != 3) return usage();
  const std::string argument = argv[2];
  if (command == "kind") {
    print(vorlix::rawValue(vorlix::detectProjectKind(argument)));
  } else if (command == "pkgmgr") {
    print(vorlix::rawValue(vorlix::detectPackageManager(argument)));
  } else if (command == "slug") {
    print(vorlix::slugifyName(argument).value_or(""));
  } else {
    return usage();
  }
  return 0;
}

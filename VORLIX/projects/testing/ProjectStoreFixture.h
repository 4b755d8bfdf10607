#pragma once

// A project store of a test's own: user defaults, home ("/home/u"), data
// folder, recent folders and settings overrides of its own, on the manual
// queue of a desktop of fake terminal windows.

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "base/Defaults.h"
#include "base/Environment.h"
#include "base/UUID.h"
#include "base/testing/LogCapture.h"
#include "bridge/ProjectThemeOverrides.h"
#include "projects/ProjectStore.h"
#include "terminal/sidebar/RecentFoldersStore.h"
#include "terminal/testing/TerminalWindows.h"

namespace vorlix::testing {

// The settings overrides, available, storing the theme as they would.
struct FakeThemes final : ProjectThemeOverrides {
  bool projectThemesAvailable() const override { return available; }
  std::optional<std::string> currentProjectTheme() const override { return theme; }
  void setCurrentProjectThemeSilently(std::optional<std::string> value) override { theme = std::move(value); }
  void setProjectTheme(std::optional<std::string> value) override;

  bool available = true;
  std::optional<std::string> theme;
  std::vector<std::optional<std::string>> handed;
};

// A stored project record of that id and name, with `extra` fields.
nlohmann::json projectJSON(const UUID& id, std::string name, nlohmann::json extra = nlohmann::json::object());
// The default project as stored: "Terminal" in the fixture's home.
nlohmann::json defaultProjectJSON();

// The ids the tests give their projects A, B and C.
inline const UUID aId = *UUID::fromString("AAAAAAAA-0000-4000-8000-000000000001");
inline const UUID bId = *UUID::fromString("BBBBBBBB-0000-4000-8000-000000000002");
inline const UUID cId = *UUID::fromString("CCCCCCCC-0000-4000-8000-000000000003");
std::vector<UUID> idsOf(const std::vector<TerminalProject>& list);

struct ProjectStoreFixture : ::testing::Test {
  ProjectStore makeStore() { return ProjectStore(services()); }
  ProjectStore::Services services();
  // The kind back-fill done and its save written.
  void settle(const ProjectStore& store);
  void plantRaw(std::string_view raw);
  void plant(const nlohmann::json& list) { plantRaw(list.dump()); }
  // The stored list, as JSON.
  nlohmann::json stored() const;
  std::vector<std::filesystem::path> backups() const;

  TerminalWindows windows;
  Defaults defaults{windows.folder.path() / "user-defaults", windows.queue};
  Environment environment{.variables = {{"HOME", "/home/u"},
                                        {"XDG_DATA_HOME", (windows.folder.path() / "data").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = windows.folder.path() / "tmp"};
  FakeThemes themes;
  RecentFoldersStore recentFolders{defaults, environment};
  int reloads = 0;
  LogCapture log;
};

}  // namespace vorlix::testing

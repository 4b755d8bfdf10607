/*
 * Drives the menu model with real overrides, defaults and theme registry in a temporary folder,
 * and with a fake desktop appearance and scripted dialogs. A choice is checked at both ends: what
 * is stored, and what the menu then shows. Imports run as tasks on a manual queue, so they move on
 * only when a test runs that queue. The reload callback just counts its calls.
 */
#include "bridge/ThemeMenuModel.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "base/Defaults.h"
#include "base/NotificationCenter.h"
#include "base/testing/ManualMainQueue.h"
#include "base/testing/TemporaryFolder.h"
#include "bridge/UserOverrides.h"
#include "bridge/UserThemeRegistry.h"
#include "platform/testing/FakeDesktopAppearance.h"
#include "platform/testing/ScriptedInteraction.h"

namespace vorlix {
namespace {

using ::testing::ElementsAre;

// Gathers across every section, so a match with a single name also shows that nothing else is
// checked.
std::vector<std::string> checkedNames(const std::vector<ThemeMenuModel::Section>& sections) {
  std::vector<std::string> names;
  for (const auto& section : sections) {
    for (const auto& item : section.items) {
      if (item.checked) names.push_back(item.displayName);
    }
  }
  return names;
}

std::vector<std::string> titlesOf(const std::vector<ThemeMenuModel::Section>& sections) {
  std::vector<std::string> titles;
  for (const auto& section : sections) titles.push_back(section.title);
  return titles;
}

// Declaration order matters: defaults, overrides and registry are built from the members above
// them, and model comes last, so it is destroyed before the objects it holds references to.
struct ThemeMenuModelTest : ::testing::Test {
  // Members are built before this body runs, so the dialogs are ready to be installed. The model
  // reaches them through Interaction::shared().
  ThemeMenuModelTest() { Interaction::install(interaction); }

  ThemeMenuModel& menu() {
    // Made on first use and kept, so a test can arrange its state beforehand and later calls see
    // the same model.
    if (!model) model.emplace(overrides, appearance, registry, [this] { ++reloads; }, center, environment);
    return *model;
  }
  // Imports what the chooser answers with.
  void importAnswering(std::optional<std::string> path) {
    // The answer is queued before the task starts, so the chooser has one when the queue runs.
    interaction.answerChoice(std::move(path));
    // The handle lives in the fixture because a task that shows a warning is still waiting when
    // this function returns.
    handle.emplace(spawn(menu().importThemeFromPanel(), TaskContext(queue)));
    queue.runUntilIdle();
  }

  testing::ManualMainQueue queue;
  testing::TemporaryFolder root;
  Defaults defaults{root.path() / "defaults", queue};
  NotificationCenter center;
  Environment environment{.variables = {{"XDG_RUNTIME_DIR", (root.path() / "run").string()},
                                       {"XDG_CONFIG_HOME", (root.path() / "config").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = root.path() / "tmp"};
  UserOverrides overrides{defaults, center, environment};
  testing::FakeDesktopAppearance appearance;
  // Just the path: the folder does not exist until a test or an import makes it.
  std::filesystem::path themes = userThemesFolder(environment);
  testing::ScriptedInteraction interaction;
  std::optional<TaskHandle<void>> handle;
  UserThemeRegistry registry{themes, queue, center};
  int reloads = 0;
  std::optional<ThemeMenuModel> model;
};

// The first row has a shown name that differs from the stored one, which tells the two apart in
// the check mark. The second choice must also take the check from the first. Two choices make two
// reloads.
TEST_F(ThemeMenuModelTest, ChoosingAThemeStoresItsNameChecksItAndReloads) {
  struct Case {
    std::string displayName;
    std::string stored;
    std::string_view symbol;
  };
  for (const Case& row : {Case{"GitHub Light", "GitHub Light Default", "sun.max.fill"},
                          Case{"Dracula", "Dracula", "moon.fill"}}) {
    SCOPED_TRACE(row.displayName);
    menu().select(row.stored);
    EXPECT_EQ(defaults.stringValue(UserOverrides::themeKey), row.stored);
    EXPECT_EQ(overrides.theme.get(), row.stored);
    EXPECT_THAT(checkedNames(menu().sections()), ElementsAre(row.displayName));
    EXPECT_EQ(menu().symbol(), row.symbol);
  }
  EXPECT_EQ(reloads, 2);
}

TEST_F(ThemeMenuModelTest, TheSystemDefaultDropsTheOverrideAndFollowsTheDesktop) {
  menu().select("Dracula");
  menu().useSystemDefault();
  EXPECT_FALSE(defaults.object(UserOverrides::themeKey).has_value());
  EXPECT_EQ(overrides.theme.get(), std::nullopt);
  EXPECT_TRUE(checkedNames(menu().sections()).empty());
  EXPECT_EQ(menu().symbol(), "sun.max.fill");
  // With no override left, the symbol follows the desktop at once. The reload count stays at 2,
  // one for the selection and one for the default, so this change adds none.
  appearance.setColorScheme(DesktopColorScheme::dark);
  EXPECT_EQ(menu().symbol(), "moon.fill");
  EXPECT_EQ(reloads, 2);
}

TEST_F(ThemeMenuModelTest, AnOverrideStoredAtStartIsChecked) {
  // Stored before the overrides and the model are made, and nothing is announced afterwards, so
  // the check mark can come only from what the constructors read.
  defaults.set(std::string(UserOverrides::themeKey), "Nord");
  UserOverrides stored(defaults, center, environment);
  const ThemeMenuModel fresh(stored, appearance, registry, [] {}, center);
  EXPECT_THAT(checkedNames(fresh.sections()), ElementsAre("Nord"));
}

TEST_F(ThemeMenuModelTest, TheImportedSectionListsTheThemesFolder) {
  EXPECT_THAT(titlesOf(menu().sections()), ElementsAre("Light", "Dark"));
  std::filesystem::create_directories(themes);
  std::ofstream(themes / "Harbour") << "background = #123456\n";
  // The file was written directly and not through importTheme, so no notice went out and the
  // registry has to be told to look.
  registry.refresh();
  const std::vector<ThemeMenuModel::Section> sections = menu().sections();
  ASSERT_THAT(titlesOf(sections), ElementsAre("Light", "Dark", "Imported"));
  EXPECT_THAT(sections[2].items, ElementsAre(ThemeMenuModel::Item{"Harbour", "Harbour", false}));
  // An imported theme in use is no built-in entry: nothing is checked.
  menu().select("Harbour");
  EXPECT_TRUE(checkedNames(menu().sections()).empty());
  EXPECT_EQ(menu().current.get(), std::nullopt);
}

TEST_F(ThemeMenuModelTest, AnImportedThemeShowsUpAndIsChosen) {
  const std::filesystem::path picked = root.path() / "Harbour.conf";
  std::ofstream(picked) << "background = #123456\n";
  // The whole path in one run: the chooser's answer, the import, the registry's refresh and the
  // selection. One dialog asked means no warning was shown, and the single reload comes from the
  // selection.
  importAnswering(picked.string());
  ASSERT_EQ(interaction.asked().size(), 1U);
  EXPECT_EQ(interaction.asked()[0].chooser.message,
            "Import a theme from iTerm2 (.itermcolors), Alacritty (.toml/.yml), or VORLIX (.conf).");
  EXPECT_EQ(titlesOf(menu().sections()).back(), "Imported");
  EXPECT_EQ(defaults.stringValue(UserOverrides::themeKey), "Harbour");
  EXPECT_EQ(reloads, 1);
}

// Three dialogs are expected: the cancelled chooser, the second chooser, and the warning at index
// 2.
TEST_F(ThemeMenuModelTest, ACancelledChooserOrACorruptPresetChangesNothing) {
  importAnswering(std::nullopt);
  const std::filesystem::path corrupt = root.path() / "Broken.itermcolors";
  // The list is never closed and has neither key that marks a preset. The extension fixes the
  // format, so no other converter is tried.
  std::ofstream(corrupt) << "<plist><dict><key>Name</key></dict>";
  importAnswering(corrupt.string());
  ASSERT_EQ(interaction.asked().size(), 3U);
  EXPECT_EQ(interaction.asked()[2].kind, testing::ScriptedInteraction::Kind::warning);
  EXPECT_EQ(interaction.asked()[2].message, "Import failed");
  EXPECT_EQ(interaction.asked()[2].informative, "Could not recognize the theme file format.");
  // The import task waits on the warning; dismissing it and running the queue lets the task finish
  // before the state is checked.
  EXPECT_TRUE(interaction.dismissWarning());
  queue.runUntilIdle();
  EXPECT_FALSE(defaults.object(UserOverrides::themeKey).has_value());
  EXPECT_THAT(titlesOf(menu().sections()), ElementsAre("Light", "Dark"));
  EXPECT_EQ(reloads, 0);
}

}  // namespace
}  // namespace vorlix

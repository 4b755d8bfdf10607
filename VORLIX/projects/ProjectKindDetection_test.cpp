/*
 * Checks project kinds, package managers and slugs with tables of cases, each row naming its input
 * and the expected result. The folder tables build every row's entries on disk in a subfolder of a
 * temporary root and run the detection on it. Failure messages carry the row's description or
 * input, since the rows share one expectation.
 */
#include "projects/ProjectKindDetection.h"

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"
#include "projects/JSPackageManager.h"
#include "projects/SlugifyName.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using testing::TemporaryFolder;
using testing::writeFile;

// Holds the "sdk: flutter" text that sets a Flutter pubspec apart from one of plain Dart.
const std::string flutter_pubspec = "name: app\ndependencies:\n  flutter:\n    sdk: flutter\n";

struct Entry {
  std::string path;
  std::string contents = {};
  // Made as a folder rather than a file.
  bool folder = false;
};

// A fresh folder holding `entries`.
fs::path folderWith(const TemporaryFolder& root, const std::string& name, const std::vector<Entry>& entries) {
  const fs::path folder = root.path() / name;
  fs::create_directories(folder);
  for (const Entry& entry : entries) {
    // Makes the folders in between, as for src-tauri/tauri.conf.json; for an entry at the top this
    // is the folder itself, already there.
    fs::create_directories((folder / entry.path).parent_path());
    // Workspaces and Xcode projects are folders on disk; the contents are ignored for them.
    if (entry.folder) {
      fs::create_directories(folder / entry.path);
    } else {
      writeFile(folder / entry.path, entry.contents);
    }
  }
  return folder;
}

TEST(ProjectKindDetection, MarkerFilesInOrder) {
  const TemporaryFolder root;
  // Rows with markers of two kinds fix the precedence: Cargo.toml beside package.json gives node,
  // because package.json is asked for first. Rows with one marker fix the names themselves. The
  // workspace inside ios/ stays generic, as only entries directly in the folder are listed.
  const struct {
    std::string what;
    std::vector<Entry> entries;
    ProjectKind expected;
  } cases[] = {
      {"nothing", {}, ProjectKind::generic},
      {"Cargo.toml beside package.json", {{"Cargo.toml"}, {"package.json"}}, ProjectKind::node},
      {"cargo.toml written small", {{"cargo.toml"}}, ProjectKind::rust},
      {"Gemfile and a pubspec.yaml of no Flutter", {{"Gemfile"}, {"pubspec.yaml", "name: tool\n"}}, ProjectKind::ruby},
      {"Flutter beside a workspace", {{"pubspec.yaml", flutter_pubspec}, {"App.xcworkspace", "", true}},
       ProjectKind::flutter},
      {"sdk:flutter without a space", {{"pubspec.yaml", "sdk:flutter"}}, ProjectKind::flutter},
      {"a workspace inside ios/ only", {{"ios/Runner.xcworkspace", "", true}}, ProjectKind::generic},
      {"an upper-case .XCODEPROJ", {{"APP.XCODEPROJ", "", true}, {"package.json"}}, ProjectKind::xcode},
      {"capacitor over node", {{"capacitor.config.ts"}, {"package.json"}}, ProjectKind::capacitor},
      {"src-tauri over everything after capacitor", {{"src-tauri/tauri.conf.json"}, {"Cargo.toml"}},
       ProjectKind::tauri},
      {"tauri.conf.json at the top", {{"tauri.conf.json"}}, ProjectKind::tauri},
      {"metro over node", {{"metro.config.js"}, {"package.json"}}, ProjectKind::reactNative},
      {"rust over python", {{"Cargo.toml"}, {"pyproject.toml"}}, ProjectKind::rust},
      {"setup.cfg", {{"setup.cfg"}}, ProjectKind::python},
      {"go.mod", {{"go.mod"}}, ProjectKind::go},
  };
  int index = 0;
  for (const auto& row : cases) {
    // The running number gives each row a folder of its own, so that no marker of one row is seen
    // by the next.
    const fs::path folder = folderWith(root, std::to_string(index++), row.entries);
    EXPECT_EQ(detectProjectKind(folder.string()), row.expected) << row.what;
  }
}

TEST(ProjectKindDetection, PathsThatAreNoFolderAndTheHomeFolder) {
  const TemporaryFolder root;
  // The home lies inside the temporary root, with a project two levels down and a plain file to
  // stand for a path that is no folder.
  const fs::path home = folderWith(root, "home", {{"code/app/package.json"}, {"notes.txt"}});
  // "~" is expanded from this HOME, so the result does not depend on the home of whoever runs the
  // test.
  const Environment environment{.variables = {{"HOME", home.string()}}};
  const struct {
    std::string path;
    ProjectKind expected;
  } cases[] = {
      {"", ProjectKind::generic},
      {(home / "notes.txt").string(), ProjectKind::generic},
      {(home / "missing").string(), ProjectKind::generic},
      {"~/code/app", ProjectKind::node},
      {"~/code/app/", ProjectKind::node},
  };
  // The empty path, the plain file and the missing folder all end as generic without an error; the
  // slash at the end of the last row changes nothing.
  for (const auto& row : cases) EXPECT_EQ(detectProjectKind(row.path, environment), row.expected) << row.path;
}

TEST(ProjectKindDetection, RawValuesAreExact) {
  // Raw values are matched with their case, unlike marker files, whose names are lower-cased
  // first.
  EXPECT_EQ(fromRawValue<ProjectKind>("reactNative"), ProjectKind::reactNative);
  EXPECT_EQ(fromRawValue<ProjectKind>("reactnative"), std::nullopt);
  EXPECT_EQ(fromRawValue<ProjectKind>("ReactNative"), std::nullopt);
}

TEST(JSPackageManager, LockFilesInOrder) {
  const TemporaryFolder root;
  // Two lock files in a row fix the order pnpm, yarn, bun. npm is also the answer when no lock
  // file lies directly in the folder, as the last row shows, and a folder named like a lock file
  // counts as one.
  const struct {
    std::string what;
    std::vector<Entry> entries;
    JSPackageManager expected;
  } cases[] = {
      {"pnpm before yarn", {{"pnpm-lock.yaml"}, {"yarn.lock"}}, JSPackageManager::pnpm},
      {"yarn before bun", {{"yarn.lock"}, {"bun.lockb"}}, JSPackageManager::yarn},
      {"bun.lock", {{"bun.lock"}}, JSPackageManager::bun},
      {"npm's own lock file", {{"package-lock.json"}}, JSPackageManager::npm},
      {"a folder named like a lock file", {{"yarn.lock", "", true}}, JSPackageManager::yarn},
      {"a lock file one level down", {{"web/pnpm-lock.yaml"}}, JSPackageManager::npm},
  };
  int index = 0;
  for (const auto& row : cases) {
    const fs::path folder = folderWith(root, std::to_string(index++), row.entries);
    EXPECT_EQ(detectPackageManager(folder.string()), row.expected) << row.what;
  }
  // A missing folder, no path and an empty path fall back to npm as well.
  EXPECT_EQ(detectPackageManager((root.path() / "missing").string()), JSPackageManager::npm);
  EXPECT_EQ(detectPackageManager(std::nullopt), JSPackageManager::npm);
  EXPECT_EQ(detectPackageManager(""), JSPackageManager::npm);
}

TEST(SlugifyName, DiacriticsGoThenAllButASCIILettersAndDigits) {
  // An accented letter keeps its base, so "Café Déjà-Vu 2" becomes "cafedejavu2". "Æ" and "ø" have
  // no base letter in Unicode's decomposition and go entirely, leaving "r". A name with nothing
  // left gives none, not an empty slug.
  const struct {
    std::string name;
    std::optional<std::string> slug;
  } cases[] = {
      {"My App", "myapp"},
      {"Café Déjà-Vu 2", "cafedejavu2"},
      // Decomposed: "e" then U+0301.
      {"Cafe\xcc\x81", "cafe"},
      {"Ærø", "r"},
      {"日本語", std::nullopt},
      {"  ", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& row : cases) EXPECT_EQ(slugifyName(row.name), row.slug) << row.name;
}

}  // namespace
}  // namespace vorlix

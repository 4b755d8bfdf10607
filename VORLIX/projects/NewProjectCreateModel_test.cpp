/*
 * Tests `NewProjectCreateModel` against real folders in a temporary home. The tests edit fields or
 * pick folders as the sheet would, then read the published values or the result of `create`.
 * Together they pin three rules: texts are trimmed on the way out, a picked folder fills only
 * fields the user has not edited, and a folder error lasts until the folder is edited.
 */
#include "projects/NewProjectCreateModel.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;

// The home holds "app" (a folder) and "notes.txt" (a file).
struct NewProjectCreateModelTest : ::testing::Test {
  NewProjectCreateModelTest() {
    fs::create_directory(home.path() / "app");
    testing::writeFile(home.path() / "notes.txt", "x");
  }
  // Makes a folder in the home and, when `marker` is given, a file in it that can give the folder
  // a kind. The marker may lie deeper, as in "src-tauri/tauri.conf.json", so its own parent is
  // created first.
  fs::path folder(const std::string& name, const std::string& marker = "", const std::string& contents = "") {
    const fs::path path = home.path() / name;
    fs::create_directories(path);
    if (!marker.empty()) {
      fs::create_directories((path / marker).parent_path());
      testing::writeFile(path / marker, contents);
    }
    return path;
  }

  // The order matters: the environment reads the home's path, and the model keeps a reference to
  // the environment, so the environment must be built before the model and outlive it.
  testing::TemporaryFolder home;
  Environment environment{.variables = {{"HOME", home.path().string()}}};
  NewProjectCreateModel model{environment};
};

TEST_F(NewProjectCreateModelTest, TakesOnlyAnExistingFolder) {
  // Blank text, a missing path and a plain file are all refused. Padding around a path is ignored,
  // and "~" stands for the temporary home, so "~/app" is found there.
  const struct {
    std::string folder;
    bool valid;
  } cases[] = {
      {"", false},
      {"  ", false},
      {(home.path() / "missing").string(), false},
      {(home.path() / "notes.txt").string(), false},
      {(home.path() / "app").string(), true},
      {" " + (home.path() / "app").string() + "\n", true},
      {"~/app", true},
      {"~/notes.txt", false},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.folder);
    model.editFolder(test.folder);
    EXPECT_EQ(model.isFolderValid(), test.valid);
  }
}

TEST_F(NewProjectCreateModelTest, HandsOverTrimmedTextsWithTheHomeUnexpandedAndABlankAddressAsNone) {
  // The folder comes out as "~/app": trimmed, but with the tilde kept. No name was typed, so the
  // name is taken from the folder.
  model.editFolder(" ~/app\n");
  EXPECT_EQ(model.namePlaceholder(), "app");
  model.editURL("   ");
  std::optional<NewProjectChoice> choice = model.create();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->folder, "~/app");
  EXPECT_EQ(choice->name, "app");
  EXPECT_EQ(choice->browserURL, std::nullopt);

  model.editName("  Shop  ");
  model.editURL(" http://localhost:5173 ");
  choice = model.create();
  ASSERT_TRUE(choice);
  EXPECT_EQ(choice->name, "Shop");
  EXPECT_EQ(choice->browserURL, "http://localhost:5173");
}

TEST_F(NewProjectCreateModelTest, PlaceholderIsTheFoldersNameOrMyProject) {
  EXPECT_EQ(model.namePlaceholder(), "My Project");
  // This folder need not exist, since both names come from the text alone; the trailing slash does
  // not hide "trail".
  model.editFolder("/work/trail/");
  EXPECT_EQ(model.namePlaceholder(), "trail");
  EXPECT_EQ(model.effectiveName(), "trail");
}

TEST_F(NewProjectCreateModelTest, AFolderGoneBeforeCreateIsReportedUntilTheFolderIsEdited) {
  const fs::path gone = folder("gone");
  model.editFolder(gone.string());
  ASSERT_TRUE(model.isFolderValid());
  // The folder was valid a moment ago, so the refusal shows that `create` looks at the disk again.
  fs::remove(gone);
  EXPECT_EQ(model.create(), std::nullopt);
  EXPECT_EQ(model.folderError.get(), "Folder doesn't exist or isn't a directory.");
  // The new path is missing as well: the edit itself clears the message, not a folder that turned
  // out valid.
  model.editFolder(gone.string() + "x");
  EXPECT_EQ(model.folderError.get(), std::nullopt);
}

TEST_F(NewProjectCreateModelTest, APickedFolderPrefillsTheAddressFromItsKind) {
  // The last two kinds have no address. "crate" comes right after "site", so its empty result
  // shows that the 3000 address was cleared and not merely never set.
  const struct {
    const char* name;
    const char* marker;
    const char* contents;
    const char* address;
  } cases[] = {
      {"desk", "src-tauri/tauri.conf.json", "{}", "http://localhost:1420"},
      {"phone", "pubspec.yaml", "dependencies:\n  flutter:\n    sdk: flutter\n", "http://localhost:8080"},
      {"site", "package.json", "{}", "http://localhost:3000"},
      {"crate", "Cargo.toml", "", ""},
      {"plain", "", "", ""},
  };
  // Each pick replaces the earlier one's pre-fill.
  model.applyPickedFolder(folder("first", "package.json", "{}").string());
  for (const auto& test : cases) {
    SCOPED_TRACE(test.name);
    const fs::path picked = folder(test.name, test.marker, test.contents);
    model.applyPickedFolder(picked.string());
    EXPECT_EQ(model.folderPath.get(), picked.string());
    EXPECT_EQ(model.name.get(), test.name);
    EXPECT_EQ(model.defaultURL.get(), test.address);
  }
  // Filling a field from a pick does not count as an edit, which is why each pick could replace
  // the one before.
  EXPECT_FALSE(model.nameManuallyEdited());
  EXPECT_FALSE(model.urlManuallyEdited());
}

TEST_F(NewProjectCreateModelTest, APickLeavesTheFieldsTheUserTypedIn) {
  model.editName("Mine");
  model.editURL("http://localhost:9000");
  model.applyPickedFolder(folder("desk", "tauri.conf.json", "{}").string());
  EXPECT_EQ(model.name.get(), "Mine");
  EXPECT_EQ(model.defaultURL.get(), "http://localhost:9000");
  // Emptied by the user, it stays theirs.
  model.editURL("");
  model.applyPickedFolder(folder("site", "package.json", "{}").string());
  EXPECT_EQ(model.defaultURL.get(), "");
}

}  // namespace
}  // namespace vorlix

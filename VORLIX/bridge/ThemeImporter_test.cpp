/*
 * Runs importTheme on files written to a temporary folder and checks the installed text, the
 * returned name or failure, and the number of change notices. The fixture points the configuration
 * home into the same temporary folder and counts notices through its own notification center, so
 * the tests touch neither the user's themes nor the shared center.
 */
#include "bridge/ThemeImporter.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>
#include <plist/plist.h>

#include "base/testing/TemporaryFolder.h"
#include "bridge/UserThemeRegistry.h"

namespace vorlix {
namespace {

namespace fs = std::filesystem;
using Kind = ThemeImportFailure::Kind;

// A preset as iTerm2 writes it: integers where a component is whole.
constexpr std::string_view solarized_preset = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
  <key>Ansi 1 Color</key>
  <dict><key>Blue Component</key><real>0.184</real><key>Green Component</key><real>0.196</real>
        <key>Red Component</key><real>0.863</real></dict>
  <key>Background Color</key>
  <dict><key>Blue Component</key><real>0.2117647</real><key>Green Component</key><real>0.1686275</real>
        <key>Red Component</key><integer>0</integer></dict>
  <key>Cursor Color</key>
  <dict><key>Blue Component</key><integer>1</integer><key>Green Component</key><real>0.5</real>
        <key>Red Component</key><real>0.5</real></dict>
</dict>
</plist>
)";

// A file that is not there reads as empty text, so a missing theme shows up as a failed
// comparison.
std::string contentsOf(const fs::path& path) {
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

// The members build on one another in the order they are declared: environment and themes take
// their paths from root.
struct ThemeImporterTest : ::testing::Test {
  ThemeImporterTest() {
    // Counts are compared straight after an import, with no queue run between, so the tests rely
    // on the center calling its observers before post returns.
    token = center.addObserver(userThemeRegistryDidChangeNotification, nullptr, [this](const auto&) { ++notices; });
  }
  // The callback holds this, so it has to go before the fixture's members do.
  ~ThemeImporterTest() override { center.removeObserver(token); }

  fs::path picked(const std::string& name, std::string_view text) const {
    // The source files get a folder of their own, so the themes folder holds nothing but what an
    // import or a test put there.
    const fs::path path = root.path() / "picked" / name;
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }

  testing::TemporaryFolder root;
  Environment environment{.variables = {{"XDG_CONFIG_HOME", (root.path() / "deep" / "config").string()}},
                          .user = ::getuid(),
                          .accountHome = [](uid_t) { return std::optional<std::string>(); },
                          .temporaryRoot = root.path() / "tmp"};
  // Spelled out instead of asked from userThemesFolder, so the location is tested as well. Neither
  // "deep" nor "config" exists at first, so the importer has to make the whole path.
  fs::path themes = root.path() / "deep" / "config" / "nimbrel" / "themes";
  NotificationCenter center;
  ObserverToken token;
  int notices = 0;
};

// Background red is the integer 0, and 0.1686275 * 255 = 43 gives 2B. The cursor's 0.5 rounds up
// to 80, and its blue, the integer 1, gives FF. The preset has no foreground, so no line appears
// for it.
TEST_F(ThemeImporterTest, APresetIsConvertedUnderItsNameWithoutTheExtension) {
  const auto name = importTheme(picked("Solarized.itermcolors", solarized_preset), environment, center);
  ASSERT_TRUE(name) << name.error().description();
  EXPECT_EQ(*name, "Solarized");
  EXPECT_EQ(contentsOf(themes / "Solarized"),
            "background = #002B36\ncursor-color = #8080FF\npalette = 1=#DC322F\n");
  EXPECT_EQ(notices, 1);
}

TEST_F(ThemeImporterTest, EachFormIsFoundByItsExtensionOrItsContents) {
  // The rows cover an extension in capitals, a YAML scheme without a background that passes on its
  // normal black, and a core theme kept as it is, lower-case digits included. "preset.conf" has
  // its background key renamed, which leaves neither key that marks a preset; "disguised.conf" is
  // the untouched preset, found by its contents. ".conf" holds a good theme but has no name to
  // install it under.
  struct Case {
    std::string file;
    std::string text;
    std::string installed;  // empty: unrecognized
  };
  // Has one colour with each prefix, in lower case; the converted lines come out in one upper-case
  // form.
  const std::string toml = "[colors.primary]\nbackground = '#1d1f21'\n[colors.normal]\nred = '0xcc6666'\n";
  const std::string theme = "background = #123456\nforeground = #eeeeee\n";
  for (const Case& row : {
           Case{"Night.TOML", toml, "background = #1D1F21\npalette = 1=#CC6666\n"},
           Case{"Day.yml", "colors:\n  bright:\n    white: '#fafafa'\n  normal:\n    black: '#000000'\n",
                "palette = 0=#000000\npalette = 15=#FAFAFA\n"},
           Case{"mytheme.conf", theme, theme},
           Case{"preset.conf", std::string(solarized_preset).replace(solarized_preset.find("Background"), 10, "Ansi 0 Xx"),
                ""},
           Case{"disguised.conf", std::string(solarized_preset),
                "background = #002B36\ncursor-color = #8080FF\npalette = 1=#DC322F\n"},
           Case{"notes.txt", "just some words\n", ""},
           Case{".conf", theme, ""},
       }) {
    SCOPED_TRACE(row.file);
    const auto name = importTheme(picked(row.file, row.text), environment, center);
    if (row.installed.empty()) {
      ASSERT_FALSE(name);
      EXPECT_EQ(name.error().description(), "Could not recognize the theme file format.");
      continue;
    }
    ASSERT_TRUE(name) << name.error().description();
    EXPECT_EQ(contentsOf(themes / *name), row.installed);
  }
}

// The preset in the binary form, which is not UTF-8.
std::string binaryPreset() {
  plist_t root = nullptr;
  plist_from_xml(solarized_preset.data(), static_cast<std::uint32_t>(solarized_preset.size()), &root);
  char* bytes = nullptr;
  std::uint32_t length = 0;
  plist_to_bin(root, &bytes, &length);
  // Copied with its length, since the binary form may hold zero bytes, and before the library's
  // buffer is freed.
  std::string binary(bytes, length);
  plist_to_bin_free(bytes);
  plist_free(root);
  return binary;
}

// The extension ".bin" names no format and the bytes give no text, so the import can succeed only
// through the raw bytes.
TEST_F(ThemeImporterTest, InvalidUtf8IsStillTriedAsAPropertyList) {
  const std::string binary = binaryPreset();
  // Makes sure the input really is the binary form; an XML preset would pass without testing this
  // case.
  ASSERT_TRUE(binary.starts_with("bplist"));
  const auto name = importTheme(picked("odd.bin", binary), environment, center);
  ASSERT_TRUE(name) << name.error().description();
  EXPECT_EQ(*name, "odd");
}

TEST_F(ThemeImporterTest, ASecondImportReplacesTheFirst) {
  ASSERT_TRUE(importTheme(picked("Same.conf", "background = #111111\n"), environment, center));
  ASSERT_TRUE(importTheme(picked("Same.conf", "background = #222222\n"), environment, center));
  EXPECT_EQ(contentsOf(themes / "Same"), "background = #222222\n");
  EXPECT_EQ(notices, 2);
}

TEST_F(ThemeImporterTest, AFailedWriteLeavesNoFileAndPostsNothing) {
  // A folder that isn't empty stands where the theme should go, so the themes folder can be made
  // but the file cannot replace its target.
  fs::create_directories(themes / "Blocked" / "inside");
  const auto name = importTheme(picked("Blocked.conf", "background = #111111\n"), environment, center);
  ASSERT_FALSE(name);
  EXPECT_EQ(name.error().kind, Kind::writeFailed);
  EXPECT_TRUE(name.error().description().starts_with("Couldn't write the converted theme: "));
  EXPECT_TRUE(fs::is_directory(themes / "Blocked"));
  // "Blocked" is the one entry left, so the failed write has left no temporary file beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(themes), fs::directory_iterator()), 1);
  EXPECT_EQ(notices, 0);
}

TEST_F(ThemeImporterTest, AMissingFileIsUnreadable) {
  const auto name = importTheme(root.path() / "gone.conf", environment, center);
  ASSERT_FALSE(name);
  EXPECT_EQ(name.error().description(), "Couldn't read the selected file.");
}

}  // namespace
}  // namespace vorlix

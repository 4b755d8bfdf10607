#include "base/DefaultApplication.h"

#include <gtest/gtest.h>

#include "base/testing/TemporaryFolder.h"

namespace vorlix {
namespace {

// A data home holding one browser, its default for HTML, and globs whose
// case rules differ; no system folders, so nothing else answers.
struct DefaultApplicationTest : ::testing::Test {
  DefaultApplicationTest() {
    std::filesystem::create_directories(home() / "applications");
    std::filesystem::create_directories(home() / "mime");
    testing::writeFile(home() / "applications" / "fixture-browser.desktop", desktop_entry);
    // Names xdg-mime passes on as they stand, each naming a file that is
    // there, though not as a desktop file of the applications folder; it
    // passes "../escape.desktop" on only when "escape.desktop" is there too.
    std::filesystem::create_directories(home() / "applications" / "sub");
    for (const char* refused : {"escape.desktop", "applications/escape.desktop", "applications/.hidden.desktop",
                                "applications/sub/inner.desktop", "applications/not-a-desktop-file"}) {
      testing::writeFile(home() / refused, desktop_entry);
    }
    testing::writeFile(home() / "applications" / "mimeapps.list",
                       "[Default Applications]\n"
                       "text/html=fixture-browser.desktop\n"
                       "text/x-escape=../escape.desktop\n"
                       "text/x-hidden=.hidden.desktop\n"
                       "text/x-subfolder=sub/inner.desktop\n"
                       "text/x-not-desktop=not-a-desktop-file\n");
    testing::writeFile(home() / "mime" / "globs2",
                       "# comment\n"
                       "50:text/html:*.html\n"
                       "50:text/x-upper-html:*.HTML:cs\n"
                       "40:text/x-longer:*.htm*\n"
                       "60:application/x-weighty:*.weighty\n"
                       "30:text/x-light:*.weighty\n");
  }
  std::filesystem::path home() const { return folder.path() / "data"; }

  static constexpr const char* desktop_entry =
      "[Desktop Entry]\nType=Application\nName=Fixture\nExec=true %u\nMimeType=text/html;\n";

  // The process's surroundings but for the XDG folders and the desktop,
  // which xdg-mime would otherwise ask.
  Environment surroundings() const {
    Environment environment = Environment::process();
    environment.variables.erase("XDG_CURRENT_DESKTOP");
    environment.variables.erase("DE");
    environment.variables.insert_or_assign("XDG_DATA_HOME", home().string());
    environment.variables.insert_or_assign("XDG_DATA_DIRS", (folder.path() / "none").string());
    environment.variables.insert_or_assign("XDG_CONFIG_HOME", (folder.path() / "config").string());
    return environment;
  }

  testing::TemporaryFolder folder;
  const Environment environment = surroundings();
};

TEST_F(DefaultApplicationTest, TheDefaultsDesktopFileIsFoundInTheDataFolders) {
  const std::string url = "file://" + (home() / "applications" / "fixture-browser.desktop").string();
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"text/html", url},
      {"public.html", url},
      {"application/x-nothing-opens-this", std::nullopt},
      {"public.unknown-identifier", std::nullopt},
      // Desktop file names that would lead out of the applications folder,
      // into a subfolder, to a hidden file or to no desktop file at all.
      {"text/x-escape", std::nullopt},
      {"text/x-subfolder", std::nullopt},
      {"text/x-hidden", std::nullopt},
      {"text/x-not-desktop", std::nullopt},
  };
  for (const auto& [type, expected] : cases) EXPECT_EQ(defaultApplicationURL(type, environment), expected) << type;
}

TEST_F(DefaultApplicationTest, ExtensionsFollowTheGlobsRules) {
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {"html", "text/html"},
      // The case-sensitive pattern wins the tie over the folded one.
      {"HTML", "text/x-upper-html"},
      {"Html", "text/html"},
      {"htmlx", "text/x-longer"},
      {"weighty", "application/x-weighty"},
      {"unknown", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [extension, mime] : cases) EXPECT_EQ(mimeTypeForExtension(extension, environment), mime) << extension;
  const std::string url = "file://" + (home() / "applications" / "fixture-browser.desktop").string();
  EXPECT_EQ(defaultApplicationURLForExtension("html", environment), url);
  EXPECT_EQ(defaultApplicationURLForExtension("HTML", environment), std::nullopt);
  EXPECT_EQ(defaultApplicationURLForExtension("unknown", environment), std::nullopt);
}

}  // namespace
}  // namespace vorlix

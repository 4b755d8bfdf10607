#include "platform/ResourcesDir.h"

#include <gtest/gtest.h>
#include <libintl.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/TestEnvironment.h"
#include "support/LogCapture.h"
#include "support/TemporaryDirectory.h"

namespace nimbrel::platform {
namespace {

using nimbrel::testing::TemporaryDirectory;

void touch(const std::string& path) {
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::ofstream(path) << "";
}

std::optional<std::string> found(std::string_view executable) {
  const Result<std::optional<AllocatedPath>> dir = findResourcesDirFrom(heapAllocator(), executable);
  EXPECT_TRUE(dir.has_value());
  if (!dir || !*dir) return std::nullopt;
  return std::string((*dir)->view());
}

struct LayoutCase {
  const char* entry;       // the compiled terminfo entry made in the fixture
  const char* executable;  // the executable's path inside the fixture
  const char* expected;    // the resources folder, inside the fixture; null for none
};

TEST(ResourcesDir, FindsBundleAndPrefixLayoutsFromTheExecutable) {
  const LayoutCase cases[] = {
      {"B/Contents/Resources/terminfo/78/xterm-nimbrel", "B/Contents/MacOS/prog", "B/Contents/Resources/nimbrel"},
      {"P/share/terminfo/78/xterm-nimbrel", "P/bin/prog", "P/share/nimbrel"},
      {"P/share/terminfo/x/xterm-nimbrel", "P/bin/prog", "P/share/nimbrel"},
      {"P/share/terminfo/x/xterm-nimbrel", "P/bin//prog", "P/share/nimbrel"},
      // The nearest folder wins; the walk goes on up to the root.
      {"P/share/terminfo/x/xterm-nimbrel", "P/lib/exec/deep/prog", "P/share/nimbrel"},
      // Another entry, or the entry's folder in the wrong place, is no find.
      {"P/share/terminfo/x/xterm", "P/bin/prog", nullptr},
      {"P/share/nimbrel/terminfo/x/xterm-nimbrel", "P/bin/prog", nullptr},
  };
  for (const LayoutCase& c : cases) {
    SCOPED_TRACE(c.entry);
    TemporaryDirectory fixture;
    touch(fixture / c.entry);
    const std::optional<std::string> expected =
        c.expected != nullptr ? std::optional(fixture / c.expected) : std::nullopt;
    EXPECT_EQ(found(fixture / c.executable), expected);
  }
}

TEST(ResourcesDir, AProbePathPastItsBufferIsAnError) {
  const std::string executable = "/" + std::string(1000, 'd') + "/bin/prog";
  EXPECT_EQ(findResourcesDirFrom(heapAllocator(), executable).error(), Error::NoSpaceLeft);
  EXPECT_EQ(found("prog"), std::nullopt);
}

TEST(ResourcesDir, TheVariableWinsUncheckedUnlessEmpty) {
  testing::TestEnvironment environment;
  environment.variables["NIMBREL_RESOURCES_DIR"] = "/nowhere/nimbrel";
  const Result<std::optional<AllocatedPath>> set = findResourcesDir(heapAllocator(), environment);
  ASSERT_TRUE(set && *set);
  EXPECT_EQ((*set)->view(), "/nowhere/nimbrel");

  // Empty counts as unset: the search from this test program, whose build
  // folder holds the compiled entry under share/terminfo.
  environment.variables["NIMBREL_RESOURCES_DIR"] = "";
  const Result<std::optional<AllocatedPath>> empty = findResourcesDir(heapAllocator(), environment);
  ASSERT_TRUE(empty && *empty);
  const std::filesystem::path build_folder = std::filesystem::canonical("/proc/self/exe").parent_path();
  EXPECT_EQ((*empty)->view(), (build_folder / "share/nimbrel").string());
}

TEST(ResourcesDir, TranslationsBindToTheSiblingLocaleFolder) {
  bindTranslations("/opt/B/Contents/Resources/nimbrel/");
  EXPECT_STREQ(bindtextdomain(translation_domain, nullptr), "/opt/B/Contents/Resources/locale");

  nimbrel::testing::LogCapture captured;
  bindTranslations("nimbrel");
  EXPECT_EQ(captured.lines(),
            std::vector<std::string>{"warning: failed to init i18n, translations will not be available "
                                     "err=error.InvalidResourcesDir"});
}

}  // namespace
}  // namespace nimbrel::platform

/*
 * Checks Path::expand against real files in a temporary directory, with HOME supplied by a test
 * environment. The fixture builds the tree, and its expand() returns the result, the changed path
 * and the recorded diagnostics together. The tests tell two kinds of failure apart: a path that
 * cannot be expanded still gives success, with an empty path and one diagnostic, while a bad base
 * or a refused allocation makes the result an error.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/Arena.h"
#include "config/Path.h"
#include "platform/TestEnvironment.h"
#include "support/TemporaryDirectory.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr Path::Kind optional = Path::Kind::optional;
constexpr Path::Kind required = Path::Kind::required;

// A configuration directory "conf" holding a shader, a link to it and a
// named pipe, beside a home directory "home".
class PathExpand : public ::testing::Test {
 protected:
  void SetUp() override {
    fs::create_directory(temporary.path() / "conf");
    fs::create_directory(temporary.path() / "home");
    std::ofstream(temporary / "conf/s.glsl");
    // The target is relative to the link's own directory, so the link leads to conf/s.glsl.
    fs::create_symlink("s.glsl", temporary.path() / "conf/link");
    // Opening a pipe for reading normally blocks until a writer appears, so an expansion that did
    // so would hang the test.
    ASSERT_EQ(mkfifo((temporary / "conf/fifo").c_str(), 0600), 0);
    environment.variables["HOME"] = temporary / "home";
  }

  struct Expanded {
    Result<void> result;
    Path path;
    std::vector<std::string> diagnostics;
  };

  // The diagnostic list takes its memory from the fixture's arena, not from `allocator`, so a
  // failing allocator affects only what Path::expand itself allocates.
  Expanded expand(Path path, std::string_view base, Allocator& allocator) {
    DiagnosticList diagnostics(arena);
    // Braced initializers are evaluated in order, so the second one copies `path` after the call
    // has changed it.
    Expanded expanded{path.expand(allocator, base, diagnostics, environment), path, {}};
    // The texts are copied into strings because the list ends with this call.
    for (std::size_t i = 0; i < diagnostics.size(); ++i) expanded.diagnostics.emplace_back(diagnostics.text(i));
    return expanded;
  }

  Expanded expand(Path path, std::string_view base) { return expand(path, base, arena); }

  testing::TemporaryDirectory temporary;
  platform::testing::TestEnvironment environment;
  Arena arena;
};

TEST_F(PathExpand, MakesPathsAbsolute) {
  const std::string conf = temporary / "conf";
  const std::string home = temporary / "home";
  // Files that exist come back as their real path, missing ones joined by text. For
  // "a/../../b/./c" the first ".." removes "a", the second removes "conf", and "b/c" lands in the
  // temporary directory. The home rows succeed although "home" is empty, so that form does not
  // need the file to exist.
  const struct {
    Path path;
    std::string expected;
  } cases[] = {
      {{"~/s.glsl", required}, home + "/s.glsl"},
      {{"~/", optional}, home + "/"},
      {{"s.glsl", required}, conf + "/s.glsl"},
      {{"./s.glsl", required}, conf + "/s.glsl"},
      {{"link", required}, conf + "/s.glsl"},  // links are resolved
      {{"fifo", required}, conf + "/fifo"},    // a named pipe is never opened for reading
      {{"missing.glsl", required}, conf + "/missing.glsl"},
      {{"../s.glsl", required}, temporary / "s.glsl"},  // missing: joined by text
      {{"a/../../b/./c", optional}, temporary / "b/c"},
      {{"~", required}, conf + "/~"},  // not a home form
      {{"~tester/s.glsl", required}, conf + "/~tester/s.glsl"},
      {{"/abs/s.glsl", required}, "/abs/s.glsl"},
      {{"", required}, ""},
  };
  for (const auto& c : cases) {
    const Expanded expanded = expand(c.path, conf);
    EXPECT_TRUE(expanded.result) << c.path.path;
    EXPECT_EQ(expanded.path, (Path{c.expected, c.path.kind})) << c.path.path;
    // Expanded paths end in a zero written by the expansion; the absolute and empty rows come back
    // as given and end in their literal's zero.
    EXPECT_EQ(expanded.path.path.data()[expanded.path.path.size()], '\0');
    EXPECT_THAT(expanded.diagnostics, IsEmpty()) << c.path.path;
  }
}

// Only a path that exists becomes absolute here. A missing one is joined to the empty base and
// stays relative, so the working directory must hold no "missing".
TEST_F(PathExpand, AnEmptyBaseIsTheWorkingDirectory) {
  EXPECT_EQ(expand({".", required}, "").path.path, fs::current_path().string());
  EXPECT_EQ(expand({"missing/x", optional}, "").path, (Path{"missing/x", optional}));
  // The first ".." removes "missing"; the second has nothing left to remove and is kept.
  EXPECT_EQ(expand({"missing/../../x", required}, "").path.path, "../x");
}

TEST_F(PathExpand, APathThatCannotBeExpandedIsRecordedAndEmptied) {
  const std::string long_home = "/" + std::string(1016, 'h');  // 1017 bytes and "/s.glsl" fill 1024
  // A name this long fails with an error other than FileNotFound, so no join by text is tried.
  const std::string long_name(PATH_MAX, 'n');
  // An empty `diagnostic` means that none is expected. The first two rows sit on either side of
  // the 1024-byte buffer, and "s.glsl/x" goes through a regular file, which gives NotDir and not
  // FileNotFound.
  const struct {
    std::optional<std::string> home;
    Path path;
    std::string expected;
    std::string diagnostic;
  } cases[] = {
      {long_home, {"~/s.glsl", required}, long_home + "/s.glsl", ""},
      {long_home,
       {"~/s.glslx", optional},
       "",
       "error expanding home directory for path ~/s.glslx: error.BufferTooSmall"},
      {"/" + std::string(1024, 'h'),
       {"~/x", required},
       "",
       "error expanding home directory for path ~/x: error.BufferTooSmall"},
      {temporary / "home", {"s.glsl/x", optional}, "", "error resolving file path s.glsl/x: error.NotDir"},
      {temporary / "home", {long_name, required}, "", "error resolving file path " + long_name + ": error.NameTooLong"},
  };
  for (const auto& c : cases) {
    environment.variables["HOME"] = *c.home;
    const Expanded expanded = expand(c.path, temporary / "conf");
    EXPECT_TRUE(expanded.result);
    // Giving up resets the whole path, so an optional one comes back as required.
    EXPECT_EQ(expanded.path, (Path{c.expected, c.expected.empty() ? required : c.path.kind}));
    if (c.diagnostic.empty()) {
      EXPECT_THAT(expanded.diagnostics, IsEmpty());
    } else {
      EXPECT_THAT(expanded.diagnostics, ElementsAre(c.diagnostic));
    }
  }
}

TEST_F(PathExpand, NoHomeDirectoryIsRecorded) {
  environment.variables.erase("HOME");
  environment.uid = 4'000'000'000u;
  // An account for this user id could still supply a home directory, so the test needs an id
  // without one and is skipped where the id is in use.
  if (getpwuid(environment.uid) != nullptr) GTEST_SKIP() << "that user id has an account";
  const Expanded expanded = expand({"~/s.glsl", optional}, temporary / "conf");
  EXPECT_TRUE(expanded.result);
  EXPECT_EQ(expanded.path, Path{});
  EXPECT_THAT(expanded.diagnostics,
              ElementsAre("error expanding home directory for path ~/s.glsl: error.HomeDetectionFailed"));
}

TEST_F(PathExpand, ABaseThatIsNoDirectoryEndsTheExpansion) {
  // The first base is 1024 bytes, one more than the limit, and is refused before it is opened.
  const struct {
    std::string base;
    Error error;
  } cases[] = {
      {"/" + std::string(1023, 'b'), Error::NameTooLong},
      {temporary / "missing", Error::FileNotFound},
      {temporary / "conf/s.glsl", Error::NotDir},
      {temporary / "conf/fifo", Error::NotDir},
  };
  for (const auto& c : cases) {
    // The path has to be relative: absolute and "~/" paths return before the base is looked at.
    const Expanded expanded = expand({"s.glsl", required}, c.base);
    EXPECT_EQ(expanded.result, fail(c.error)) << c.base;
    EXPECT_EQ(expanded.path, (Path{"s.glsl", required}));
    EXPECT_THAT(expanded.diagnostics, IsEmpty());
  }
}

TEST_F(PathExpand, RunningOutOfMemoryEndsTheExpansion) {
  // Each path reaches a different allocation: the copy of the home path, the copy of the real
  // path, the join by text, and the message of a diagnostic.
  for (const Path path :
       {Path{"~/s.glsl", required}, Path{"s.glsl", required}, Path{"missing", required}, Path{"s.glsl/x", required}}) {
    testing::FailingAllocator allocator(1);
    EXPECT_EQ(expand(path, temporary / "conf", allocator).result, fail(Error::OutOfMemory)) << path.path;
  }
}

}  // namespace
}  // namespace nimbrel::config

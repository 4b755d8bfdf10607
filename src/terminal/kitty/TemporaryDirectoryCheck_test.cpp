/*
 * Checks checkTemporaryDirectory first with a table of paths and variables that text comparison
 * can settle, then with real directories and a symbolic link, where the variable's directory has
 * to be resolved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/TestEnvironment.h"
#include "terminal/kitty/Media.h"
#include "terminal/kitty/TestImages.h"

namespace nimbrel::terminal::kitty::graphics {
namespace {

using Variables = std::map<std::string, std::string, std::less<>>;

// The environment holds just the given variables, so the TMPDIR of the process running the tests
// has no influence.
Result<void> check(std::string_view path, Variables variables) {
  platform::testing::TestEnvironment environment;
  environment.variables = std::move(variables);
  return checkTemporaryDirectory(path, environment);
}

const Result<void> inside{};
// Results are compared whole, so a refusal with another error code fails the test too.
const Result<void> outside = fail(Error::TemporaryFileNotInTempDir);

TEST(TemporaryDirectoryCheck, PathsInsideOnAComponentBoundary) {
  // Nothing under /srv has to exist: a textual match is accepted without touching the file system,
  // and a directory that does not resolve leaves the path outside.
  const struct {
    std::string_view path;
    Variables variables;
    Result<void> expected;
    const char* why;
  } cases[] = {
      {"/tmp/a", {}, inside, "the default"},
      {"/tmp/sub/a", {}, inside, "deeper"},
      {"/tmpfoo/a", {}, outside, "a sibling whose name begins with tmp"},
      {"/tmp", {}, outside, "the directory itself"},
      {"/dev/shm/a", {}, inside, "shared memory"},
      {"/dev/shmx/a", {}, outside, "a sibling of it"},
      {"/srv/t/a", {{"TMPDIR", "/srv/t"}}, inside, "TMPDIR"},
      {"/srv/t/a", {{"TMPDIR", "/srv/t///"}}, inside, "TMPDIR with trailing slashes"},
      {"/srv/tx/a", {{"TMPDIR", "/srv/t"}}, outside, "a sibling of TMPDIR"},
      {"/srv/t/a", {{"TMP", "/srv/t"}}, inside, "TMP when TMPDIR is unset"},
      {"/srv/t/a", {{"TMPDIR", "/other"}, {"TMP", "/srv/t"}}, outside, "TMPDIR before TMP"},
      {"/srv/a", {{"TMPDIR", ""}}, outside, "empty TMPDIR means /tmp, not everything"},
      {"/srv/a", {{"TMPDIR", "/"}}, outside, "so does the root"},
      {"/srv/a", {{"TMPDIR", "///"}}, outside, "and the root written long"},
      {"/tmp/a", {{"TMPDIR", "/"}}, inside, "/tmp stays a temporary directory"},
      {"/tmp/a", {{"TMPDIR", "/srv/t"}}, inside, "whatever TMPDIR says"},
      {"/srv/t/a", {{"TMPDIR", "/srv/t/../nowhere"}}, outside, "unresolvable"},
  };
  for (const auto& c : cases) EXPECT_EQ(check(c.path, c.variables), c.expected) << c.path << " (" << c.why << ")";
}

TEST(TemporaryDirectoryCheck, TheVariableIsAlsoComparedResolved) {
  // Lies outside /tmp and /dev/shm; inside them each path would be accepted before the variable is
  // looked at.
  const graphics::testing::LocalDirectory local;
  std::filesystem::create_directory(local.path() / "real");
  // The target is relative to the link's own directory, so "link" leads to its sibling "real".
  std::filesystem::create_directory_symlink("real", local.path() / "link");
  // "link" is no prefix of "real/a", so only the resolved comparison can accept it. The file "a"
  // need not exist, since just the directory is resolved.
  EXPECT_EQ(check(local / "real/a", {{"TMPDIR", local / "link"}}), inside);
  EXPECT_EQ(check(local / "real/a", {{"TMPDIR", local / "real/../real"}}), inside);
  // The component boundary holds for the resolved directory as well.
  EXPECT_EQ(check(local / "realx/a", {{"TMPDIR", local / "link"}}), outside);
  // The root reached through ".." is the root all the same.
  EXPECT_EQ(check(local / "real/a", {{"TMPDIR", local / "real/../../../../../../../.."}}), outside);
}

}  // namespace
}  // namespace nimbrel::terminal::kitty::graphics

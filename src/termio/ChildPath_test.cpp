/*
 * Checks the folder cut from a path with a table of cases, and the limits of build with exactly
 * the capacity, one byte more and no pieces at all.
 */
#include "termio/ChildPath.h"

#include <gtest/gtest.h>

#include <string>

namespace nimbrel::termio {
namespace {

TEST(ChildPath, ParentDirOfPaths) {
  const struct {
    std::string_view path;
    std::optional<std::string_view> parent;
    const char* why;
  } cases[] = {
      {"/Applications/X.app/Contents/Resources/nimbrel", "/Applications/X.app/Contents/Resources", "plain"},
      {"/usr/lib/nimbrel//", "/usr/lib", "trailing slashes ignored"},
      {"/usr//lib", "/usr/", "only the last slash is cut"},
      {"/nimbrel", "/", "a slash at the start is the root"},
      {"/", std::nullopt, "nothing left but slashes"},
      {"///", std::nullopt, "nothing left but slashes"},
      {"", std::nullopt, "empty"},
      {"nimbrel", std::nullopt, "no slash"},
      {"nimbrel/", std::nullopt, "no slash before the name"},
      {"a/b", "a", "relative"},
  };
  for (const auto& c : cases) EXPECT_EQ(parentDir(c.path), c.parent) << c.why << ": " << c.path;
}

TEST(ChildPath, BuildsUpToTheCapacity) {
  ChildPath path;
  // The string has 1020 bytes, so "/bin" fills the buffer to 1024 and the "/" after it is one byte
  // too many.
  const std::string full(ChildPath::capacity - 4, 'a');
  EXPECT_EQ(path.build({full, "/bin"}), full + "/bin");
  EXPECT_EQ(path.build({full, "/bin", "/"}), fail(Error::NoSpaceLeft));
  // The failed build before this leaves nothing behind that matters, as each build starts again at
  // length 0.
  EXPECT_EQ(path.build({}), "");
}

}  // namespace
}  // namespace nimbrel::termio

/*
 * A table of paths with the directory expected for each, from nested files and a trailing slash to
 * a file at the root, a bare name and an empty path.
 */
#include "config/ConfigFile.h"

#include <gtest/gtest.h>

namespace nimbrel::config::file {
namespace {

TEST(ConfigFile, DirectoryOfAFile) {
  const struct {
    std::string_view path;
    std::string_view directory;
  } cases[] = {
      {"/home/u/.config/nimbrel/config", "/home/u/.config/nimbrel"},
      {"/home/u/theme/", "/home/u"},  // trailing "/" first
      {"/config", "/"},
      {"sub/config", "sub"},
      {"config", ""},  // the working directory
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(directoryOf(c.path), c.directory) << c.path;
}

}  // namespace
}  // namespace nimbrel::config::file

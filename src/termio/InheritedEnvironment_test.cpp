/*
 * Tests the child's environment with a table of process lists and the exact map each must yield,
 * then with the real process environment, and checks the ids drawn for surfaces. Whole maps are
 * compared, so a variable that wrongly survives fails a case just as a missing one does.
 */
#include "termio/InheritedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "termio/TestEnv.h"

namespace nimbrel::termio {
namespace {

using testing::Variables;

// The default id 0x2a shows up in the expected maps as fourteen zeros and "2a", padded to sixteen
// digits.
Variables inherited(std::vector<const char*> variables, std::uint64_t id = 0x2a) {
  return testing::variables(inheritedEnvironment(heapAllocator(), variables, id).value());
}

TEST(InheritedEnvironment, KeepsTheUsersVariablesAndDropsTheLaunchers) {
  const struct {
    std::vector<const char*> process;
    Variables child;
    const char* why;
  } cases[] = {
      {{"HOME=/home/ann", "EMPTY=", "EQ=a=b", "NOEQUALS"},
       {{"HOME", "/home/ann"}, {"EMPTY", ""}, {"EQ", "a=b"}, {"NIMBREL_SURFACE_ID", "0x000000000000002a"}},
       "values after the first '='; a name without '=' is skipped"},
      {{"LD_LIBRARY_PATH=/x", "DYLD_LIBRARY_PATH=/y", "XPC_SERVICE_NAME=s"},
       {{"LD_LIBRARY_PATH", "/x"},
        {"DYLD_LIBRARY_PATH", "/y"},
        {"XPC_SERVICE_NAME", "s"},
        {"NIMBREL_SURFACE_ID", "0x000000000000002a"}},
       "started normally, loader variables reach the child"},
      {{"__XCODE_BUILT_PRODUCTS_DIR_PATHS=/b", "__XPC_DYLD_LIBRARY_PATH=1", "DYLD_FRAMEWORK_PATH=2",
        "DYLD_INSERT_LIBRARIES=3", "DYLD_LIBRARY_PATH=4", "LD_LIBRARY_PATH=5", "SECURITYSESSIONID=6",
        "XPC_SERVICE_NAME=7", "PATH=/bin"},
       {{"PATH", "/bin"}, {"NIMBREL_SURFACE_ID", "0x000000000000002a"}},
       "started from the development environment, none of them does"},
      {{"VORLIX_MAC_LAUNCH_SOURCE=app", "LANGUAGE=de:en", "NIMBREL_LOG=stderr"},
       {{"LANGUAGE", "de:en"}, {"NIMBREL_SURFACE_ID", "0x000000000000002a"}},
       "the launch source and the log switch go; LANGUAGE is the user's and stays"},
      {{"NIMBREL_SURFACE_ID=0xold"}, {{"NIMBREL_SURFACE_ID", "0x000000000000002a"}}, "a parent's id is replaced"},
  };
  for (const auto& c : cases) EXPECT_EQ(inherited(c.process), c.child) << c.why;
  // An empty list still yields the id, and a number that fills all sixteen digits is written
  // without padding.
  EXPECT_EQ(inherited({}, 0xfedcba9876543210)["NIMBREL_SURFACE_ID"], "0xfedcba9876543210");
}

TEST(InheritedEnvironment, ReadsTheProcessEnvironment) {
  ::setenv("NIMBREL_INHERITED_TEST", "v=1", 1);
  const Variables child = testing::variables(inheritedEnvironment(heapAllocator(), processVariables(), 1).value());
  ::unsetenv("NIMBREL_INHERITED_TEST");
  // The value holds an '=' of its own, so this also covers the split at the first one.
  EXPECT_EQ(child.at("NIMBREL_INHERITED_TEST"), "v=1");
}

TEST(InheritedEnvironment, SurfaceIdsAreNonzeroAndDiffer) {
  std::set<std::uint64_t> ids;
  // Sixteen draws make 120 pairs, each equal with a chance of 1 in 2^64, so a repeat points to a
  // broken source rather than bad luck.
  for (int i = 0; i < 16; ++i) ids.insert(newSurfaceId().value());
  EXPECT_EQ(ids.size(), 16u);
  EXPECT_FALSE(ids.contains(0));
}

}  // namespace
}  // namespace nimbrel::termio

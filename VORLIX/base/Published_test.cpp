/*
 * Checks when a published value reaches its listeners, both through the bare signal and through
 * observe.
 */
#include "base/Published.h"

#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace vorlix {
namespace {

using ::testing::ElementsAre;

TEST(Published, EmitsOncePerChangeAndNeverForAnEqualValue) {
  Published<std::string> title{"a"};
  std::vector<std::string> seen;
  const Connection connection = title.changed.connect([&](const std::string& value) { seen.push_back(value); });
  // Three of the six calls repeat the current value, the first "a" included, so three emissions
  // remain.
  for (const char* value : {"a", "b", "b", "c", "a", "a"}) title.set(value);
  EXPECT_THAT(seen, ElementsAre("b", "c", "a"));
  EXPECT_EQ(title.get(), "a");
}

TEST(Published, ObserveGivesTheCurrentValueAndThenEachNewOne) {
  Published<int> count{3};
  std::vector<int> seen;
  const Connection connection = count.observe([&](int value) { seen.push_back(value); });
  // Equal to the current value: the 3 in the result comes from observe itself.
  count.set(3);
  count.set(4);
  EXPECT_THAT(seen, ElementsAre(3, 4));
}

}  // namespace
}  // namespace vorlix

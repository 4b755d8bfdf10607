#include "termio/EnvMap.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "support/TestAllocators.h"

namespace nimbrel::termio {
namespace {

std::map<std::string, std::string> contents(const EnvMap& env) {
  std::map<std::string, std::string> variables;
  for (const EnvMap::Entry& entry : env.entries()) {
    EXPECT_TRUE(variables.emplace(entry.name, entry.value).second) << "twice: " << entry.name;
    EXPECT_EQ(entry.name.data()[entry.name.size()], '\0');
    EXPECT_EQ(entry.value.data()[entry.value.size()], '\0');
  }
  return variables;
}

TEST(EnvMap, PutReplacesAndRemoveForgets) {
  testing::CountingAllocator allocator;
  {
    EnvMap env(allocator);
    std::string value = "one";
    ASSERT_TRUE(env.put("A", value));
    value = "xxx";  // the map holds a copy
    ASSERT_TRUE(env.put("B", ""));
    ASSERT_TRUE(env.put("A", "two"));
    // A value taken from the map itself survives its own replacement.
    ASSERT_TRUE(env.put("C", *env.get("A")));
    ASSERT_TRUE(env.put("C", *env.get("C")));
    ASSERT_TRUE(env.putJoined("C", {*env.get("C"), ":", *env.get("A"), ""}));
    env.remove("B");
    env.remove("absent");
    EXPECT_EQ(contents(env), (std::map<std::string, std::string>{{"A", "two"}, {"C", "two:two"}}));
    EXPECT_EQ(env.get("B"), std::nullopt);
    EXPECT_EQ(env.get("a"), std::nullopt);
    ASSERT_TRUE(env.put("B", "back"));
    EXPECT_EQ(env.get("B"), "back");
    EXPECT_EQ(env.get(""), std::nullopt);
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

TEST(EnvMap, OutOfMemoryLeavesTheMapAsItWas) {
  // Every allocation of a put fails in turn: a new name needs its value, its
  // name and maybe room in the list; a known one only its value.
  for (std::size_t fail_at = 1; fail_at <= 8; ++fail_at) {
    testing::FailingAllocator allocator(fail_at);
    {
      EnvMap env(allocator);
      bool failed = false;
      for (int i = 0; i < 9 && !failed; ++i) {
        const std::string name = "N" + std::to_string(i % 3);
        const auto before = contents(env);
        if (!env.put(name, "v" + std::to_string(i))) {
          failed = true;
          EXPECT_EQ(contents(env), before) << fail_at;
        }
      }
      EXPECT_EQ(failed, allocator.failed()) << fail_at;
    }
    EXPECT_EQ(allocator.live_bytes, 0u) << fail_at;
  }
}

TEST(EnvMap, MovedMapKeepsTheEntries) {
  testing::CountingAllocator allocator;
  {
    EnvMap env(allocator);
    ASSERT_TRUE(env.put("A", "1"));
    EnvMap moved(std::move(env));
    EXPECT_EQ(moved.get("A"), "1");
  }
  EXPECT_EQ(allocator.live_bytes, 0u);
}

}  // namespace
}  // namespace nimbrel::termio

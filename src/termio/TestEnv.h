#pragma once

// Environment maps for tests, made from and read back into standard maps.

#include <map>
#include <string>

#include <gtest/gtest.h>

#include "termio/EnvMap.h"

namespace nimbrel::termio::testing {

using Variables = std::map<std::string, std::string>;

inline EnvMap envMap(const Variables& variables, Allocator& allocator = heapAllocator()) {
  EnvMap env(allocator);
  for (const auto& [name, value] : variables) EXPECT_TRUE(env.put(name, value));
  return env;
}

inline Variables variables(const EnvMap& env) {
  Variables read;
  for (const EnvMap::Entry& entry : env.entries()) read.emplace(entry.name, entry.value);
  return read;
}

}  // namespace nimbrel::termio::testing

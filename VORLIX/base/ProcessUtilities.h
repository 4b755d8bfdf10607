#pragma once

// Small process-level helpers: text to a descriptor or stream, C strings
// for the core, and work handed to the blocking pool.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/BlockingPool.h"

namespace vorlix {

// The text's UTF-8 bytes, all of them: short writes are repeated and EINTR
// retried. False when the descriptor or stream fails.
bool writeText(int fd, std::string_view text);
bool writeText(std::FILE* stream, std::string_view text);

// Calls `body` with pointers to the strings' NUL-terminated forms, in order;
// they are valid only while it runs.
template <class Body>
decltype(auto) withCStrings(const std::vector<std::string>& strings, Body&& body) {
  std::vector<const char*> pointers;
  pointers.reserve(strings.size());
  for (const std::string& text : strings) pointers.push_back(text.c_str());
  return std::forward<Body>(body)(static_cast<const std::vector<const char*>&>(pointers));
}

// Runs `work` later on a thread of the blocking pool of that class.
inline void runOnGlobalQueue(Qos qos, std::function<void()> work) { BlockingPool::shared().submit(qos, std::move(work)); }

}  // namespace vorlix

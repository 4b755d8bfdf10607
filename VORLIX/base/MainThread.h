#pragma once

// The application's objects live on one thread. The GUI's main and each test
// main adopt that thread once; code that must run there asserts it.

#include <string_view>

namespace vorlix {

struct MainThread {
  // Makes the calling thread the main thread.
  static void adopt();
};

// False before a thread was adopted.
bool isMainThread();

// Off the main thread: logs "not on the main thread: <where>" and aborts, in
// every build.
void assertMainThread(std::string_view where);

}  // namespace vorlix

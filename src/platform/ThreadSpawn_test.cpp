/*
 * Names a new thread and reads back through /proc what the kernel kept.
 */
#include "platform/ThreadSpawn.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <thread>

namespace nimbrel::platform {
namespace {

std::string ownName() {
  std::ifstream comm("/proc/thread-self/comm");
  std::string name;
  std::getline(comm, name);
  return name;
}

TEST(NameThread, ANameLongerThanTheKernelTakesIsCutTo15Bytes) {
  for (const auto& [given, shown] : {std::pair{"renderer", "renderer"}, {"frame_completion", "frame_completio"}}) {
    std::string seen;
    // A separate thread keeps the test runner's own name intact; join() makes `seen` ready to
    // read.
    std::thread([&, given = given] {
      nameThread(given);
      seen = ownName();
    }).join();
    EXPECT_EQ(seen, shown);
  }
}

}  // namespace
}  // namespace nimbrel::platform

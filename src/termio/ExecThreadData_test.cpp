/*
 * Checks that queueWrite drops bytes once `exited` is set, with a pipe in place of the
 * pseudo-terminal: one write is queued, the loop runs until it has nothing left to do, and the
 * pipe's other end is read.
 */
#include "termio/ExecThreadData.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "termio/TestPtyPair.h"

namespace nimbrel::termio {
namespace {

// What reaches the descriptor of one write queued with `exited` as given.
std::string written(bool exited) {
  testing::TermioFixture fixture;
  platform::EventLoop loop = *platform::EventLoop::init();
  ExecThreadData data(loop, fixture.termio);
  int ends[2];
  if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) return "no pipe";
  data.writer.fd = ends[1];
  data.exited = exited;
  const std::string_view bytes = "to the child";
  EXPECT_TRUE(queueWrite(data, {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()}, false));
  EXPECT_TRUE(loop.run(platform::RunMode::until_done));
  char buffer[64];
  // The read end does not block, so an empty pipe gives -1 at once and a dropped write comes back
  // as "".
  const ssize_t count = ::read(ends[0], buffer, sizeof buffer);
  ::close(ends[0]);
  ::close(ends[1]);
  return count > 0 ? std::string(buffer, std::size_t(count)) : "";
}

TEST(ExecThreadData, WritesAfterTheChildExitedAreDropped) {
  EXPECT_EQ(written(false), "to the child");
  EXPECT_EQ(written(true), "");
}

}  // namespace
}  // namespace nimbrel::termio

// The reader over a pseudo-terminal pair, without an io thread: output is
// processed as it comes, and a child that writes and closes at once loses
// nothing, although Linux reports the hang-up while its output is queued.

#include "termio/IoReader.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "support/LogCapture.h"
#include "termio/TestPtyPair.h"

namespace nimbrel::termio {
namespace {

using testing::eventually;

TEST(IoReader, WriteThenCloseNeverLosesTheLastBytes) {
  testing::TermioFixture t;
  nimbrel::testing::LogCapture captured;
  for (int round = 0; round < 200; ++round) {
    const auto [master, slave] = testing::openPtyPair();
    ASSERT_GE(master, 0);
    IoReader reader;
    ASSERT_TRUE(reader.start(master, t.termio));
    // A full screen of text then the marker, all in one write before closing.
    const std::string marker = fmt::format("\r\nround {} done", round);
    const std::string output = std::string(120, '.') + marker;
    ASSERT_EQ(::write(slave, output.data(), output.size()), ssize_t(output.size()));
    ::close(slave);
    EXPECT_TRUE(eventually([&] { return t.row(3) == marker.substr(2); })) << "round " << round;
    reader.stop();
    ::close(master);
  }
  for (const std::string& line : captured.lines()) {
    EXPECT_THAT(line, ::testing::AnyOf("info(io_exec): io reader exiting",
                                       "info(io_exec): pty fd closed, read thread exiting",
                                       "info(io_exec): read thread got quit signal"));
  }
}

TEST(IoReader, TheQuitSignalEndsItWhileTheChildSideStaysOpen) {
  testing::TermioFixture t;
  const auto [master, slave] = testing::openPtyPair();
  ASSERT_GE(master, 0);
  nimbrel::testing::LogCapture captured;
  IoReader reader;
  ASSERT_TRUE(reader.start(master, t.termio));
  ASSERT_EQ(::write(slave, "up", 2), 2);
  ASSERT_TRUE(eventually([&] { return t.row(0) == "up"; }));
  reader.stop();
  EXPECT_FALSE(reader.running());
  EXPECT_THAT(captured.lines(), ::testing::ElementsAre("info(io_exec): read thread got quit signal"));
  ::close(slave);
  ::close(master);
}

}  // namespace
}  // namespace nimbrel::termio

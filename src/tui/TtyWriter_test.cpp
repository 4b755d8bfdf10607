/*
 * Runs the buffered writer against a real pipe, so that what has reached the descriptor can be
 * told from what is still held. Draining the pipe between steps shows when the bytes go out and in
 * what order.
 */
#include "tui/TtyWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>

namespace nimbrel::tui {
namespace {

// A pipe whose read end never blocks.
struct Pipe {
  Pipe() {
    EXPECT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    ::fcntl(ends[0], F_SETFL, O_NONBLOCK);
  }
  ~Pipe() {
    ::close(ends[0]);
    ::close(ends[1]);
  }

  // Stops when the pipe is empty, as the non-blocking read then returns -1, so an empty string
  // means nothing was sent.
  std::string drain() const {
    std::string bytes;
    char chunk[256];
    ssize_t n;
    while ((n = ::read(ends[0], chunk, sizeof chunk)) > 0) bytes.append(chunk, std::size_t(n));
    return bytes;
  }

  int ends[2];
};

TEST(TtyWriter, KeepsWhatFitsUntilTheFlush) {
  Pipe pipe;
  std::array<char, 8> buffer;
  TtyWriter writer(pipe.ends[1], buffer);
  ASSERT_TRUE(writer.write("abc"));
  // 3 + 5 bytes fill the buffer of 8 exactly, and an exact fit is still held.
  ASSERT_TRUE(writer.write("defgh"));
  EXPECT_EQ(pipe.drain(), "");
  ASSERT_TRUE(writer.flush());
  EXPECT_EQ(pipe.drain(), "abcdefgh");
  EXPECT_EQ(writer.buffered(), 0u);
}

TEST(TtyWriter, AWriteThatDoesNotFitGoesOutAfterTheBufferedBytes) {
  Pipe pipe;
  std::array<char, 4> buffer;
  TtyWriter writer(pipe.ends[1], buffer);
  ASSERT_TRUE(writer.write("ab"));
  // Five bytes do not fit in the two left, so all seven go out without a flush.
  ASSERT_TRUE(writer.write("cdefg"));
  EXPECT_EQ(pipe.drain(), "abcdefg");
  ASSERT_TRUE(writer.write("h"));
  ASSERT_TRUE(writer.flush());
  EXPECT_EQ(pipe.drain(), "h");
}

TEST(TtyWriter, AFlushOfNothingWritesNothing) {
  Pipe pipe;
  std::array<char, 4> buffer;
  TtyWriter writer(pipe.ends[1], buffer);
  EXPECT_TRUE(writer.flush());
  EXPECT_EQ(pipe.drain(), "");
}

TEST(TtyWriter, AFailedWriteIsWriteFailedAndEmptiesTheBuffer) {
  Pipe pipe;
  std::array<char, 4> buffer;
  // Writing to a descriptor open only for reading fails with EBADF and raises no SIGPIPE.
  TtyWriter writer(pipe.ends[0], buffer);  // the read end
  ASSERT_TRUE(writer.write("ab"));
  EXPECT_EQ(writer.flush().error(), Error::WriteFailed);
  EXPECT_EQ(writer.buffered(), 0u);
  EXPECT_EQ(writer.write("abcdef").error(), Error::WriteFailed);
}

}  // namespace
}  // namespace nimbrel::tui

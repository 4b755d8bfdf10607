/*
 * Runs the buffered writer against real descriptors: a file for the bytes and their order, a pipe
 * to see when they leave the buffer, and a read-only file for failure. The tests open and close
 * the descriptors themselves, as the writer does neither.
 */
#include "platform/BufferedFileWriter.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

#include "support/TemporaryDirectory.h"

namespace nimbrel::platform {
namespace {

std::string contentsOf(const std::string& path) {
  std::ostringstream text;
  text << std::ifstream(path).rdbuf();
  return text.str();
}

// Writes of every size around the buffer's end arrive whole and in order.
TEST(BufferedFileWriterTest, WritesOfAnySizeArriveInOrder) {
  const nimbrel::testing::TemporaryDirectory folder;
  const std::string path = folder / "out";
  const int file = ::open(path.c_str(), O_WRONLY | O_CREAT, 0600);
  std::string expected;
  {
    BufferedFileWriter writer(file);
    // 1 and 4095 fill the buffer exactly and stay there; the next byte pushes them out. 5000, 4097
    // and 8192 each flush what is held and go out directly, while 4096 finds the buffer empty and
    // just fits.
    for (const std::size_t size : {1, 4095, 1, 1, 5000, 4096, 0, 4097, 17, 8192}) {
      // The letter depends on the offset, which helps a misplaced piece show in the comparison.
      const std::string part(size, char('a' + expected.size() % 26));
      ASSERT_TRUE(writer.write(part));
      expected += part;
    }
    ASSERT_TRUE(writer.flush());
  }
  ::close(file);
  EXPECT_EQ(contentsOf(path), expected);
}

// Bytes written so far sit in the pipe at once; FIONREAD counts them.
int waiting(int descriptor) {
  int count = -1;
  EXPECT_EQ(::ioctl(descriptor, FIONREAD, &count), 0);
  return count;
}

TEST(BufferedFileWriterTest, ASmallerBufferWritesOutWhenItIsFull) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  {
    BufferedFileWriter writer(pipe_ends[1], 2048);
    ASSERT_TRUE(writer.write(std::string(2000, 'a')));
    ASSERT_TRUE(writer.write(std::string(48, 'b')));
    // 2000 and 48 make exactly 2048, which still fits; only the next byte forces a write.
    EXPECT_EQ(waiting(pipe_ends[0]), 0);
    ASSERT_TRUE(writer.write("c"));
    EXPECT_EQ(waiting(pipe_ends[0]), 2048);
    ASSERT_TRUE(writer.write(std::string(2048, 'd')));  // as large as the buffer: written through
    EXPECT_EQ(waiting(pipe_ends[0]), 2048 + 1 + 2048);
    // Nothing is held any more, so the count in the pipe stays the same.
    ASSERT_TRUE(writer.flush());
    EXPECT_EQ(waiting(pipe_ends[0]), 2048 + 1 + 2048);
  }
  // Never more than the largest buffer there is.
  BufferedFileWriter writer(pipe_ends[1], 100'000);
  // One byte over 4096 goes straight through; with room for 100000 it would have stayed in the
  // buffer.
  ASSERT_TRUE(writer.write(std::string(BufferedFileWriter::max_capacity + 1, 'e')));
  EXPECT_EQ(waiting(pipe_ends[0]), 2048 + 1 + 2048 + BufferedFileWriter::max_capacity + 1);
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

TEST(BufferedFileWriterTest, ARefusedWriteFails) {
  const nimbrel::testing::TemporaryDirectory folder;
  const std::string path = folder / "out";
  // Creates the file, since opening it for reading alone would not.
  std::ofstream(path) << "";
  const int file = ::open(path.c_str(), O_RDONLY);
  BufferedFileWriter writer(file);
  EXPECT_TRUE(writer.write("small"));  // only buffered
  EXPECT_EQ(writer.flush(), fail(Error::WriteFailed));
  // The failed flush left the buffer empty, so this error comes from the direct write.
  EXPECT_EQ(writer.write(std::string(5000, 'x')), fail(Error::WriteFailed));
  ::close(file);
}

}  // namespace
}  // namespace nimbrel::platform

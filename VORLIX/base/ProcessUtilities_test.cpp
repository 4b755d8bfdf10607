/*
 * Checks the text writers, the C string view of a vector and the hand-off to the blocking pool.
 * The pipe test needs two threads, one writing and one reading, since the text is larger than the
 * pipe's buffer.
 */
#include "base/ProcessUtilities.h"

#include <unistd.h>

#include <cstring>
#include <future>
#include <thread>

#include <gtest/gtest.h>

#include "base/FileDescriptor.h"

namespace vorlix {
namespace {

TEST(WriteText, APipeReceivesEveryByteOfALongText) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  FileDescriptor reader(ends[0]);
  // More than a pipe holds at once, so the writes come back short.
  std::string text;
  // Each round adds 5 bytes, 2 for é and 3 for ✓, so the text comes to 200,000 bytes.
  for (int i = 0; i < 40'000; ++i) text += "é✓";
  auto written = std::async(std::launch::async, [&] {
    // The writer is owned by the lambda so that its end closes on return; readAll waits for that
    // end of file.
    FileDescriptor writer(ends[1]);
    return writeText(writer.get(), text);
  });
  const auto read = readAll(reader.get());
  EXPECT_TRUE(written.get());
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, text);
}

TEST(WriteText, AStreamReceivesTheTextAndAClosedOneFails) {
  std::FILE* file = std::tmpfile();
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(writeText(file, "line ✓\n"));
  std::rewind(file);
  char buffer[32] = {};
  ASSERT_NE(std::fgets(buffer, sizeof buffer, file), nullptr);
  EXPECT_STREQ(buffer, "line ✓\n");
  std::fclose(file);
  EXPECT_FALSE(writeText(-1, "x"));
}

TEST(WithCStrings, PassesEachStringNulTerminatedInOrder) {
  const std::vector<std::string> strings = {"font-family", "", "日本"};
  const std::size_t total = withCStrings(strings, [](const std::vector<const char*>& pointers) {
    std::size_t length = 0;
    for (const char* text : pointers) length += std::strlen(text);
    EXPECT_STREQ(pointers.at(0), "font-family");
    EXPECT_STREQ(pointers.at(1), "");
    EXPECT_STREQ(pointers.at(2), "日本");
    return length;
  });
  // 11 bytes for "font-family", none for the empty string and 6 for two characters of 3 bytes
  // each.
  EXPECT_EQ(total, 17u);
}

TEST(RunOnGlobalQueue, RunsTheWorkOnAnotherThread) {
  std::promise<std::thread::id> ran;
  runOnGlobalQueue(Qos::utility, [&] { ran.set_value(std::this_thread::get_id()); });
  auto thread = ran.get_future();
  ASSERT_EQ(thread.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_TRUE(thread.get() != std::this_thread::get_id());
}

}  // namespace
}  // namespace vorlix

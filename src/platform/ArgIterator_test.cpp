/*
 * Runs the argument iterator over word lists held by the tests and over the list that start-up
 * keeps for the process. The tests cover which words come out and in what order, the zero byte
 * after each, the reuse of a single buffer, and its release. Since each word overwrites the one
 * before, handOutAll copies every word into a string before it asks for the next.
 */
#include "platform/ArgIterator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ProcessArguments.h"
#include "support/TestAllocators.h"

namespace nimbrel::platform {
namespace {

// Every word the iterator hands out, checking the zero byte after each.
std::vector<std::string> handOutAll(ArgIterator& iterator) {
  std::vector<std::string> words;
  while (const std::optional<std::string_view> word = iterator.next()) {
    EXPECT_EQ(word->data()[word->size()], '\0') << *word;
    words.emplace_back(*word);
    // The count already includes the word just handed out: 1 after the first one, with the program
    // path left out.
    EXPECT_EQ(iterator.handedOut(), words.size());
  }
  return words;
}

TEST(ArgIterator, HandsOutEveryWordAfterTheProgramPath) {
  const struct {
    std::vector<const char*> words;
    std::vector<std::string> handed_out;
  } cases[] = {
      {{}, {}},
      {{"/usr/bin/nimbrel"}, {}},
      {{"nimbrel", "+list-fonts", "--family=Iosevka Term"}, {"+list-fonts", "--family=Iosevka Term"}},
      {{"nimbrel", "", "-e"}, {"", "-e"}},  // an empty word is no end
      // The longest word, all three-byte characters, fits whole.
      {{"n", "--x=1", "\u6f22\u5b57\u6f22\u5b57"}, {"--x=1", "\u6f22\u5b57\u6f22\u5b57"}},
      // Bytes that are not UTF-8 pass unchanged, as a path may hold them.
      {{"n", "--config-file=/tmp/caf\xe9"}, {"--config-file=/tmp/caf\xe9"}},
  };
  // With no words at all the buffer is still one byte, for the zero. For the three-byte characters
  // it is 13 bytes: room is counted in bytes, four times three, and one for the zero.
  for (const auto& c : cases) {
    nimbrel::testing::CountingAllocator allocator;
    Result<ArgIterator> iterator = ArgIterator::init(allocator, c.words);
    ASSERT_TRUE(iterator);
    EXPECT_EQ(handOutAll(*iterator), c.handed_out);
    EXPECT_EQ(allocator.allocations, 1u) << "one buffer serves every word";
    for (int call = 0; call < 2; ++call) EXPECT_EQ(iterator->next(), std::nullopt) << "the end stays the end";
  }
}

TEST(ArgIterator, EachWordReplacesTheLastInOneBuffer) {
  const std::vector<const char*> words = {"nimbrel", "ab", "longer"};
  Result<ArgIterator> iterator = ArgIterator::init(heapAllocator(), words);
  ASSERT_TRUE(iterator);
  const std::string_view first = *iterator->next();
  EXPECT_EQ(first, "ab");
  const std::string_view second = *iterator->next();
  EXPECT_EQ(second, "longer");
  EXPECT_EQ(first.data(), second.data());
  // The old view still spans two bytes of the shared buffer, which now holds "longer", so it reads
  // "lo". A caller that needs a word for longer must copy it.
  EXPECT_EQ(first, "lo") << "the first word was overwritten";
}

TEST(ArgIterator, GivesItsBufferBack) {
  const std::vector<const char*> words = {"nimbrel", "word"};
  nimbrel::testing::CountingAllocator allocator;
  {
    Result<ArgIterator> iterator = ArgIterator::init(allocator, words);
    // The move empties the source's buffer, so of the two destructors only this one's frees it;
    // the inner block ends both before the bytes are counted.
    ArgIterator moved = std::move(*iterator);
    EXPECT_EQ(moved.next(), "word");
  }
  EXPECT_EQ(allocator.live_bytes, 0u);

  nimbrel::testing::FailingAllocator failing(1);
  EXPECT_EQ(ArgIterator::init(failing, words).error(), Error::OutOfMemory);
}

TEST(ArgIterator, ReadsTheArgumentsStartUpKept) {
  const std::vector<const char*> words = {"/usr/bin/nimbrel", "+version"};
  keepProcessArguments(words);
  Result<ArgIterator> iterator = argsFromProcessInfo(heapAllocator());
  ASSERT_TRUE(iterator);
  EXPECT_EQ(handOutAll(*iterator), std::vector<std::string>{"+version"});
  // The kept arguments outlast the test, so they are emptied for whatever runs next in this
  // process.
  keepProcessArguments({});
}

}  // namespace
}  // namespace nimbrel::platform

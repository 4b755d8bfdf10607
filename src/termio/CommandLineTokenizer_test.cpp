/*
 * Runs the tokenizer over a table of texts, over short texts generated from the characters that
 * matter, and with an allocator that refuses memory. The first two go through split, which drains
 * one tokenizer and copies its arguments into strings before the tokenizer is destroyed. That lets
 * the callers inspect the arguments afterwards and check the allocator or the total length.
 */
#include "termio/CommandLineTokenizer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/TestAllocators.h"

namespace nimbrel::termio {
namespace {

std::vector<std::string> split(std::string_view text, testing::CountingAllocator& allocator) {
  CommandLineTokenizer tokenizer = CommandLineTokenizer::init(allocator, text).value();
  std::vector<std::string_view> views;
  while (const std::optional<std::string_view> argument = tokenizer.next()) {
    EXPECT_EQ(argument->data()[argument->size()], '\0') << text;
    // Kept as a view, not copied yet: were a later next() to overwrite an earlier argument in the
    // buffer, the strings built at the end would show it.
    views.push_back(*argument);
  }
  EXPECT_EQ(tokenizer.next(), std::nullopt) << "stays used up";
  // Every argument stays valid while the tokenizer lives.
  return {views.begin(), views.end()};
}

TEST(CommandLineTokenizer, SplitsLikeTheTerminal) {
  using namespace std::string_literals;
  const struct {
    // A std::string rather than a C string, so that the texts with a zero byte keep what follows
    // it.
    std::string text;
    std::vector<std::string> arguments;
    const char* why;
  } cases[] = {
      {"", {}, "empty text"},
      {" \t\r\n", {}, "separators only"},
      {"bash -l", {"bash", "-l"}, "words"},
      {"  a\t\tb\n\rc  ", {"a", "b", "c"}, "runs of separators"},
      {"\"/Applications/My Shells/fish\" -l", {"/Applications/My Shells/fish", "-l"}, "quoted path"},
      {"a\"b c\"d", {"ab cd"}, "quotes inside a word group it"},
      {"\"\"", {""}, "empty quotes give an empty argument"},
      {"a \"\" b", {"a", "", "b"}, "empty argument between others"},
      {"'a b'", {"'a", "b'"}, "single quotes are ordinary"},
      {"a\\b", {"a\\b"}, "backslash before another character stays"},
      {"a\\\\b", {"a\\\\b"}, "two backslashes before another character stay"},
      {"\\\"a", {"\"a"}, "odd backslashes before a quote: a literal quote"},
      {"\\\\\"a b\"", {"\\a b"}, "two backslashes before a quote: one, and the quote groups"},
      {"\\\\\\\"a", {"\\\"a"}, "three backslashes: one and a literal quote"},
      {"a\\", {"a\\"}, "backslash at the end stays"},
      {"a\\\\ b", {"a\\\\", "b"}, "backslashes before a separator stay"},
      {"\"a\\\\\"", {"a\\"}, "backslashes before a closing quote halve"},
      {"\"a b", {"a b"}, "an unclosed quote runs to the end"},
      {"\"a\tb\nc\"", {"a\tb\nc"}, "separators inside quotes are kept"},
      {"a\0b c"s, {"a"}, "a zero byte ends the text"},
      {"a \0b"s, {"a"}, "a zero byte after a separator ends the text"},
  };
  for (const auto& c : cases) {
    testing::CountingAllocator allocator;
    EXPECT_EQ(split(c.text, allocator), c.arguments) << c.why;
    // By now split has destroyed its tokenizer, so bytes still live would be a leaked buffer.
    EXPECT_EQ(allocator.live_bytes, 0u) << c.why;
  }
}

TEST(CommandLineTokenizer, ArgumentsFitTheBufferWhateverTheText) {
  // The buffer is exactly one byte longer than the text: every text built of
  // the characters that change lengths must split within it (checked by the
  // sanitizers, and by the arguments' total).
  const std::string_view alphabet = "a \"\\";
  for (std::size_t length = 0; length <= 6; ++length) {
    std::size_t combinations = 1;
    for (std::size_t i = 0; i < length; ++i) combinations *= alphabet.size();
    for (std::size_t n = 0; n < combinations; ++n) {
      std::string text;
      // Reads n as a number in base 4, lowest digit first, each digit picking a character: for
      // length 2, n = 6 gives digits 2 and 1, a double quote and then a space.
      for (std::size_t i = 0, rest = n; i < length; ++i, rest /= alphabet.size()) text += alphabet[rest % alphabet.size()];
      testing::CountingAllocator allocator;
      std::size_t total = 0;
      // The extra one is the terminator. "a a" reaches the bound exactly: two arguments of 1 + 1
      // bytes make 4, and the text has 3 + 1.
      for (const std::string& argument : split(text, allocator)) total += argument.size() + 1;
      EXPECT_LE(total, text.size() + 1) << text;
    }
  }
}

TEST(CommandLineTokenizer, OutOfMemory) {
  testing::FailingAllocator allocator(1);
  EXPECT_EQ(CommandLineTokenizer::init(allocator, "bash").error(), Error::OutOfMemory);
}

}  // namespace
}  // namespace nimbrel::termio

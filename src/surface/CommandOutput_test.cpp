/*
 * Feeds shell output with prompt marks to a small test surface and compares the text selected
 * around a given cell. Positions are column, then row, both from 0, so each expectation depends on
 * how many line breaks the fed text holds.
 */
#include "surface/CommandOutput.h"

#include <gtest/gtest.h>

#include <string>

#include "surface/TestSurface.h"

namespace nimbrel::surface {
namespace {

// A prompt "$ " with `command` typed after it, then its output.
std::string commandWithOutput(std::string_view command, std::string_view output) {
  // OSC 133 marks: A starts the prompt, B the typed input, C the output. C comes after the line
  // break, so output starts on the row below the command.
  return "\x1b]133;A\x1b\\$ \x1b]133;B\x1b\\" + std::string(command) + "\r\n\x1b]133;C\x1b\\" + std::string(output);
}

std::optional<std::string> outputAround(TestSurface& s, std::uint16_t x, std::uint32_t y) {
  const std::optional<terminal::Selection> output = commandOutputAround(s.screen(), s.at(x, y));
  if (!output) return std::nullopt;
  return std::string(s.screen().selectionString(heapAllocator(), {.selection = *output})->view());
}

TEST(CommandOutput, RunsFromThePromptAboveToTheNextOne) {
  TestSurface s(20, 8);
  // Rows: 0 the ls prompt, 1 blank, 2 " one", 3 "two", 4 blank, 5 the pwd prompt, 6 "/tmp". The
  // blank rows 1 and 4 are trimmed from the result.
  s.feed(commandWithOutput("ls", "\r\n one\r\ntwo\r\n\r\n") + commandWithOutput("pwd", "/tmp"));
  EXPECT_EQ(outputAround(s, 0, 1), " one\ntwo");
  EXPECT_EQ(outputAround(s, 9, 3), " one\ntwo") << "a blank cell of the output";
  // The last command's output runs to the end of the screen.
  EXPECT_EQ(outputAround(s, 1, 6), "/tmp");
}

TEST(CommandOutput, WithoutAPromptAboveRunsFromTheTopToThePromptBelow) {
  TestSurface s(20, 6);
  s.feed("early\r\nlines\r\n" + commandWithOutput("ls", ""));
  EXPECT_EQ(outputAround(s, 2, 1), "early\nlines");
}

TEST(CommandOutput, NothingOnAPromptWithoutPromptsOrWithoutOutputText) {
  TestSurface s(20, 6);
  s.feed("no prompts here");
  // Unmarked text counts as output, so it is the lack of a prompt on both sides that gives none.
  EXPECT_EQ(outputAround(s, 2, 0), std::nullopt);

  TestSurface prompts(20, 6);
  prompts.feed(commandWithOutput("true", "\r\n") + commandWithOutput("ls", "x"));
  EXPECT_EQ(outputAround(prompts, 0, 0), std::nullopt) << "the prompt";
  EXPECT_EQ(outputAround(prompts, 3, 0), std::nullopt) << "its input";
  EXPECT_EQ(outputAround(prompts, 5, 1), std::nullopt) << "blank output";
}

}  // namespace
}  // namespace nimbrel::surface

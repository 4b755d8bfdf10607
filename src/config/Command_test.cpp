/*
 * Checks that commands are split, written, compared and cloned as their prefixes demand, and that
 * every stored text is a copy of its own. A small helper flattens a command into strings, so that
 * direct and shell commands fit one table of expectations. The ownership tests look at addresses
 * and at the byte after each text, because comparing contents would not reveal a shared buffer.
 */
#include "config/Command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::testing::formatted;

// The arguments of a direct command, or the command line of a shell one
// after "sh:".
std::vector<std::string> describe(const Command& command) {
  // The mark keeps the kinds apart: "fish" as a shell command gives "sh:fish", while "direct:fish"
  // gives plain "fish".
  if (const auto* shell = std::get_if<Command::Shell>(&command.value)) return {"sh:" + std::string(shell->command)};
  const auto& args = std::get<Command::Direct>(command.value).args;
  return {args.begin(), args.end()};
}

TEST(Command, ReadsDirectAndShellCommands) {
  const struct {
    std::string_view text;
    std::vector<std::string> expected;
    // Differs from the input where blanks were trimmed or the prefix was not needed: "shell:  ls
    // -l " is written as "ls -l".
    std::string_view written;
  } cases[] = {
      {"direct:nvim  foo", {"nvim", "", "foo"}, "direct:nvim  foo"},
      {"  direct:  nvim -u x  ", {"nvim", "-u", "x"}, "direct:nvim -u x"},
      {"direct:", {""}, "direct:"},
      {"direct:\tvi", {"\tvi"}, "direct:\tvi"},
      {"shell:direct:x", {"sh:direct:x"}, "shell:direct:x"},
      {"shell:shell:x", {"sh:shell:x"}, "shell:shell:x"},
      {"shell:  ls -l ", {"sh:ls -l"}, "ls -l"},
      {"shell:", {"sh:"}, "shell:"},
      {"/usr/bin/printf 'x:y'", {"sh:/usr/bin/printf 'x:y'"}, "/usr/bin/printf 'x:y'"},
      {"Direct:x", {"sh:Direct:x"}, "Direct:x"},
      {"direct :x", {"sh:direct :x"}, "direct :x"},
      {"fish", {"sh:fish"}, "fish"},
  };
  for (const auto& c : cases) {
    Arena arena;
    const Result<Command> command = Command::parse(c.text, arena);
    // Stops the test here on a failure, since the lines below read the command out of the result.
    ASSERT_TRUE(command) << c.text;
    EXPECT_EQ(describe(*command), c.expected) << c.text;
    EXPECT_EQ(formatted(*command), c.written) << c.text;
    // The written text must give an equal command again. This is what requires "shell:" to stay in
    // "shell:direct:x": without it, the text would read back as a direct command.
    EXPECT_EQ(Command::parse(formatted(*command), arena), command) << c.text;
  }
}

TEST(Command, BlankOrMissingTextIsValueRequired) {
  Arena arena;
  // Three cases: no text, an empty one, and one that is empty only after its spaces are trimmed.
  for (const std::optional<std::string_view> text : {std::optional<std::string_view>(), {""}, {"   "}}) {
    EXPECT_EQ(Command::parse(text, arena), fail(Error::ValueRequired));
  }
}

TEST(Command, ArgumentsAreZeroTerminatedCopies) {
  Arena arena;
  std::string text = "direct:a bc";
  const Command command = *Command::parse(text, arena);
  // Overwrites the source with the same number of characters. An argument that still pointed into
  // it would now read as a run of "x".
  text.assign(text.size(), 'x');
  const auto& args = std::get<Command::Direct>(command.value).args;
  ASSERT_EQ(args.size(), 2u);
  EXPECT_EQ(args[0], "a");
  EXPECT_EQ(args[1], "bc");
  // Index 2 is one past the end of the view "bc", where the terminating zero has to be.
  EXPECT_EQ(args[1].data()[2], '\0');
}

TEST(Command, EqualityComparesKindAndTexts) {
  Arena arena;
  const auto parse = [&](std::string_view text) { return *Command::parse(text, arena); };
  // Spaces after the prefix and at the end are trimmed, so both texts give the arguments "a" and
  // "b".
  EXPECT_EQ(parse("direct:a b"), parse("direct: a b "));
  // The same visible text, but a list of two arguments on one side and a single command line on
  // the other.
  EXPECT_NE(parse("direct:a b"), parse("a b"));
  EXPECT_NE(parse("direct:a b"), parse("direct:a b c"));
  EXPECT_NE(parse("ls"), parse("LS"));
}

TEST(Command, OutOfMemoryIsReturned) {
  // One text for each kind, since the two are copied on different paths and both must pass the
  // error on.
  for (const std::string_view text : {"direct:a b", "ls"}) {
    testing::FailingAllocator upstream(1);
    Arena arena(upstream);
    EXPECT_EQ(Command::parse(text, arena), fail(Error::OutOfMemory));
  }
}

TEST(Command, CloneOwnsCopiesOfEveryText) {
  // Covers a list with an empty argument and one with a tab inside, a shell command line, and a
  // list whose only argument is empty.
  for (const std::string_view text : {"direct:nvim  a\tb", "shell:ls -l", "direct:"}) {
    Arena arena;
    const Command original = *Command::parse(text, arena);
    // A separate arena for the copy, so that the two commands have no storage in common.
    Arena other;
    const Command copy = original.clone(other).value();
    EXPECT_EQ(copy, original) << text;
    // Freed with the original's arena, the copy would dangle.
    const auto texts = [](const Command& command) {
      // Returns views rather than strings, because the checks below need the addresses of the
      // stored texts.
      if (const auto* shell = std::get_if<Command::Shell>(&command.value)) return std::vector{shell->command};
      const auto& args = std::get<Command::Direct>(command.value).args;
      return std::vector<std::string_view>(args.begin(), args.end());
    };
    const std::vector<std::string_view> original_texts = texts(original);
    const std::vector<std::string_view> copied_texts = texts(copy);
    for (std::size_t i = 0; i < copied_texts.size(); ++i) {
      // Equal contents at another address show a real copy. This holds for empty texts as well,
      // which still need a place of their own for the terminating zero.
      EXPECT_NE(copied_texts[i].data(), original_texts[i].data()) << text;
      EXPECT_EQ(copied_texts[i].data()[copied_texts[i].size()], '\0') << text;
    }
    if (const auto* direct = std::get_if<Command::Direct>(&copy.value)) {
      // The array of arguments must be new too; copied texts in a shared array would still tie the
      // copy to the first arena.
      EXPECT_NE(direct->args.begin(), std::get<Command::Direct>(original.value).args.begin()) << text;
    }
  }
}

TEST(Command, CloneReportsOutOfMemory) {
  for (const std::string_view text : {"direct:a b", "ls"}) {
    Arena arena;
    // Parsed in a working arena, so that the failure below can come only from cloning.
    const Command original = *Command::parse(text, arena);
    testing::FailingAllocator upstream(1);
    Arena failing(upstream);
    EXPECT_EQ(original.clone(failing), fail(Error::OutOfMemory)) << text;
  }
}

}  // namespace
}  // namespace nimbrel::config

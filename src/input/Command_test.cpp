/*
 * Checks how a palette command is filled one field at a time from configuration text, and how it
 * is copied. Command::parseField replaces the named field of an existing command and leaves the
 * others alone, copying the text into the arena it is given. clone does the same for a whole
 * command, so either result depends on its arena and not on the source.
 */
#include "input/Command.h"

#include <gtest/gtest.h>

#include "base/Arena.h"
#include "support/TestAllocators.h"

namespace nimbrel::input {
namespace {

using Binding::Action;
using Tag = Binding::ActionTag;

TEST(PaletteCommand, ParsesOneField) {
  // Each row starts from this command, so the two fields a row does not name must still hold these
  // values afterwards.
  const Command start{Action::make<Tag::quit>(), "Quit", "Leave."};
  const struct {
    std::string_view name;
    // No value at all is ValueRequired, while an empty value is accepted and empties a title or
    // description.
    std::optional<std::string_view> value;
    Result<Command> expected;
  } cases[] = {
      {"title", "Close", Command{Action::make<Tag::quit>(), "Close", "Leave."}},
      {"title", "", Command{Action::make<Tag::quit>(), "", "Leave."}},
      {"description", "", Command{Action::make<Tag::quit>(), "Quit", ""}},
      {"description", " Go. ", Command{Action::make<Tag::quit>(), "Quit", " Go. "}},
      {"action", "goto_tab:0x10", Command{Action::make<Tag::goto_tab>(std::uint64_t{16}), "Quit", "Leave."}},
      {"action", "goto_split:top", fail(Error::InvalidValue)},
      {"action", "cursor_key:normal:a,application:b",
       Command{Action::make<Tag::cursor_key>({"a", "b"}), "Quit", "Leave."}},
      {"title", std::nullopt, fail(Error::ValueRequired)},
      {"description", std::nullopt, fail(Error::ValueRequired)},
      {"action", std::nullopt, fail(Error::ValueRequired)},
      {"icon", "x", fail(Error::InvalidField)},
      {"Title", "x", fail(Error::InvalidField)},
  };
  for (const auto& c : cases) {
    config::Arena arena;
    Command command = start;
    const Result<void> result = Command::parseField(arena, command, c.name, c.value);
    // After a failure only the error is compared; what the command then holds is not fixed here.
    if (c.expected) {
      EXPECT_TRUE(result) << c.name;
      EXPECT_EQ(command, *c.expected) << c.name;
    } else {
      EXPECT_EQ(result, fail(c.expected.error())) << c.name;
    }
  }
}

TEST(PaletteCommand, TextsAreZeroTerminatedCopies) {
  config::Arena arena;
  Command command;
  std::string title = "Say hi";
  std::string action = "text:hi";
  ASSERT_TRUE(Command::parseField(arena, command, "title", title));
  ASSERT_TRUE(Command::parseField(arena, command, "action", action));
  ASSERT_TRUE(Command::parseField(arena, command, "description", ""));
  title.assign(title.size(), 'x');
  action.assign(action.size(), 'x');
  EXPECT_EQ(command, (Command{Action::make<Tag::text>("hi"), "Say hi", ""}));
  // Reads one past the end of the view, which is valid only because the copy carries a terminator.
  // An empty description needs one as well, so its data may not be null.
  EXPECT_EQ(command.title.data()[command.title.size()], '\0');
  EXPECT_EQ(command.description.data()[0], '\0');
}

TEST(PaletteCommand, CloneLivesInTheOtherArena) {
  const Command original{Action::make<Tag::search>("needle"), "Find", "Look for it."};
  config::Arena arena;
  const Command copy = *original.clone(arena);
  EXPECT_EQ(copy, original);
  // Equality looks at the contents, so only differing addresses show that the texts were really
  // copied.
  EXPECT_NE(copy.title.data(), original.title.data());
  EXPECT_NE(copy.action.get<Tag::search>().data(), original.action.get<Tag::search>().data());

  nimbrel::testing::FailingAllocator upstream(1);
  config::Arena failing(upstream);
  EXPECT_EQ(original.clone(failing), fail(Error::OutOfMemory));
}

TEST(PaletteCommand, OutOfMemoryIsReturned) {
  for (const std::string_view name : {"title", "description", "action"}) {
    nimbrel::testing::FailingAllocator upstream(1);
    config::Arena arena(upstream);
    Command command;
    // "text:x" is acceptable to all three fields, as plain text or as an action, which leaves the
    // allocation as the only thing that can fail.
    EXPECT_EQ(Command::parseField(arena, command, name, "text:x"), fail(Error::OutOfMemory)) << name;
  }
}

}  // namespace
}  // namespace nimbrel::input

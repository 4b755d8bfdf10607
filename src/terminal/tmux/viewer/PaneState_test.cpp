/*
 * Parses lines built from one valid set of 26 fields, changed a field at a time, to check the
 * values read, the error for each kind of bad line and how flags are read.
 */
#include "terminal/tmux/viewer/PaneState.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <string>
#include <vector>

namespace nimbrel::terminal::tmux::viewer {
namespace {

// A line as tmux 3.3a writes it for a shell pane, field by field.
std::vector<std::string> shellFields() {
  // The tests below change fields by their index here: 0 is the pane id, 1 `cursor_x`, 3 the
  // cursor flag and 24 the lower scroll region bound.
  return {"%5", "3", "2", "1", "", "", "", "0", "4294967295", "4294967295", "0", "1", "0",
          "0",  "0", "0", "0", "0", "0", "0", "0", "",  "",  "0", "23", "8,16,24"};
}

std::string join(const std::vector<std::string>& fields) { return fmt::format("{}", fmt::join(fields, ";")); }

TEST(PaneState, ReadsTmuxsLine) {
  // The state's texts are views into the line.
  const std::string line = join(shellFields());
  const Result<PaneState> state = PaneState::parse(line);
  ASSERT_TRUE(state);
  EXPECT_EQ(state->pane_id, 5u);
  EXPECT_EQ(state->cursor_x, 3u);
  EXPECT_EQ(state->cursor_y, 2u);
  EXPECT_TRUE(state->cursor_flag);
  EXPECT_FALSE(state->alternate_on);
  // This is 2^32 - 1, which must come through whole in the 64-bit field.
  EXPECT_EQ(state->alternate_saved_x, 4294967295u);
  // The only "1" among the thirteen flags, so reading them one place off would fail here.
  EXPECT_TRUE(state->flags[1]);  // wrap_flag
  EXPECT_EQ(state->scroll_region_lower, 23u);
  EXPECT_EQ(state->pane_tabs, "8,16,24");
}

TEST(PaneState, LineErrors) {
  struct Case {
    std::string what;
    std::vector<std::string> fields;
    Error error;
  };
  std::vector<std::string> extra = shellFields();
  extra.push_back("1");
  std::vector<std::string> missing = shellFields();
  missing.pop_back();
  // Replaces one field and keeps the count at 26, so the error comes from the value and not from
  // the number of fields.
  const auto with = [](std::size_t i, std::string value) {
    std::vector<std::string> fields = shellFields();
    fields[i] = std::move(value);
    return fields;
  };
  const Case cases[] = {
      {"25 fields", missing, Error::MissingEntry},
      {"27 fields", extra, Error::ExtraEntry},
      {"pane id without its %", with(0, "5"), Error::FormatError},
      {"pane id of the sigil alone", with(0, "%"), Error::FormatError},
      {"pane id with a letter", with(0, "%5x"), Error::FormatError},
      {"cursor_x not a number", with(1, "x"), Error::FormatError},
      {"empty scroll region bound", with(24, ""), Error::FormatError},
  };
  // The joined line is a temporary that lives until the end of the statement, long enough for
  // reading the error.
  for (const Case& c : cases) EXPECT_EQ(PaneState::parse(join(c.fields)).error(), c.error) << c.what;
}

TEST(PaneState, OnlyOneIsAFlag) {
  // Anything but "1" reads as false rather than as an error, so the parse must still succeed for
  // `->` to be valid.
  for (const std::string_view written : {"0", "", "true", "11", " 1"}) {
    std::vector<std::string> fields = shellFields();
    fields[3] = written;
    EXPECT_FALSE(PaneState::parse(join(fields))->cursor_flag) << written;
  }
}

}  // namespace
}  // namespace nimbrel::terminal::tmux::viewer

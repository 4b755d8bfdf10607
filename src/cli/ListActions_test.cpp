/*
 * Holds the listing of actions to two standards, the names written out below by hand and the help
 * texts the binding code returns. Tests of the text take it from reference() and cut it into lines
 * with linesOf(), while tests that watch allocations or failures call generateReference themselves
 * with their own writer and allocator. A listing that fails part way is compared with the full
 * text, of which it has to be a prefix.
 */
#include "cli/ListActions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "input/Action.h"
#include "support/TestAllocators.h"

namespace nimbrel::cli::listActions {
namespace {

using input::Binding::ActionTag;
using input::testing::StringWriter;

// The actions in listing order, written out here as the oracle.
const std::vector<std::string> action_names = {
    "ignore", "unbind", "csi", "esc", "text", "cursor_key", "reset", "copy_to_clipboard", "paste_from_clipboard",
    "paste_from_selection", "copy_url_to_clipboard", "copy_title_to_clipboard", "increase_font_size",
    "decrease_font_size", "reset_font_size", "set_font_size", "search", "search_selection", "navigate_search",
    "start_search", "end_search", "clear_screen", "select_all", "scroll_to_top", "scroll_to_bottom",
    "scroll_to_selection", "scroll_to_row", "scroll_page_up", "scroll_page_down", "scroll_page_fractional",
    "scroll_page_lines", "adjust_selection", "jump_to_prompt", "write_scrollback_file", "write_screen_file",
    "write_selection_file", "new_window", "new_tab", "previous_tab", "next_tab", "last_tab", "goto_tab", "move_tab",
    "toggle_tab_overview", "prompt_surface_title", "prompt_tab_title", "set_surface_title", "set_tab_title",
    "new_split", "goto_split", "goto_window", "toggle_split_zoom", "toggle_readonly", "resize_split",
    "equalize_splits", "reset_window_size", "inspector", "show_gtk_inspector", "show_on_screen_keyboard",
    "open_config", "reload_config", "close_surface", "close_tab", "close_window", "close_all_windows",
    "toggle_maximize", "toggle_fullscreen", "toggle_window_decorations", "toggle_window_float_on_top",
    "toggle_secure_input", "toggle_mouse_reporting", "toggle_command_palette", "toggle_quick_terminal",
    "toggle_visibility", "toggle_background_opacity", "check_for_updates", "undo", "redo", "end_key_sequence",
    "activate_key_table", "activate_key_table_once", "deactivate_key_table", "deactivate_all_key_tables", "quit",
    "crash"};

// EXPECT is used since gtest's ASSERT macros return without a value and so fit only void
// functions. A failed listing is therefore reported and its partial text still returned.
std::string reference(bool with_docs) {
  StringWriter out;
  EXPECT_TRUE(generateReference(out, with_docs));
  return out.text;
}

// Lines without their line feeds; false when the text does not end with one.
std::vector<std::string> linesOf(const std::string& text, bool* ends_with_lf = nullptr) {
  // Reading by getline drops a last line feed without adding an empty line for it, so "a\n" and
  // "a" both give one line. The flag exists to tell those two apart.
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (ends_with_lf != nullptr) *ends_with_lf = !text.empty() && text.back() == '\n';
  return lines;
}

// Comparing whole vectors checks order, count and spelling at once. The names stand bare here; the
// colon after a name belongs to the listing with docs.
TEST(ListActions, WithoutDocsEachNameIsOneLine) {
  testing::CountingAllocator allocator;
  StringWriter out;
  ASSERT_TRUE(generateReference(out, false, allocator));
  bool ends_with_lf = false;
  EXPECT_EQ(linesOf(out.text, &ends_with_lf), action_names);
  EXPECT_TRUE(ends_with_lf);
  EXPECT_EQ(allocator.allocations, 0u) << "a listing of names needs no help buffer";
}

TEST(ListActions, WithDocsItBeginsAsTheWorkedExample) {
  const std::vector<std::string> lines = linesOf(reference(true));
  // Stops the test before begin() + 10 below could reach past the end.
  ASSERT_GE(lines.size(), 10u);
  const std::vector<std::string> expected = {
      "",
      "ignore:",
      "  Ignore this key combination.",
      "  ",
      "  Nimbrel will not process this combination nor forward it to the child",
      "  process within the terminal, but it may still be processed by the OS or",
      "  other applications.",
      "",
      "unbind:",
      "  Unbind a previously bound key binding.",
  };
  // Ten lines cover one whole section and the start of the next, so both the empty line before a
  // section and the two-space line between paragraphs are seen.
  EXPECT_EQ(std::vector(lines.begin(), lines.begin() + 10), expected);
}

TEST(ListActions, TextsEndingWithALineFeedAddNoLineAndListsKeepTheirIndent) {
  const std::string text = reference(true);
  // This help text ends with its own line feed. Were that taken as the start of one more line, "
  // \n" would stand between "vice versa." and the empty line before goto_split.
  EXPECT_NE(text.find("      then a left-right split would be created, and vice versa.\n\ngoto_split:\n"),
            std::string::npos);
  // The indent is added to what a line already has: the item's four spaces are two of its own and
  // two of the listing, and the six before "Copy" are four and two.
  EXPECT_NE(text.find("\ncopy_to_clipboard:\n  Copy the selected text to the clipboard.\n  \n  Valid values:\n  \n"
                      "    - `plain`\n  \n      Copy the selection as plain text only.\n"),
            std::string::npos);
  // The empty line opens a section rather than closing one, so the text ends with the last
  // action's help.
  EXPECT_TRUE(text.ends_with("\n  \n      Crash on the render thread for the focused surface.\n"));
}

// Read back, the listing gives every action's name and its help text, the
// indent taken off each line and paragraph breaks as lines of two spaces.
TEST(ListActions, EverySectionHoldsItsActionsTextIndented) {
  bool ends_with_lf = false;
  const std::vector<std::string> lines = linesOf(reference(true), &ends_with_lf);
  ASSERT_TRUE(ends_with_lf);
  std::size_t at = 0;
  for (const ActionTag tag : input::enumValues<ActionTag>()) {
    SCOPED_TRACE(input::Binding::tagName(tag));
    // Both the empty line and the name line are read without a further check, hence at + 1.
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines[at++], "");
    EXPECT_EQ(lines[at++], std::string(input::Binding::tagName(tag)) + ":");
    std::string text;
    // A paragraph break is two spaces and so not empty. A truly empty line can only open the next
    // section, which makes it the place to stop.
    for (; at < lines.size() && !lines[at].empty(); ++at) {
      ASSERT_TRUE(lines[at].starts_with("  ")) << lines[at];
      text += lines[at].substr(2) + "\n";
    }
    // The text read back has a line feed after its last line whether or not the help text had one,
    // so a missing one is added before comparing.
    std::string expected(input::Binding::help(tag));
    if (!expected.ends_with('\n')) expected += '\n';
    EXPECT_EQ(text, expected);
  }
  // Lines left over would belong to no action.
  EXPECT_EQ(at, lines.size());
}

// Refuses every write from the byte `room` on, and counts the writes it is
// asked for after refusing one.
class RefusingWriter final : public input::Writer {
 public:
  explicit RefusingWriter(std::size_t room) : room_(room) {}

  Result<void> write(std::string_view bytes) noexcept override {
    // Runs before refused_ can be set below, so the first refused write is not counted, only those
    // that come after it.
    if (refused_) ++writes_after_refusal;
    // The subtraction cannot wrap, because text grows only by writes that fit. With room 5 and 3
    // bytes held, a write of 3 is refused whole and one of 2 is taken. After a refusal even a
    // write that would fit is turned down.
    if (refused_ || bytes.size() > room_ - text.size()) {
      refused_ = true;
      return fail(Error::WriteFailed);
    }
    text.append(bytes);
    return {};
  }

  std::string text;
  int writes_after_refusal = 0;

 private:
  std::size_t room_;
  bool refused_ = false;
};

TEST(ListActions, AFailedWriteEndsTheListingAtOnce) {
  for (const bool with_docs : {false, true}) {
    const std::string full = reference(with_docs);
    // Steps through 0 to 64 one at a time to hit the boundaries between the first small writes,
    // then jumps by 997 (1061, 2058) to keep the run short. Room stays below the full size, so
    // some write has to be refused.
    for (std::size_t room = 0; room < full.size(); room += room < 64 ? 1 : 997) {
      SCOPED_TRACE(::testing::Message() << "docs " << with_docs << ", room " << room);
      testing::CountingAllocator allocator;
      RefusingWriter out(room);
      EXPECT_EQ(generateReference(out, with_docs, allocator), fail(Error::WriteFailed));
      EXPECT_EQ(out.writes_after_refusal, 0);
      EXPECT_TRUE(full.starts_with(out.text));
      EXPECT_EQ(allocator.live_bytes, 0u) << "the help buffer is released";
    }
  }
}

TEST(ListActions, AHelpBufferThatCannotGrowIsAFailedWrite) {
  // Moves the failing allocation later on each pass. Once the listing gets by with fewer
  // allocations than fail_at, nothing fails and it has to succeed.
  for (std::size_t fail_at = 1; fail_at <= 4; ++fail_at) {
    SCOPED_TRACE(fail_at);
    testing::FailingAllocator allocator(fail_at);
    StringWriter out;
    const Result<void> listed = generateReference(out, true, allocator);
    if (!allocator.failed()) {
      EXPECT_TRUE(listed);
      continue;
    }
    EXPECT_EQ(listed, fail(Error::WriteFailed));
    EXPECT_TRUE(reference(true).starts_with(out.text));
    EXPECT_EQ(allocator.live_bytes, 0u);
  }
  TextBuffer help(heapAllocator());
  // An empty line still gets its indent, which is how a paragraph break becomes a line of two
  // spaces.
  ASSERT_TRUE(appendHelpLine(help, ""));
  ASSERT_TRUE(appendHelpLine(help, "- `a`"));
  EXPECT_EQ(help.text(), "  \n  - `a`\n");
  StringWriter out;
  ASSERT_TRUE(writeNameLine(out, "quit"));
  EXPECT_EQ(out.text, "quit:\n");
}

}  // namespace
}  // namespace nimbrel::cli::listActions

/*
 * Exercises Keybinds::formatEntry by building values from entries, comparing the written text with
 * the expected lines, and parsing that text again to compare the values. keybindsOf applies
 * entries in order, so a chain entry extends the binding before it; readBack goes the other way,
 * from written lines to a value. Literal expectations fix the exact form of the output, while the
 * round trips use operator== to show that no binding is lost or changed.
 */
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "base/TestWriters.h"
#include "config/Keybinds.h"
#include "config/TestEntryLines.h"
#include "support/LogCapture.h"

namespace nimbrel::config {
namespace {

using input::testing::ShortWriter;
using input::testing::StringWriter;
using TextForm = Keybinds::TextForm;

// A value made of the entries, applied to an empty one in order.
Keybinds keybindsOf(const std::vector<std::string>& entries) {
  // The value may outlive the entries: it copies table names and keeps every entry text with a ':'
  // in it, where a parameter could be.
  Keybinds keybinds(heapAllocator());
  for (const std::string& entry : entries) {
    // A rejected entry is reported and the rest are still applied; the fatal ASSERT form cannot be
    // used in a function that returns a value.
    EXPECT_TRUE(keybinds.parseCLI(entry)) << entry;
  }
  return keybinds;
}

// An error is returned as text in angle brackets, so a comparison fails with the error's name in
// its message.
std::string written(const Keybinds& keybinds, TextForm form = TextForm::plain) {
  StringWriter out;
  if (const Result<void> result = keybinds.formatEntry("keybind", out, form); !result) {
    return fmt::format("<{}>", result.error());
  }
  return out.text;
}

std::string written(const std::vector<std::string>& entries, TextForm form = TextForm::plain) {
  return written(keybindsOf(entries), form);
}

// The written lines read back as a configuration file gives them to the
// keybind parser, applied to an empty value.
Keybinds readBack(std::string_view text) {
  // Starts empty, without the defaults, so whatever the text leaves out is missing from the
  // result.
  Keybinds keybinds(heapAllocator());
  for (const auto& [key, value] : testing::readEntryLines(text)) {
    EXPECT_EQ(key, "keybind");
    // A value of none is refused by parseCLI with ValueRequired and so fails here.
    EXPECT_TRUE(keybinds.parseCLI(value)) << value.value_or("<none>");
  }
  return keybinds;
}

// The output follows the stored value, not the entries as typed. An unbound key leaves no line,
// and prefixes go out in the fixed order all, global, unconsumed, performable. In the nested case
// a>b>e precedes a>d although it was entered later, because everything under a>b is written before
// the next key.
TEST(KeybindsFormat, WritesEachBindingAsTheLinesThatMakeIt) {
  // "foo/" alone gives no text at all: the empty entry is written only when there are no tables
  // either, since it would read back as the defaults.
  const struct {
    std::string_view name;
    std::vector<std::string> entries;
    std::string written;
  } cases[] = {
      {"nothing at all: the empty entry", {}, "keybind = \n"},
      {"a table alone: its lines only", {"foo/a=new_tab"}, "keybind = foo/a=new_tab\n"},
      {"an empty table alone: nothing", {"foo/"}, ""},
      {"the root before the tables, each in its order",
       {"foo/x=new_tab", "b=reset", "bar/y=quit", "a=ignore", "foo/z=unbind"},
       "keybind = b=reset\nkeybind = a=ignore\nkeybind = foo/x=new_tab\nkeybind = bar/y=quit\n"},
      {"a chain: the first action with its trigger, then one chain line each",
       {"ctrl+a=new_window", "chain=goto_split:left", "chain=toggle_fullscreen"},
       "keybind = ctrl+a=new_window\nkeybind = chain=goto_split:left\nkeybind = chain=toggle_fullscreen\n"},
      {"a leaf after a chain in a sequence carries the whole path",
       {"ctrl+a>n=new_window", "chain=goto_split:left", "ctrl+a>m=new_tab"},
       "keybind = ctrl+a>n=new_window\nkeybind = chain=goto_split:left\nkeybind = ctrl+a>m=new_tab\n"},
      {"nested sequences, depth first",
       {"a>b>c=new_tab", "a>d=reset", "a>b>e=quit"},
       "keybind = a>b>c=new_tab\nkeybind = a>b>e=quit\nkeybind = a>d=reset\n"},
      {"a sequence in a table", {"foo/ctrl+a>ctrl+b=new_window"}, "keybind = foo/ctrl+a>ctrl+b=new_window\n"},
      {"a chain in a table", {"foo/a=new_tab", "chain=quit"}, "keybind = foo/a=new_tab\nkeybind = chain=quit\n"},
      {"triggers in their text form",
       {"shift+cmd+KeyA=ignore", "ctrl+==reset", "ctrl++=quit", "physical:one=new_tab"},
       "keybind = super+shift+key_a=ignore\nkeybind = ctrl+==reset\nkeybind = ctrl++=quit\n"
       "keybind = digit_1=new_tab\n"},
      {"flags as their prefixes, where they differ from a plain entry's",
       {"unconsumed:global:ctrl+a=reload_config", "all:performable:b=quit", "unconsumed:a>b=ignore",
        "foo/performable:c=reset"},
       "keybind = global:unconsumed:ctrl+a=reload_config\nkeybind = all:performable:b=quit\n"
       "keybind = unconsumed:a>b=ignore\nkeybind = foo/performable:c=reset\n"},
      {"a text parameter as it is held, escapes undecoded",
       {"a=text:\\x05\\\\", "b=search:\"q\" é"},
       "keybind = a=text:\\x05\\\\\nkeybind = b=search:\"q\" é\n"},
      {"line feeds and carriage returns in a text are escaped",
       {"a=text:1\n2\r"},
       "keybind = a=text:1\\n2\\r\n"},
      {"a line the file reader would trim goes between quotes",
       {"a=text: x ", "foo/b=text:\t"},
       "keybind = \"a=text: x \"\nkeybind = \"foo/b=text:\t\"\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(written(c.entries), c.written) << c.name;
}

TEST(KeybindsFormat, LongLinesAreWrittenWholeAndReadBack) {
  // Serves in turn as an action's parameter, a chained action's parameter and a table name.
  const std::string long_text(5000, 't');
  std::string long_sequence = "a";
  // Makes 513 triggers in 1025 characters. formatEntries nests one call for each trigger, and
  // writePath then goes as deep again to write the single line.
  for (int i = 0; i < 512; ++i) long_sequence += ">a";
  const struct {
    std::vector<std::string> entries;
    std::string written;
  } cases[] = {
      {{"b=new_tab", "a=text:" + long_text, "c=quit"},
       "keybind = b=new_tab\nkeybind = a=text:" + long_text + "\nkeybind = c=quit\n"},
      {{"b=new_tab", "chain=text:" + long_text}, "keybind = b=new_tab\nkeybind = chain=text:" + long_text + "\n"},
      {{"x=quit", long_text + "/a=new_tab"}, "keybind = x=quit\nkeybind = " + long_text + "/a=new_tab\n"},
      {{long_sequence + "=quit"}, "keybind = " + long_sequence + "=quit\n"},
  };
  for (const auto& c : cases) {
    const Keybinds keybinds = keybindsOf(c.entries);
    const std::string text = written(keybinds);
    EXPECT_EQ(text, c.written);
    EXPECT_TRUE(readBack(text) == keybinds);
  }
}

TEST(KeybindsFormat, TheWritersErrorStopsWritingUnchanged) {
  const Keybinds keybinds = keybindsOf({"a=new_tab", "b=reset"});
  const struct {
    // The first plain line takes 20 bytes, so a room of 25 leaves 5, and nothing of the second
    // line appears. In the documented form the empty line and "# new_tab" take exactly 11, so the
    // help that follows is what fails.
    std::size_t room;
    TextForm form;
    std::string written;
  } cases[] = {
      {0, TextForm::plain, ""},
      {25, TextForm::plain, "keybind = a=new_tab\n"},
      {0, TextForm::documented, ""},
      {11, TextForm::documented, "\n# new_tab\n"},
  };
  for (const auto& c : cases) {
    ShortWriter out(c.room);
    EXPECT_EQ(keybinds.formatEntry("keybind", out, c.form), fail(Error::WriteFailed)) << c.room;
    EXPECT_EQ(out.text, c.written) << c.room;
  }
  // A value without bindings or tables returns early from formatEntry, so its error path needs its
  // own check. The empty entry takes 11 bytes and does not fit in 5.
  ShortWriter out(5);
  EXPECT_EQ(Keybinds(heapAllocator()).formatEntry("keybind", out, TextForm::plain), fail(Error::WriteFailed));
}

TEST(KeybindsFormat, TheDocumentedFormPrecedesRootBindingsWithTheirHelp) {
  // Only ctrl+a is a plain leaf and gets its name and help. The sequence a>b and the chained c get
  // just the empty line, and the table binding gets nothing. The blank line inside the help still
  // becomes "#   ", with its trailing spaces.
  const std::vector<std::string> entries = {"ctrl+a=new_window", "a>b=new_tab", "c=reset",
                                            "chain=quit", "foo/x=ignore"};
  EXPECT_EQ(written(entries, TextForm::documented),
            "\n# new_window\n#   Open a new window.\n#   \n"
            "#   It starts in the working directory of the focused terminal when\n"
            "#   `window-inherit-working-directory` is set.\nkeybind = ctrl+a=new_window\n"
            "\nkeybind = a>b=new_tab\n"
            "\nkeybind = c=reset\nkeybind = chain=quit\n"
            "keybind = foo/x=ignore\n");
  // With no root binding there is nothing to document, so both forms must agree: on the empty
  // entry, on a table's line, and on no text for the empty table.
  for (const auto& rootless : std::vector<std::vector<std::string>>{{}, {"foo/x=ignore"}, {"foo/"}}) {
    EXPECT_EQ(written(rootless, TextForm::documented), written(rootless));
  }
}

TEST(KeybindsFormat, TheDocumentedFormIsThePlainOneWithCommentsAndEmptyLines) {
  Keybinds defaults(heapAllocator());
  ASSERT_TRUE(defaults.addDefaults());
  const std::string documented = written(defaults, TextForm::documented);
  std::string entries;
  std::size_t empty_lines = 0;
  std::size_t action_names = 0;
  for (std::string_view text = documented; !text.empty();) {
    // Each line keeps its line feed, so the entry lines join up again unchanged. The loop counts
    // on the text ending in one: npos + 1 wraps to 0 and would give an empty line.
    const std::string_view line = text.substr(0, text.find('\n') + 1);
    text.remove_prefix(line.size());
    // Sorts lines by how they begin: a name has one space after the '#', a help line three. Help
    // lines also start with "# ", so the longer prefix must be ruled out before a line counts as a
    // name; they are then dropped.
    if (line == "\n") {
      ++empty_lines;
    } else if (line.starts_with("# ") && !line.starts_with("#   ")) {
      ++action_names;
    } else if (!line.starts_with("#   ")) {
      entries += line;
    }
  }
  EXPECT_EQ(entries, written(defaults));
  // Every default is a root leaf.
  EXPECT_EQ(empty_lines, defaults.set().bindings().size());
  // A leaf adds one empty line and one name, so both counts equal the number of bindings. A
  // sequence or chain among the defaults would add the empty line but no name, and this check
  // would fail.
  EXPECT_EQ(action_names, defaults.set().bindings().size());
}

TEST(KeybindsFormat, WrittenLinesReadBackAsTheSameBindings) {
  testing::LogCapture quiet;
  Keybinds defaults(heapAllocator());
  ASSERT_TRUE(defaults.addDefaults());
  // The chain after vim/g>g belongs to the vim table, because that table took the latest binding.
  // Some names are awkward: one table is called by a single double quote and another starts with a
  // space, while "/=search" binds the slash key because its slash comes first.
  const Keybinds varied = keybindsOf({
      "ctrl+a=new_window",
      "chain=goto_split:left",
      "chain=text:\\x05\\n",
      "ctrl+b>n=new_tab",
      "chain=reset",
      "unconsumed:ctrl+b>m>o=text: a b ",
      "performable:ctrl+b>m>p=copy_to_clipboard:html",
      "global:all:super+ctrl+g=toggle_quick_terminal",
      "unconsumed:performable:shift+A=csi:1;2\"",
      "ctrl+==increase_font_size:1.5",
      "ctrl++=decrease_font_size:0.5",
      "/=search:\"quoted\"",
      "é=esc:ü\t",
      "catch_all=ignore",
      "a=text:\"",
      "x=write_screen_file:copy",
      "y=resize_split:up,10",
      "vim/j=scroll_page_lines:1",
      "vim/g>g=scroll_to_top",
      "chain=text:x",
      "vim/unconsumed:k=scroll_page_lines:-1",
      "\"/a=text:\"",
      " spaced/b=activate_key_table:vim",
  });
  // Pointers, because Keybinds declares only moves and so cannot be copied into a list.
  for (const Keybinds* keybinds : std::array<const Keybinds*, 2>{&defaults, &varied}) {
    const std::string text = written(*keybinds);
    EXPECT_TRUE(readBack(text) == *keybinds) << text;
  }
}

}  // namespace
}  // namespace nimbrel::config

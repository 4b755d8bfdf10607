/*
 * Checks the command list from its defaults through parsing, embedding, formatting, cloning and
 * running out of memory. Small helpers build a list from entries, write it out and read the
 * written lines back, and most comparisons go through the equality of whole lists. A table of
 * titles and action texts fixes the default commands, their order and their number. The failure
 * tests repeat an operation with a later allocation failing each time, until it succeeds.
 */
#include "config/RepeatableCommand.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/QuotedString.h"
#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::config {
namespace {

using input::Command;
using input::Binding::Action;
using input::testing::StringWriter;
using Tag = input::Binding::ActionTag;

// The default commands by title and action text, in their order.
const struct {
  std::string_view title;
  // The text as the embedded record holds it, with escapes still spelled out: the row "Nimbrel"
  // has a backslash, an x and two digits for each byte.
  std::string_view action;
} default_texts[] = {
    {"Change Tab Title…", "prompt_tab_title"},
    {"Change Terminal Title…", "prompt_surface_title"},
    {"Check for Updates", "check_for_updates"},
    {"Clear Screen", "clear_screen"},
    {"Close All Windows", "close_all_windows"},
    {"Close Other Tabs", "close_tab:other"},
    {"Close Tab", "close_tab:this"},
    {"Close Tabs to the Right", "close_tab:right"},
    {"Close Terminal", "close_surface"},
    {"Close Window", "close_window"},
    {"Copy Screen as ANSI Sequences to Temporary File and Copy Path", "write_screen_file:copy,vt"},
    {"Copy Screen as ANSI Sequences to Temporary File and Open", "write_screen_file:open,vt"},
    {"Copy Screen as ANSI Sequences to Temporary File and Paste Path", "write_screen_file:paste,vt"},
    {"Copy Screen as HTML to Temporary File and Copy Path", "write_screen_file:copy,html"},
    {"Copy Screen as HTML to Temporary File and Open", "write_screen_file:open,html"},
    {"Copy Screen as HTML to Temporary File and Paste Path", "write_screen_file:paste,html"},
    {"Copy Screen to Temporary File and Copy Path", "write_screen_file:copy,plain"},
    {"Copy Screen to Temporary File and Open", "write_screen_file:open,plain"},
    {"Copy Screen to Temporary File and Paste Path", "write_screen_file:paste,plain"},
    {"Copy Selection as ANSI Sequences to Clipboard", "copy_to_clipboard:vt"},
    {"Copy Selection as ANSI Sequences to Temporary File and Copy Path", "write_selection_file:copy,vt"},
    {"Copy Selection as ANSI Sequences to Temporary File and Open", "write_selection_file:open,vt"},
    {"Copy Selection as ANSI Sequences to Temporary File and Paste Path", "write_selection_file:paste,vt"},
    {"Copy Selection as HTML to Clipboard", "copy_to_clipboard:html"},
    {"Copy Selection as HTML to Temporary File and Copy Path", "write_selection_file:copy,html"},
    {"Copy Selection as HTML to Temporary File and Open", "write_selection_file:open,html"},
    {"Copy Selection as HTML to Temporary File and Paste Path", "write_selection_file:paste,html"},
    {"Copy Selection as Plain Text to Clipboard", "copy_to_clipboard:plain"},
    {"Copy Selection to Temporary File and Copy Path", "write_selection_file:copy,plain"},
    {"Copy Selection to Temporary File and Open", "write_selection_file:open,plain"},
    {"Copy Selection to Temporary File and Paste Path", "write_selection_file:paste,plain"},
    {"Copy Terminal Title to Clipboard", "copy_title_to_clipboard"},
    {"Copy to Clipboard", "copy_to_clipboard:mixed"},
    {"Copy URL to Clipboard", "copy_url_to_clipboard"},
    {"Decrease Font Size", "decrease_font_size:1"},
    {"End Search", "end_search"},
    {"Equalize Splits", "equalize_splits"},
    {"Focus Split: Down", "goto_split:down"},
    {"Focus Split: Left", "goto_split:left"},
    {"Focus Split: Next", "goto_split:next"},
    {"Focus Split: Previous", "goto_split:previous"},
    {"Focus Split: Right", "goto_split:right"},
    {"Focus Split: Up", "goto_split:up"},
    {"Focus Window: Next", "goto_window:next"},
    {"Focus Window: Previous", "goto_window:previous"},
    {"Increase Font Size", "increase_font_size:1"},
    {"Move Tab Left", "move_tab:-1"},
    {"Move Tab Right", "move_tab:1"},
    {"New Tab", "new_tab"},
    {"New Window", "new_window"},
    {"Next Search Result", "navigate_search:next"},
    {"Nimbrel", "text:\\xf0\\x9f\\x8c\\xa7"},
    {"Open Config", "open_config"},
    {"Paste from Clipboard", "paste_from_clipboard"},
    {"Paste from Selection", "paste_from_selection"},
    {"Previous Search Result", "navigate_search:previous"},
    {"Quit", "quit"},
    {"Redo", "redo"},
    {"Reload Config", "reload_config"},
    {"Reset Font Size", "reset_font_size"},
    {"Reset Terminal", "reset"},
    {"Reset Window Size", "reset_window_size"},
    {"Scroll Page Down", "scroll_page_down"},
    {"Scroll Page Up", "scroll_page_up"},
    {"Scroll to Bottom", "scroll_to_bottom"},
    {"Scroll to Selection", "scroll_to_selection"},
    {"Scroll to Top", "scroll_to_top"},
    {"Search Selection", "search_selection"},
    {"Select All", "select_all"},
    {"Show On-Screen Keyboard", "show_on_screen_keyboard"},
    {"Show the GTK Inspector", "show_gtk_inspector"},
    {"Split Down", "new_split:down"},
    {"Split Left", "new_split:left"},
    {"Split Right", "new_split:right"},
    {"Split Up", "new_split:up"},
    {"Start Search", "start_search"},
    {"Toggle Background Opacity", "toggle_background_opacity"},
    {"Toggle Float on Top", "toggle_window_float_on_top"},
    {"Toggle Fullscreen", "toggle_fullscreen"},
    {"Toggle Inspector", "inspector:toggle"},
    {"Toggle Maximize", "toggle_maximize"},
    {"Toggle Mouse Reporting", "toggle_mouse_reporting"},
    {"Toggle Read-Only Mode", "toggle_readonly"},
    {"Toggle Secure Input", "toggle_secure_input"},
    {"Toggle Split Zoom", "toggle_split_zoom"},
    {"Toggle Tab Overview", "toggle_tab_overview"},
    {"Toggle Window Decorations", "toggle_window_decorations"},
    {"Undo", "undo"},
};

RepeatableCommand defaults(Arena& arena) {
  RepeatableCommand value;
  // A function that returns a value cannot use the ASSERT macros, so a failure is recorded here
  // and the test goes on with what it has.
  EXPECT_TRUE(value.init(arena));
  return value;
}

RepeatableCommand parsed(Arena& arena, std::initializer_list<std::string_view> entries) {
  // Starts empty and not with the defaults, so the first entry given has index 0.
  RepeatableCommand value;
  for (const std::string_view entry : entries) EXPECT_TRUE(value.parseCLI(arena, entry)) << entry;
  return value;
}

std::string formattedLines(const RepeatableCommand& value) {
  StringWriter out;
  EXPECT_TRUE(value.format(out));
  return out.text;
}

// The value that the lines `value` writes give when they are read again.
RepeatableCommand reloaded(const RepeatableCommand& value, Arena& arena) {
  // The blank after the equals sign belongs to the prefix. The line of an empty list is the prefix
  // alone, which leaves an empty value to parse and so empties the result.
  constexpr std::string_view prefix = "command-palette-entry = ";
  // Kept in a variable because the line views below point into it.
  const std::string lines = formattedLines(value);
  RepeatableCommand result;
  for (std::size_t start = 0; start < lines.size();) {
    // Relies on a newline after the last line as well. For an empty list the newline is at 24 and
    // the next start is 25, the size of the text, which ends the loop.
    const std::size_t end = lines.find('\n', start);
    const std::string_view line = std::string_view(lines).substr(start, end - start);
    EXPECT_TRUE(line.starts_with(prefix)) << line;
    EXPECT_TRUE(result.parseCLI(arena, line.substr(prefix.size()))) << line;
    start = end + 1;
  }
  return result;
}

// Holds when the first zero byte comes right after the expected bytes. Whoever gets only the
// pointer has no other way to find the end.
bool zeroTerminated(const char* text, std::string_view expected) {
  return std::strlen(text) == expected.size() && text == expected;
}

TEST(RepeatableCommand, DefaultsAreTheListedCommands) {
  Arena arena;
  const RepeatableCommand value = defaults(arena);
  // Both sizes are asserted before the loop, which uses one index for the table and the two lists.
  ASSERT_EQ(value.commands().size(), std::size(default_texts));
  ASSERT_EQ(value.embedded().size(), std::size(default_texts));
  for (std::size_t i = 0; i < std::size(default_texts); ++i) {
    const Command& command = value.commands()[i];
    const Command::Embedded& embedded = value.embedded()[i];
    EXPECT_EQ(command.title, default_texts[i].title);
    EXPECT_TRUE(zeroTerminated(embedded.title, default_texts[i].title)) << i;
    EXPECT_TRUE(zeroTerminated(embedded.action, default_texts[i].action)) << embedded.action;
    // The expected key comes from the command's own tag, so a record placed beside the wrong
    // command shows up here.
    EXPECT_TRUE(zeroTerminated(embedded.action_key, tagName(command.action.tag()))) << i;
    EXPECT_TRUE(zeroTerminated(embedded.description, command.description)) << i;
    // An empty text does not end in a period, so this also demands that a default command has a
    // description.
    EXPECT_TRUE(command.description.ends_with('.')) << command.title;
  }
}

TEST(RepeatableCommand, DefaultsAreOrderedByTitleIgnoringCase) {
  const auto folded = [](std::string_view title) {
    std::string lower(title);
    // The parameter is an unsigned char because tolower is undefined for negative values other
    // than EOF, and the "…" in some titles consists of bytes above 127, which a signed char holds
    // as negative.
    std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower;
  };
  // Looks only at the table above, which the test before ties to the real commands. Case matters
  // for "Copy to Clipboard" and "Copy URL to Clipboard": folded, t comes before u, while by plain
  // bytes the capital U would come first.
  EXPECT_TRUE(std::ranges::is_sorted(default_texts, {}, [&](const auto& row) { return folded(row.title); }));
}

// A configuration value quotes the action text, so its escapes are decoded
// before the action is read.
TEST(RepeatableCommand, DefaultActionTextsReadBackAsTheirActions) {
  Arena arena;
  const RepeatableCommand value = defaults(arena);
  for (std::size_t i = 0; i < value.commands().size(); ++i) {
    StringWriter decoded;
    // The record's text has no quotes of its own, so they are put around it to make the quoted
    // string that decode expects.
    ASSERT_TRUE(QuotedString::decode(decoded, "\"" + std::string(value.embedded()[i].action) + "\""));
    EXPECT_EQ(Action::parse(decoded.text), value.commands()[i].action) << value.embedded()[i].action;
  }
  // Index 51 is the "Nimbrel" row. Its action must hold the four raw bytes, not the sixteen
  // characters that spell them in the table.
  EXPECT_EQ(value.commands()[51].action, Action::make<Tag::text>("\xf0\x9f\x8c\xa7"));
}

TEST(RepeatableCommand, ParsesOneEntry) {
  // The description defaults to empty, which is what an entry without that field must give.
  const auto command = [](Action action, std::string_view title, std::string_view description = "") {
    return Command{action, title, description};
  };
  const auto invalid = fail(Error::InvalidValue);
  // Several rows come in pairs that differ in quoting. Unquoted, \x15 stays four characters;
  // inside quotes it becomes one byte. An unquoted comma ends the field, so in
  // "write_screen_file:copy,vt" the rest, "vt", is a field without a colon. Where a field is
  // repeated, the last one counts: titles A and B give B.
  const struct {
    std::string_view text;
    Result<Command> expected;
  } cases[] = {
      {"title:Split Right,action:new_split:right",
       command(Action::make<Tag::new_split>(input::Binding::SplitDirection::right), "Split Right")},
      {"title: Hello ,action: new_tab", command(Action::make<Tag::new_tab>(), "Hello")},
      {"action:new_tab,description:Opens.,title:T", command(Action::make<Tag::new_tab>(), "T", "Opens.")},
      {"title:X,action:new_tab:", command(Action::make<Tag::new_tab>(), "X")},
      {"title:X,action:goto_tab:0x10", command(Action::make<Tag::goto_tab>(std::uint64_t{16}), "X")},
      {R"(title:X,action:text:\x15)", command(Action::make<Tag::text>(R"(\x15)"), "X")},
      {R"(title:X,action:"text:\x15")", command(Action::make<Tag::text>("\x15"), "X")},
      {R"(title:"Copy, then paste",action:new_tab)", command(Action::make<Tag::new_tab>(), "Copy, then paste")},
      {R"(title:"say \"hi\"\t",action:new_tab)", command(Action::make<Tag::new_tab>(), "say \"hi\"\t")},
      {R"(title:"",description:"",action:new_tab)", command(Action::make<Tag::new_tab>(), "")},
      {"title:A,title:B,action:quit,action:new_tab", command(Action::make<Tag::new_tab>(), "B")},
      {R"(title:W,action:"write_screen_file:action:copy,emit:vt")",
       command(Action::make<Tag::write_screen_file>(
                   {input::Binding::WriteFileAction::copy, input::Binding::WriteFileFormat::vt}),
               "W")},
      {"title:Hello", invalid},
      {"action:new_tab", invalid},
      {"title:X,action:new_tab:y", invalid},
      {"title:X,action:copy_to_clipboard", invalid},
      {"title:X,action:goto_split:top", invalid},
      {"title:X,action:write_screen_file:copy,vt", invalid},
      {R"(title:X,action:"write_screen_file:copy,vt")", invalid},
      {"title:X,action:new_tab,oops", invalid},
      {"title:X,action:new_tab,icon:y", invalid},
      {"Title:X,action:new_tab", invalid},
      {R"(title:"\u{d800}",action:new_tab)", invalid},
      {R"(title:"X,action:new_tab)", fail(Error::UnclosedQuote)},
      {R"(title:X\q,action:new_tab)", fail(Error::IllegalEscape)},
      {R"(title:X,action:new_tab\)", fail(Error::UnfinishedEscape)},
  };
  for (const auto& c : cases) {
    Arena arena;
    // The list already holds one command. A failed row must leave exactly that one, and a good row
    // must add its own behind it at index 1, so replacing the list would be noticed.
    RepeatableCommand value = parsed(arena, {"title:Keep,action:quit"});
    const Result<void> result = value.parseCLI(arena, c.text);
    if (!c.expected) {
      // The expected error is wrapped again because the table holds a Result of a command, while
      // parseCLI returns one without a value.
      EXPECT_EQ(result, fail(c.expected.error())) << c.text;
      EXPECT_EQ(value, parsed(arena, {"title:Keep,action:quit"})) << c.text;
      continue;
    }
    ASSERT_TRUE(result) << c.text;
    // Asserted, since the next check reads index 1.
    ASSERT_EQ(value.commands().size(), 2u) << c.text;
    EXPECT_EQ(value.commands()[1], *c.expected) << c.text;
    // The record list must have grown together with the command list.
    EXPECT_EQ(value.embedded().size(), 2u) << c.text;
  }
}

TEST(RepeatableCommand, EmbeddedRecordHoldsTheTexts) {
  Arena arena;
  const RepeatableCommand value =
      parsed(arena, {
                        "title:Split Right,action:new_split:right",
                        R"(title:Up,description:Arrow.,action:"cursor_key:normal:A,application:B")",
                    });
  const Command::Embedded& split = value.embedded()[0];
  EXPECT_TRUE(zeroTerminated(split.action_key, "new_split"));
  EXPECT_TRUE(zeroTerminated(split.action, "new_split:right"));
  EXPECT_TRUE(zeroTerminated(split.title, "Split Right"));
  // A description left out is still a pointer to an empty text and not null, so it can be read
  // like the others.
  EXPECT_TRUE(zeroTerminated(split.description, ""));
  const Command::Embedded& up = value.embedded()[1];
  EXPECT_TRUE(zeroTerminated(up.action_key, "cursor_key"));
  // For this action the record has the name alone, without its two parameters, so it equals the
  // key. The split above keeps its parameter.
  EXPECT_TRUE(zeroTerminated(up.action, "cursor_key"));
  EXPECT_TRUE(zeroTerminated(up.description, "Arrow."));
}

TEST(RepeatableCommand, NoValueEmptiesTheListAndInitRestoresTheDefaults) {
  Arena arena;
  RepeatableCommand value = defaults(arena);
  ASSERT_TRUE(value.parseCLI(arena, "title:X,action:quit"));
  // The 88 defaults and the one just added: an entry extends the defaults and does not replace
  // them.
  EXPECT_EQ(value.commands().size(), 89u);
  ASSERT_TRUE(value.parseCLI(arena, std::nullopt));
  EXPECT_TRUE(value.commands().empty());
  EXPECT_TRUE(value.embedded().empty());
  // Filled again first, because an already empty list would pass the next check whatever the empty
  // text does.
  ASSERT_TRUE(value.parseCLI(arena, "title:X,action:quit"));
  ASSERT_TRUE(value.parseCLI(arena, ""));
  EXPECT_TRUE(value.commands().empty());
  // The extra command shows that init replaces the list: had it appended the defaults, there would
  // be 89 commands and not 88.
  ASSERT_TRUE(value.parseCLI(arena, "title:X,action:quit"));
  ASSERT_TRUE(value.init(arena));
  EXPECT_EQ(value, defaults(arena));
  EXPECT_EQ(value.embedded().size(), 88u);
}

TEST(RepeatableCommand, WritesEntriesThatReadBackAsTheSameCommands) {
  Arena arena;
  // The samples collect what is easily lost on the way out and back: quotes, backslashes, tabs and
  // line breaks, blanks at the ends of a title, the lowest 64-bit number, negative infinity and an
  // empty parameter. In the first, \\x15 decodes to four characters and \x15 to one byte, and the
  // written text has to keep the two apart.
  const RepeatableCommand samples =
      parsed(arena, {
                        R"(title:"Caf\xc3\xa9, \"quoted\"\t\\",description:" two\nlines ",action:"text:\\x15\x15,\"")",
                        R"(title:" Keys ",action:"cursor_key:normal:\"\\x1b[A,\",application:\"\\\\\"")",
                        R"(title:R,action:"resize_split:0:right,1:65535")",
                        R"(title:F,action:set_font_size:-inf)",
                        R"(title:M,action:move_tab:-9223372036854775808)",
                        R"(title:E,action:set_tab_title:)",
                    });
  // The default-constructed value covers the line without a value, which must read back as no
  // commands.
  for (const RepeatableCommand& value : {defaults(arena), samples, RepeatableCommand()}) {
    EXPECT_EQ(reloaded(value, arena), value) << formattedLines(value);
  }
}

TEST(RepeatableCommand, WritesOneLinePerCommand) {
  Arena arena;
  const RepeatableCommand value = parsed(arena, {
                                                    R"(title:Café,description:Close.,action:close_tab:other)",
                                                    "title:Write,action:\"write_screen_file:action:copy,emit:vt\"",
                                                });
  // The é comes out as its two UTF-8 bytes, both escaped. The second command has no description,
  // so that field is missing from its line and not written empty.
  EXPECT_EQ(formattedLines(value),
            R"(command-palette-entry = title:"Caf\xc3\xa9",description:"Close.",action:"close_tab:other")"
            "\n"
            R"(command-palette-entry = title:"Write",action:"write_screen_file:action:copy,emit:vt")"
            "\n");
  EXPECT_EQ(formattedLines(RepeatableCommand()), "command-palette-entry = \n");
}

TEST(RepeatableCommand, LongEntriesAreWrittenWhole) {
  Arena arena;
  const std::string title(5000, 'x');
  const RepeatableCommand value = parsed(arena, {"title:A,action:quit", "title:" + title + ",action:quit"});
  // The short command in front shows that the long line starts in the right place as well as being
  // complete.
  EXPECT_EQ(formattedLines(value), "command-palette-entry = title:\"A\",action:\"quit\"\n"
                                   "command-palette-entry = title:\"" + title + "\",action:\"quit\"\n");
  EXPECT_EQ(reloaded(value, arena), value);

  input::testing::ShortWriter short_writer(30);
  // An error of the writer has to come back from format; otherwise output cut off in the middle
  // would pass for a whole list.
  EXPECT_EQ(value.format(short_writer), fail(Error::WriteFailed));
}

TEST(RepeatableCommand, EqualWhenTheSameCommandsStandInTheSameOrder) {
  Arena arena;
  EXPECT_EQ(defaults(arena), defaults(arena));
  // The lists compared with this one each differ in a single respect: order, the case of a title,
  // an added description or the number of commands.
  const RepeatableCommand ab = parsed(arena, {"title:A,action:quit", "title:B,action:undo"});
  EXPECT_NE(ab, parsed(arena, {"title:B,action:undo", "title:A,action:quit"}));
  EXPECT_NE(ab, parsed(arena, {"title:A,action:quit", "title:b,action:undo"}));
  EXPECT_NE(ab, parsed(arena, {"title:A,action:quit", "title:B,description:x,action:undo"}));
  EXPECT_NE(ab, parsed(arena, {"title:A,action:quit"}));
  // A number that is no number equals nothing, itself included.
  const RepeatableCommand nan = parsed(arena, {"title:N,action:set_font_size:nan"});
  // A list with such a number cannot be checked by reading it back and comparing, since it would
  // differ even from itself.
  EXPECT_NE(nan, nan);
}

TEST(RepeatableCommand, CloneLivesInItsOwnArena) {
  // Declared outside the block, so that the copy and its storage outlive the source arena.
  Arena target;
  RepeatableCommand copy;
  RepeatableCommand expected;
  {
    Arena source;
    RepeatableCommand value = defaults(source);
    // Adds a command whose texts were parsed into the source arena, so the clone is not tested on
    // the defaults alone.
    ASSERT_TRUE(value.parseCLI(source, R"(title:T,action:"cursor_key:normal:a,application:b")"));
    copy = *value.clone(target);
    // Compared while the source is alive; the checks after the block repeat this once its arena is
    // gone, when a pointer left into it would no longer be valid.
    EXPECT_EQ(copy, value);
  }
  Arena arena;
  // Built anew in a third arena, because the original list can no longer be read at this point.
  expected = defaults(arena);
  ASSERT_TRUE(expected.parseCLI(arena, R"(title:T,action:"cursor_key:normal:a,application:b")"));
  EXPECT_EQ(copy, expected);
  // Index 88 is the command added behind the 88 defaults, which have the indexes 0 to 87.
  EXPECT_TRUE(zeroTerminated(copy.embedded()[88].title, "T"));
  EXPECT_TRUE(zeroTerminated(copy.embedded()[0].action, "prompt_tab_title"));
}

// Runs `step` with arenas whose upstream fails from the first allocation on,
// then from the second, and so on until the step gets all it asks for.
template <class Step>
void failEachAllocation(Step step) {
  for (std::size_t fail_at = 1;; ++fail_at) {
    // Declared before the arena and so destroyed after it, since the arena takes its memory from
    // here.
    nimbrel::testing::FailingAllocator upstream(fail_at, true);
    Arena arena(upstream);
    const Result<void> result = step(arena);
    // No allocation failed, so the step has asked for fewer than fail_at of them and the earlier
    // rounds have failed each one. This last run must succeed, and it ends the loop.
    if (!upstream.failed()) {
      EXPECT_TRUE(result);
      return;
    }
    EXPECT_EQ(result, fail(Error::OutOfMemory)) << "allocation " << fail_at;
  }
}

TEST(RepeatableCommand, OutOfMemoryChangesNothing) {
  Arena arena;
  const RepeatableCommand before = parsed(arena, {"title:Keep,action:quit"});
  // Texts longer than an arena chunk, so that each copy asks upstream.
  const std::string big(5000, 'x');
  // Title, description and action are 5000 bytes or more each, so the failure can strike at
  // different points of the same entry, also after some of its texts have been stored.
  const std::string entry = "title:" + big + ",description:\"" + big + "\",action:\"text:" + big + "\"";
  failEachAllocation([&](Arena& failing) -> Result<void> {
    // Starts over from the kept list in each round, so one round cannot hide or cause a change
    // seen in another.
    RepeatableCommand value = before;
    const Result<void> result = value.parseCLI(failing, entry);
    if (!result) {
      // Compared only after a failure; the round that succeeds is meant to change the list.
      EXPECT_EQ(value, before);
    }
    return result;
  });
  failEachAllocation([&](Arena& failing) -> Result<void> {
    RepeatableCommand value = before;
    const Result<void> result = value.init(failing);
    if (!result) {
      EXPECT_EQ(value, before);
    }
    return result;
  });
  // With two long commands, cloning can also fail after the first has been copied.
  const RepeatableCommand large = parsed(arena, {entry, entry});
  failEachAllocation([&](Arena& failing) -> Result<void> {
    // The clone itself is dropped; only its error is passed on, because the step returns a result
    // without a value.
    TRY(large.clone(failing));
    return {};
  });
}

}  // namespace
}  // namespace nimbrel::config

/*
 * Exercises the palette action grammar in both directions and the ownership of the texts an action
 * carries. One table fixes which strings read and to what, a second fixes the exact bytes written,
 * and a round trip over a sample of every action ties the reader to the writer. Ownership is shown
 * by overwriting the source strings after the call and comparing again. The out-of-memory cases
 * put a failing allocator under the arena, so that the error has to travel out through it.
 */
#include "input/CommandAction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "base/Arena.h"
#include "base/TestWriters.h"
#include "support/TestAllocators.h"

namespace nimbrel::input {
namespace {

using namespace Binding;
using Tag = ActionTag;

// Lets a table row name a failure in the same column where other rows hold an action.
const Result<Action> invalid = fail(Error::InvalidValue);

// Trimming touches the name only. " new_tab :" reads, but "goto_tab: 3" fails because the space
// belongs to the parameter, and "text: a:b " keeps both of its spaces. The first colon ends the
// name; later ones are part of the parameter.
TEST(CommandAction, ReadsTheCommandGrammar) {
  // Rows come in pairs around a limit: 18446744073709551615 is the largest unsigned 64-bit value
  // and reads, one more is InvalidValue; -32768 fits a 16-bit parameter and 32768 does not; a
  // split amount of 65535 reads and 65536 does not. Record fields may come in either order, but a
  // missing, unknown or unnamed one fails the whole text.
  const struct {
    std::string_view text;
    // Escapes are decoded only inside a quoted field value. In the first cursor_key row the
    // unquoted \x1b stays four characters while the quoted one becomes the single ESC byte; a text
    // parameter keeps its backslashes as well.
    Result<Action> expected;
  } cases[] = {
      {"new_tab", Action::make<Tag::new_tab>()},
      {" \tnew_tab ", Action::make<Tag::new_tab>()},
      {" new_tab :", Action::make<Tag::new_tab>()},
      {"new_tab:y", invalid},
      {"new_tab: ", invalid},
      {"New_tab", invalid},
      {"", invalid},
      {":new_tab", invalid},
      {"no_such_action", invalid},
      {"text", Action::make<Tag::text>("")},
      {"text:", Action::make<Tag::text>("")},
      {"text: a:b ", Action::make<Tag::text>(" a:b ")},
      {"text:\\x15", Action::make<Tag::text>("\\x15")},
      {"copy_to_clipboard", invalid},
      {"copy_to_clipboard:", invalid},
      {"copy_to_clipboard:html", Action::make<Tag::copy_to_clipboard>(CopyFormat::html)},
      {"copy_to_clipboard:HTML", invalid},
      {"new_split", invalid},
      {"close_tab", invalid},
      {"new_split:auto", Action::make<Tag::new_split>(SplitDirection::auto_)},
      {"goto_split:top", invalid},
      {"goto_split:bottom", invalid},
      {"goto_split:up", Action::make<Tag::goto_split>(SplitFocusDirection::up)},
      {"goto_tab:0x10", Action::make<Tag::goto_tab>(std::uint64_t{16})},
      {"goto_tab:0O17", Action::make<Tag::goto_tab>(std::uint64_t{15})},
      {"goto_tab:-0", Action::make<Tag::goto_tab>(std::uint64_t{0})},
      {"goto_tab:-1", invalid},
      {"goto_tab: 3", invalid},
      {"goto_tab:", invalid},
      {"scroll_to_row:18446744073709551615",
       Action::make<Tag::scroll_to_row>(std::numeric_limits<std::uint64_t>::max())},
      {"scroll_to_row:18446744073709551616", invalid},
      {"scroll_page_lines:-0b10", Action::make<Tag::scroll_page_lines>(std::int16_t{-2})},
      {"jump_to_prompt:-32768", Action::make<Tag::jump_to_prompt>(std::int16_t{-32768})},
      {"jump_to_prompt:32768", invalid},
      {"move_tab:1_000", Action::make<Tag::move_tab>(std::int64_t{1000})},
      {"move_tab:_1", invalid},
      {"set_font_size:1e1", Action::make<Tag::set_font_size>(10.0f)},
      {"increase_font_size:+0.5", Action::make<Tag::increase_font_size>(0.5f)},
      {"set_font_size:", invalid},
      {"set_font_size:12pt", invalid},
      {"crash", invalid},
      {"crash:render", Action::make<Tag::crash>(CrashThread::render)},
      {"write_screen_file:action:copy,emit:vt",
       Action::make<Tag::write_screen_file>({WriteFileAction::copy, WriteFileFormat::vt})},
      {"write_scrollback_file: emit : \"html\" , action:open",
       Action::make<Tag::write_scrollback_file>({WriteFileAction::open, WriteFileFormat::html})},
      {"write_screen_file:copy,vt", invalid},
      {"write_screen_file:action:copy", invalid},
      {"write_screen_file:action:copy,emit:mixed", invalid},
      {"write_screen_file:action:copy,emit:vt,size:1", invalid},
      {"write_screen_file:action:copy,emit:\"vt", invalid},
      {"resize_split:0:left,1:10", Action::make<Tag::resize_split>({SplitResizeDirection::left, 10})},
      {"resize_split:1:0xffff,0:up", Action::make<Tag::resize_split>({SplitResizeDirection::up, 65535})},
      {"resize_split:0:up,1:65536", invalid},
      {"resize_split:up,10", invalid},
      {"cursor_key:normal:\\x1b[A,application:\"\\x1bOA\"", Action::make<Tag::cursor_key>({"\\x1b[A", "\x1bOA"})},
      {"cursor_key:application:\"a,b\",normal:", Action::make<Tag::cursor_key>({"", "a,b"})},
      {"cursor_key", invalid},
      {"cursor_key:normal:a", invalid},
  };
  // The parsed texts live in this row's arena, so the comparison has to happen before the
  // iteration ends.
  for (const auto& c : cases) {
    config::Arena arena;
    EXPECT_EQ(parseCommandAction(c.text, arena), c.expected) << c.text;
  }
}

TEST(CommandAction, TextsAreCopied) {
  config::Arena arena;
  std::string text = "cursor_key:normal:\"a\",application:b";
  const Action keys = *parseCommandAction(text, arena);
  std::string search = "search:needle";
  const Action found = *parseCommandAction(search, arena);
  // The new content has the old length, so the bytes change in place and an action still viewing
  // the source would now read x's.
  text.assign(text.size(), 'x');
  search.assign(search.size(), 'x');
  EXPECT_EQ(keys, Action::make<Tag::cursor_key>({"a", "b"}));
  EXPECT_EQ(found, Action::make<Tag::search>("needle"));
}

// A parameter of every type that a careless writer would get wrong: texts
// with the field list's and the quoted string's special bytes.
template <class P>
P sampleParameter() {
  if constexpr (std::same_as<P, Text>) {
    // The last byte is a space, which a reader that trimmed the parameter would lose. The tab, the
    // control byte and the two UTF-8 bytes must come back unchanged too.
    return "a,b:\"c\"\\ \t\x15\xc3\xa9 ";
  } else if constexpr (std::same_as<P, float>) {
    // Has no exact binary form, so the writer must give enough digits for the reader to land on
    // the same float.
    return -1.25e-3f;
  } else if constexpr (std::integral<P>) {
    // Gives -32767 for a signed 16-bit parameter and 1 for an unsigned one, so one expression
    // covers the sign where there is one.
    return std::numeric_limits<P>::min() + 1;
  } else if constexpr (NamedEnum<P>) {
    // The last enumerator, provided the values run from 0 without gaps.
    return P(enum_count<P> - 1);
  } else if constexpr (std::same_as<P, WriteFile>) {
    return {WriteFileAction::paste, WriteFileFormat::html};
  } else if constexpr (std::same_as<P, SplitResize>) {
    // 65535 is the largest amount the reader accepts.
    return {SplitResizeDirection::right, 65535};
  } else if constexpr (std::same_as<P, CursorKey>) {
    // The first text holds a comma and quotes, which would end a field early if left bare. The
    // second starts like a field name and ends in a backslash, which would swallow the closing
    // quote if it were not escaped.
    return {"\x1b[A,\"x\"", "normal:\\"};
  } else {
    // Reached by each type without a branch above, so a new record type is sampled only with its
    // default value until it gets one.
    return P{};
  }
}

// Expands to one array element per entry of the action list, with the parameter type looked up
// from the tag. An action added to the list is therefore round-tripped without a change here; what
// else the list passes for it is ignored.
#define NIMBREL_SAMPLE_ACTION(tag, ...) Action::make<Tag::tag>(sampleParameter<Action::ParamOf<Tag::tag>>()),
const Action every_action[] = {NIMBREL_BINDING_ACTIONS(NIMBREL_SAMPLE_ACTION)};
#undef NIMBREL_SAMPLE_ACTION

TEST(CommandAction, EveryActionReadsBackAsWritten) {
  std::vector<Action> actions(std::begin(every_action), std::end(every_action));
  // The extremes of the float format: zero, a value without an exact binary form, an infinity, the
  // smallest subnormal and the largest finite number.
  for (const float size : {0.0f, 1.0f, 0.1f, -std::numeric_limits<float>::infinity(),
                           std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max()}) {
    actions.push_back(Action::make<Tag::set_font_size>(size));
  }
  // Empty texts are an edge of the grammar: cursor_key without one of its fields is InvalidValue,
  // so the writer must name both even when they hold nothing.
  actions.push_back(Action::make<Tag::text>(""));
  actions.push_back(Action::make<Tag::cursor_key>({"", ""}));
  for (const Action& action : actions) {
    config::Arena arena;
    testing::StringWriter out;
    ASSERT_TRUE(formatCommandAction(action, out));
    EXPECT_EQ(parseCommandAction(out.text, arena), action) << out.text;
  }
}

TEST(CommandAction, WritesRecordsAsNamedFields) {
  // Shows where escaping applies. The cursor_key fields are quoted, with ESC written as \x1b and
  // a"b as "a\"b", whereas a text parameter puts out its ESC and backslash raw. An enumerator such
  // as this_ is written without its underscore, and 1.0f as a bare 1.
  const struct {
    Action action;
    std::string_view text;
  } cases[] = {
      {Action::make<Tag::write_screen_file>({WriteFileAction::copy, WriteFileFormat::vt}),
       "write_screen_file:action:copy,emit:vt"},
      {Action::make<Tag::resize_split>({SplitResizeDirection::left, 10}), "resize_split:0:left,1:10"},
      {Action::make<Tag::cursor_key>({"\x1b[A", "a\"b"}), R"(cursor_key:normal:"\x1b[A",application:"a\"b")"},
      {Action::make<Tag::text>("\x1b\\"), "text:\x1b\\"},
      {Action::make<Tag::close_tab>(CloseTabMode::this_), "close_tab:this"},
      {Action::make<Tag::increase_font_size>(1.0f), "increase_font_size:1"},
      {Action::make<Tag::quit>(), "quit"},
  };
  for (const auto& c : cases) {
    testing::StringWriter out;
    ASSERT_TRUE(formatCommandAction(c.action, out));
    EXPECT_EQ(out.text, c.text);
  }
}

TEST(CommandAction, CloneOwnsItsTexts) {
  config::Arena arena;
  std::string normal = "n";
  std::string application = "a";
  const Action keys = *cloneAction(Action::make<Tag::cursor_key>({normal, application}), arena);
  // Both strings keep a length of one, so a clone that shared their bytes would change with them.
  normal = application = "x";
  EXPECT_EQ(keys, Action::make<Tag::cursor_key>({"n", "a"}));
  EXPECT_EQ(*cloneAction(Action::make<Tag::goto_tab>(std::uint64_t{3}), arena),
            Action::make<Tag::goto_tab>(std::uint64_t{3}));
}

TEST(CommandAction, OutOfMemoryIsReturned) {
  // One text takes the path of a plain text parameter, the other that of a record with a quoted
  // and an unquoted field.
  for (const std::string_view text : {"text:abc", "cursor_key:normal:\"a\",application:b"}) {
    nimbrel::testing::FailingAllocator upstream(1);
    config::Arena arena(upstream);
    EXPECT_EQ(parseCommandAction(text, arena), fail(Error::OutOfMemory)) << text;
  }
  nimbrel::testing::FailingAllocator upstream(1);
  config::Arena arena(upstream);
  // Cloning has to allocate even for two bytes, since the clone may not refer to the original's
  // text.
  EXPECT_EQ(cloneAction(Action::make<Tag::csi>("2J"), arena), fail(Error::OutOfMemory));
}

}  // namespace
}  // namespace nimbrel::input

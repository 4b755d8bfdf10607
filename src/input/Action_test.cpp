/*
 * Tests the text form of binding actions in both directions, the escaping of text parameters, and
 * the names, kinds and help texts kept for the tags. Tables of cases pin exact results, while
 * forEachTag visits the tags at compile time so that samples can supply values of each tag's
 * parameter type. Those samples feed two tests: the round trip through the formatter and
 * Action::parse, and the search for parameter values in the help texts. conventionProblems returns
 * its findings as a list, so the help texts can be held against an empty list and the checker
 * itself tried on small texts.
 */
#include "input/Action.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "base/TestWriters.h"

namespace nimbrel::input::Binding {
namespace {

using testing::formatted;
using Tag = ActionTag;

// The table keeps two errors apart. InvalidAction is for a name that is no action or has no
// readable text form, such as cursor_key; InvalidFormat is for an empty name and for a known
// action whose parameter is missing, unwanted or malformed.
const Result<Action> invalid_format = fail(Error::InvalidFormat);
const Result<Action> invalid_action = fail(Error::InvalidAction);

// The name ends at the first colon, so "text:a:b:c" has the parameter "a:b:c". Nothing is trimmed:
// " reset" fails and "csi: 2 J " keeps its blanks. A colon with nothing after it differs from no
// colon: "copy_to_clipboard" takes its default while "copy_to_clipboard:" is refused. Escapes are
// not decoded on reading, so a text parameter written as \x05 stays four characters long.
TEST(Action, ParsesTheTextForm) {
  const struct {
    std::string_view text;
    Result<Action> expected;
  } cases[] = {
      {"", invalid_format},
      {":", invalid_format},
      {":reset", invalid_format},
      {"reset", Action::make<Tag::reset>()},
      {"Reset", invalid_action},
      {"reset ", invalid_action},
      {" reset", invalid_action},
      {"reset:", invalid_format},
      {"ignore", Action::make<Tag::ignore>()},
      {"unbind", Action::make<Tag::unbind>()},
      {"ignore:", invalid_format},
      {"unbind:x", invalid_format},
      {"no_such_action", invalid_action},
      {"cursor_key", invalid_action},
      {"cursor_key:a", invalid_action},
      {"text:", Action::make<Tag::text>("")},
      {"text:a:b:c", Action::make<Tag::text>("a:b:c")},
      {"csi: 2 J ", Action::make<Tag::csi>(" 2 J ")},
      {"text:\\x05", Action::make<Tag::text>("\\x05")},
      {"csi", invalid_format},
      {"search", invalid_format},
      {"set_tab_title", invalid_format},
      {"activate_key_table", invalid_format},
      {"activate_key_table:vim", Action::make<Tag::activate_key_table>("vim")},
      {"copy_to_clipboard", Action::make<Tag::copy_to_clipboard>(CopyFormat::mixed)},
      {"copy_to_clipboard:vt", Action::make<Tag::copy_to_clipboard>(CopyFormat::vt)},
      {"copy_to_clipboard:", invalid_format},
      {"copy_to_clipboard:HTML", invalid_format},
      {"new_split", Action::make<Tag::new_split>(SplitDirection::auto_)},
      {"new_split:auto", Action::make<Tag::new_split>(SplitDirection::auto_)},
      {"new_split:top", invalid_format},
      {"close_tab", Action::make<Tag::close_tab>(CloseTabMode::this_)},
      {"close_tab:other", Action::make<Tag::close_tab>(CloseTabMode::other)},
      {"goto_split:top", Action::make<Tag::goto_split>(SplitFocusDirection::up)},
      {"goto_split:bottom", Action::make<Tag::goto_split>(SplitFocusDirection::down)},
      {"goto_split:previous", Action::make<Tag::goto_split>(SplitFocusDirection::previous)},
      {"write_screen_file:copy", Action::make<Tag::write_screen_file>({WriteFileAction::copy, WriteFileFormat::plain})},
      {"write_scrollback_file:open,html",
       Action::make<Tag::write_scrollback_file>({WriteFileAction::open, WriteFileFormat::html})},
      {"write_selection_file:copy,mixed", invalid_format},
      {"write_selection_file:copy,", invalid_format},
      {"write_selection_file:copy,vt,", invalid_format},
      {"write_selection_file", invalid_format},
      {"resize_split:up,10", Action::make<Tag::resize_split>({SplitResizeDirection::up, 10})},
      {"resize_split:left,65535", Action::make<Tag::resize_split>({SplitResizeDirection::left, 65535})},
      {"resize_split:up", invalid_format},
      {"resize_split:up,10,5", invalid_format},
      {"resize_split:up,65536", invalid_format},
      {"resize_split:sideways,10", invalid_format},
      {"jump_to_prompt:-1", Action::make<Tag::jump_to_prompt>(std::int16_t(-1))},
      {"jump_to_prompt:-32768", Action::make<Tag::jump_to_prompt>(std::int16_t(-32768))},
      {"jump_to_prompt:32768", invalid_format},
      {"scroll_page_lines:1_000", Action::make<Tag::scroll_page_lines>(std::int16_t(1000))},
      {"scroll_page_lines:_1000", invalid_format},
      {"scroll_page_lines:1000_", invalid_format},
      {"goto_tab:0", Action::make<Tag::goto_tab>(std::uint64_t(0))},
      {"goto_tab:-0", Action::make<Tag::goto_tab>(std::uint64_t(0))},
      {"goto_tab:-1", invalid_format},
      {"goto_tab:+", invalid_format},
      {"goto_tab:", invalid_format},
      {"goto_tab: 1", invalid_format},
      {"move_tab:-1", Action::make<Tag::move_tab>(std::int64_t(-1))},
      {"scroll_to_row:18446744073709551615", Action::make<Tag::scroll_to_row>(UINT64_MAX)},
      {"set_font_size:14.5", Action::make<Tag::set_font_size>(14.5f)},
      {"set_font_size:1e1", Action::make<Tag::set_font_size>(10.0f)},
      {"set_font_size:14pt", invalid_format},
      {"set_font_size:", invalid_format},
      {"increase_font_size:+0x1p1", Action::make<Tag::increase_font_size>(2.0f)},
      {"crash", invalid_format},
      {"crash:render", Action::make<Tag::crash>(CrashThread::render)},
      {"inspector:toggle", Action::make<Tag::inspector>(InspectorMode::toggle)},
      {"navigate_search:next", Action::make<Tag::navigate_search>(Navigate::next)},
      {"adjust_selection:beginning_of_line",
       Action::make<Tag::adjust_selection>(AdjustSelection::beginning_of_line)},
  };
  // Whole results are compared, so a failing text must also fail with the expected error.
  for (const auto& c : cases) EXPECT_EQ(Action::parse(c.text), c.expected) << c.text;
}

// Parsing copies no text, so the input must outlive the action. "search:" is seven bytes long,
// which puts the parameter at offset 7 of the same buffer.
TEST(Action, TextParametersAreViewsIntoTheInput) {
  const std::string_view text = "search:needle";
  const Action action = *Action::parse(text);
  EXPECT_EQ(action.get<Tag::search>().data(), text.data() + 7);
}

// Defaults are written out, as in "new_split:auto", although the bare name reads as the same
// action. Escaping works on bytes, not characters: "é" is two bytes in UTF-8 and becomes \xc3\xa9.
// A cursor_key comes out as its name alone, because this form has no place for its two sequences.
TEST(Action, WritesTheTextForm) {
  const struct {
    Action action;
    std::string_view text;
  } cases[] = {
      {Action::make<Tag::ignore>(), "ignore"},
      {Action::make<Tag::unbind>(), "unbind"},
      {Action::make<Tag::text>("\tA"), "text:\\tA"},
      {Action::make<Tag::text>("\x15"), "text:\\x15"},
      {Action::make<Tag::text>("é"), "text:\\xc3\\xa9"},
      {Action::make<Tag::text>("a\\b"), "text:a\\\\b"},
      {Action::make<Tag::search>("say \"hi\" 'x'"), "search:say \\\"hi\\\" 'x'"},
      {Action::make<Tag::increase_font_size>(1.0f), "increase_font_size:1"},
      {Action::make<Tag::increase_font_size>(1.5f), "increase_font_size:1.5"},
      {Action::make<Tag::set_font_size>(14.0f), "set_font_size:14"},
      {Action::make<Tag::decrease_font_size>(0.5f), "decrease_font_size:0.5"},
      {Action::make<Tag::scroll_page_fractional>(-1.5f), "scroll_page_fractional:-1.5"},
      {Action::make<Tag::set_font_size>(INFINITY), "set_font_size:inf"},
      {Action::make<Tag::set_font_size>(-INFINITY), "set_font_size:-inf"},
      {Action::make<Tag::set_font_size>(NAN), "set_font_size:nan"},
      {Action::make<Tag::scroll_page_lines>(std::int16_t(-10)), "scroll_page_lines:-10"},
      {Action::make<Tag::jump_to_prompt>(std::int16_t(-32768)), "jump_to_prompt:-32768"},
      {Action::make<Tag::move_tab>(std::int64_t(-1)), "move_tab:-1"},
      {Action::make<Tag::goto_tab>(std::uint64_t(3)), "goto_tab:3"},
      {Action::make<Tag::scroll_to_row>(std::uint64_t(0)), "scroll_to_row:0"},
      {Action::make<Tag::navigate_search>(Navigate::next), "navigate_search:next"},
      {Action::make<Tag::inspector>(InspectorMode::toggle), "inspector:toggle"},
      {Action::make<Tag::copy_to_clipboard>(CopyFormat::mixed), "copy_to_clipboard:mixed"},
      {Action::make<Tag::new_split>(SplitDirection::auto_), "new_split:auto"},
      {Action::make<Tag::close_tab>(CloseTabMode::this_), "close_tab:this"},
      {Action::make<Tag::write_screen_file>({}), "write_screen_file:copy,plain"},
      {Action::make<Tag::resize_split>({SplitResizeDirection::up, 10}), "resize_split:up,10"},
      {Action::make<Tag::cursor_key>({"\x1b[A", "\x1bOA"}), "cursor_key"},
  };
  for (const auto& c : cases) EXPECT_EQ(formatted(c.action), c.text);
}

// Runs through all 256 byte values, zero included; the string is built from a count and a
// character so that a zero byte is kept as content.
TEST(Action, EscapesEveryByteOutsidePrintableAscii) {
  for (unsigned byte = 0; byte < 256; ++byte) {
    const std::string byte_text(1, char(byte));
    const std::string text = formatted(Action::make<Tag::text>(byte_text));
    // Skips the five characters of "text:" to leave just the escaped byte.
    const std::string_view escaped = std::string_view(text).substr(5);
    // Space to tilde stand as they are, apart from the double quote and the backslash, which the
    // escaping itself uses. A single quote is not escaped.
    if (byte >= 0x20 && byte <= 0x7E && byte != '"' && byte != '\\') {
      EXPECT_EQ(escaped, std::string(1, char(byte)));
    } else if (byte == '\t' || byte == '\n' || byte == '\r' || byte == '"' || byte == '\\') {
      // These five take a short escape, a backslash and one more character, so only the length of
      // two is checked here.
      EXPECT_EQ(escaped.size(), 2u) << byte;
    } else {
      // The rest become \x and two lower-case hex digits, with a leading zero where needed: byte 5
      // gives \x05 and byte 255 gives \xff.
      EXPECT_EQ(escaped, fmt::format("\\x{:02x}", byte));
    }
  }
}

// The name "goto_tab" is exactly eight bytes and fills the writer, so the failure comes at the
// write after it. The error is handed back as it is, and what was already written stays in the
// output.
TEST(Action, WriterFailureIsReturned) {
  testing::ShortWriter out(8);
  EXPECT_EQ(Action::make<Tag::goto_tab>(std::uint64_t(12)).format(out), fail(Error::WriteFailed));
  EXPECT_EQ(out.text, "goto_tab");
}

// Sample parameters of each type, the limits among them.
template <class P>
std::vector<P> samples() {
  // One value even for actions without a parameter, so that they take part in the round trip and
  // are counted there.
  if constexpr (std::same_as<P, Nothing>) {
    return {P{}};
  } else if constexpr (std::same_as<P, float>) {
    // Holds the largest float, the smallest subnormal one and both infinities, where a shortened
    // decimal text would lose the value first. NaN is left out because it does not equal itself
    // under ==.
    return {0.0f, -0.0f, 1.0f, 0.5f, -1.5f, 13.25f, 1e-7f, 3.4028235e38f, 1e-45f, INFINITY, -INFINITY};
  } else if constexpr (std::integral<P>) {
    // For an unsigned type the minimum is 0, so zero is tried twice.
    return {std::numeric_limits<P>::min(), P(0), P(1), std::numeric_limits<P>::max()};
  } else if constexpr (NamedEnum<P>) {
    const auto values = enumValues<P>();
    return {values.begin(), values.end()};
  } else if constexpr (std::same_as<P, WriteFile>) {
    // Pairs each file action with each format, so a mix-up between the two fields would show.
    std::vector<P> all;
    for (const auto action : enumValues<WriteFileAction>()) {
      for (const auto emit : enumValues<WriteFileFormat>()) all.push_back({action, emit});
    }
    return all;
  } else if constexpr (std::same_as<P, SplitResize>) {
    std::vector<P> all;
    for (const auto direction : enumValues<SplitResizeDirection>()) {
      // 0 and 65535 are the ends of the 16-bit range of the amount.
      for (const std::uint16_t amount : {0, 10, 65535}) all.push_back({direction, amount});
    }
    return all;
  } else {
    // An empty list makes the callers' loops do nothing for these tags, and the round trip test
    // does not count them.
    return {};  // text and cursor keys: escaped texts do not read back as written
  }
}

// Calls `visit` once for each index, in rising order, through a fold over the comma operator. The
// tag goes in as a template argument because ParamOf and make need it at compile time. Casting an
// index to ActionTag relies on the tags being numbered from 0 without gaps.
template <std::size_t... tags>
void forEachTag(auto&& visit, std::index_sequence<tags...>) {
  (visit.template operator()<ActionTag(tags)>(), ...);
}
void forEachTag(auto&& visit) { forEachTag(visit, std::make_index_sequence<enum_count<ActionTag>>()); }

// Formats each sample and parses the text again; the result must equal the action it came from.
// This holds for limits such as "jump_to_prompt:-32768" as well as for names and pairs.
TEST(Action, EveryActionWithoutTextReadsBackAsWritten) {
  // Counts the tags that had samples, since a tag with an empty list would otherwise pass
  // unnoticed.
  std::size_t checked_tags = 0;
  forEachTag([&]<ActionTag tag>() {
    const auto values = samples<Action::ParamOf<tag>>();
    if (!values.empty()) ++checked_tags;
    for (const auto& value : values) {
      // make takes no argument when the parameter is Nothing, so the call is chosen at compile
      // time; the lambda lets the action still be const.
      const Action action = [&] {
        if constexpr (std::same_as<Action::ParamOf<tag>, Nothing>) return Action::make<tag>();
        else return Action::make<tag>(value);
      }();
      const std::string text = formatted(action);
      EXPECT_EQ(Action::parse(text), action) << text;
    }
  });
  // 76 tags in all. A new parameter type that falls into the last branch of samples lowers the
  // count and fails here.
  EXPECT_EQ(checked_tags, 85u - 9u);  // all but the eight text actions and cursor_key
}

// Guards the table of actions as a whole. The counts 54, 28 and 3 add up to the 85 tags, so adding
// an action or changing its kind means changing a number here.
TEST(Action, TableCounts) {
  std::size_t kinds[3] = {};
  for (const ActionTag tag : enumValues<ActionTag>()) {
    // The kind's numeric value is the index, so the kinds must be numbered 0 to 2.
    ++kinds[std::to_underlying(parameterKind(tag))];
    EXPECT_FALSE(help(tag).empty()) << tagName(tag);
  }
  EXPECT_EQ(kinds[std::to_underlying(ParameterKind::none)], 54u);
  EXPECT_EQ(kinds[std::to_underlying(ParameterKind::required)], 28u);  // cursor_key among them
  EXPECT_EQ(kinds[std::to_underlying(ParameterKind::optional)], 3u);
  // The names at the first, a middle and the last index pin the order of the tags: one inserted
  // before new_split would shift it away from 48.
  EXPECT_EQ(tagName(ActionTag(0)), "ignore");
  EXPECT_EQ(tagName(ActionTag(48)), "new_split");
  EXPECT_EQ(tagName(ActionTag(84)), "crash");
}

// What every help text keeps to, so that the listing and the explain action
// print it as it stands: ASCII lines of at most 78 characters split by LF
// alone; a summary first; paragraphs split by one empty line; list items
// "  - " with their explanations four spaces in, outside fenced blocks; no
// trailing blanks; the product named Nimbrel.
std::vector<std::string> conventionProblems(std::string_view text) {
  std::vector<std::string> problems;
  std::vector<std::string_view> lines;
  // Cuts the text at each LF. Without a further LF, `end` is npos and substr stops at the end of
  // the text, so the last line is taken too; an empty text gives one empty line.
  for (std::size_t start = 0;;) {
    const std::size_t end = text.find('\n', start);
    lines.push_back(text.substr(start, end - start));
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  // Only one empty piece is dropped, so "a\n\n" still ends with an empty line and is reported
  // below. The size check keeps the single line of an empty text, without which front() and back()
  // would have nothing to refer to.
  if (lines.back().empty() && lines.size() > 1) lines.pop_back();  // a final LF
  // Line numbers in the messages start at 1.
  const auto problem = [&](std::size_t line, std::string_view what) {
    problems.push_back("line " + std::to_string(line + 1) + ": " + std::string(what));
  };
  if (lines.front().empty() || lines.front().front() == ' ') problem(0, "no summary first");
  if (lines.back().empty()) problem(lines.size() - 1, "ends with an empty line");
  bool fenced = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.size() > 78) problem(i, "longer than 78");
    // Bytes above 0x7F are caught whether char is signed or not: as negative values they are below
    // 0x20, as positive ones above 0x7e. A CR before the LF is caught here as well.
    if (std::ranges::any_of(line, [](char c) { return c < 0x20 || c > 0x7e; })) problem(i, "not printable ASCII");
    if (line.ends_with(' ')) problem(i, "trailing blank");
    // Reports the second empty line of a pair, so three in a row give two problems.
    if (line.empty() && i > 0 && lines[i - 1].empty()) problem(i, "two empty lines");
    // The marker line flips the state before the indentation check, so an opening line already
    // counts as inside and a closing one as outside.
    if (line.starts_with("```")) fenced = !fenced;
    // Inside a fence only the indentation is free; length, characters and blanks have been checked
    // by now.
    if (fenced || !line.starts_with(' ')) continue;
    if (!line.starts_with("  - ") && !(line.starts_with("    ") && line[4] != ' ')) problem(i, "indented otherwise");
  }
  if (fenced) problems.push_back("unclosed fence");
  // Searching without the first letter finds the name with either a capital or a small one, and
  // the letter before the match then decides. A match at the very start has no letter before it
  // and counts as misnamed.
  for (std::size_t at = text.find("imbrel"); at != std::string_view::npos; at = text.find("imbrel", at + 1)) {
    if (at == 0 || text[at - 1] != 'N') problems.push_back("the product misnamed");
  }
  return problems;
}

TEST(Action, HelpTextsKeepTheirConventions) {
  for (const ActionTag tag : enumValues<ActionTag>()) {
    // Adds the tag's name to a failure, which would otherwise show only the problems.
    SCOPED_TRACE(tagName(tag));
    // Compared with an empty list rather than by size, so that a failure prints the problems
    // found.
    EXPECT_EQ(conventionProblems(help(tag)), std::vector<std::string>{});
  }
  // The checks themselves.
  EXPECT_EQ(conventionProblems("Summary.\n\n  - `a`\n\n    What a does.\n").size(), 0u);
  // Each of these bad texts breaks a single rule, and a count of 1 also shows that no second check
  // reports the same fault. Here the two empty lines are reported once, at the second.
  EXPECT_EQ(conventionProblems("Summary.\n\n\nMore.").size(), 1u);
  // The CR is reported as a character outside printable ASCII, not as a trailing blank.
  EXPECT_EQ(conventionProblems("Summary.\r\nMore.").size(), 1u);
  EXPECT_EQ(conventionProblems(std::string(79, 'x')).size(), 1u);
  EXPECT_EQ(conventionProblems("Summary.\n   odd indent").size(), 1u);
  EXPECT_EQ(conventionProblems("Quit nimbrel.").size(), 1u);
}

// Compares whole texts byte for byte, so a change to their wording, backticks or line breaks has
// to be made here too.
TEST(Action, TheShortestTextsStandAsWritten) {
  EXPECT_EQ(help(ActionTag::quit), "Quit Nimbrel.");
  EXPECT_EQ(help(ActionTag::esc), "Send an `ESC` sequence.");
  EXPECT_EQ(help(ActionTag::csi),
            "Send a CSI sequence.\n\nThe value should be the CSI sequence without the CSI header (`ESC [` or\n"
            "`\\x1b[`).\n\nFor example, `csi:0m` can be sent to reset all styles of the current text.");
}

// Four texts end with a line feed; the listing drops the empty line after
// it, and all others end on their last line.
TEST(Action, OnlyFourHelpTextsEndWithALineFeed) {
  // Filled in tag order, so the expected names below stand in that order and not by alphabet.
  std::vector<std::string_view> ending;
  for (const ActionTag tag : enumValues<ActionTag>()) {
    if (help(tag).ends_with('\n')) ending.push_back(tagName(tag));
  }
  EXPECT_EQ(ending, (std::vector<std::string_view>{"adjust_selection", "write_scrollback_file", "new_split", "crash"}));
}

// Each value an action's parameter can take, as the action's own formatter
// writes it, stands in backticks in its help text.
TEST(Action, HelpTextsNameEveryParameterValue) {
  forEachTag([&]<ActionTag tag>() {
    using P = Action::ParamOf<tag>;
    // Numbers have no names to look for and Nothing has no value. Text and cursor key actions pass
    // this condition, but their sample list is empty.
    if constexpr (!std::is_arithmetic_v<P> && !std::same_as<P, Nothing>) {
      for (const auto& value : samples<P>()) {
        const std::string text = formatted(Action::make<tag>(value));
        // A view into `text`, which must therefore stay a named local for the whole loop below.
        // From "new_split:right" it leaves "right".
        std::string_view parameter = std::string_view(text).substr(text.find(':') + 1);
        while (!parameter.empty()) {
          const std::string_view piece = parameter.substr(0, parameter.find(','));
          // Removes the piece and its comma. From "copy,plain" it first takes 5 characters and
          // leaves "plain"; the last piece has no comma, and min then limits the 6 asked for to
          // the 5 left.
          parameter.remove_prefix(std::min(parameter.size(), piece.size() + 1));
          // The amount in "up,10" is a number, which the help text need not list. The cast is
          // needed because isdigit is undefined for negative char values.
          if (std::isdigit(static_cast<unsigned char>(piece.front()))) continue;
          EXPECT_NE(help(tag).find("`" + std::string(piece) + "`"), std::string_view::npos)
              << tagName(tag) << " does not name " << piece;
        }
      }
    }
  });
}

}  // namespace
}  // namespace nimbrel::input::Binding

/*
 * Prints OSC commands with fmt and compares the whole string, spacing included. Commands made of
 * plain values and strings are built by hand, while those that carry a list of requests are parsed
 * from an OSC body, because a list needs storage with an owner. A last test prints a command
 * through NestedCommand, where the type name gives way to a bare dot. Strings are expected as
 * decimal byte values, so "hi" reads 104, 105.
 */
#include "terminal/osc/CommandText.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "terminal/osc/TestParse.h"

namespace nimbrel::terminal::osc {
namespace {

using T = TerminatedString;

struct Case {
  // Holds views of string literals, so nothing here needs an allocator or a parser.
  Command command;
  // The match is exact: an empty string prints as two spaces between its braces, not as {}.
  const char* expected;
};

TEST(CommandTextTest, EveryPayloadShape) {
  // The rows cover the forms a payload can take. Bytes are printed, not characters: the two UTF-8
  // bytes of one accented letter give 195, 169, and the clipboard kind 'c' gives 99. A payload
  // without fields is void, and an absent optional is null. The tab title is the exception: it
  // prints as a union of its own, with .reset for no title and .value for a given one.
  const Case cases[] = {
      {Invalid{}, "terminal.osc.Command{ .invalid = void }"},
      {ChangeWindowTitle{T("hi")}, "terminal.osc.Command{ .change_window_title = { 104, 105 } }"},
      {ChangeWindowIcon{T("")}, "terminal.osc.Command{ .change_window_icon = {  } }"},
      {SemanticPrompt{SemanticPrompt::Action::fresh_line_new_prompt, "k=s"},
       "terminal.osc.Command{ .semantic_prompt = .{ .action = .fresh_line_new_prompt, .options_unvalidated = { 107, "
       "61, 115 } } }"},
      {ClipboardContents{'c', T("?")}, "terminal.osc.Command{ .clipboard_contents = .{ .kind = 99, .data = { 63 } } }"},
      {ReportPwd{T("/")}, "terminal.osc.Command{ .report_pwd = .{ .value = { 47 } } }"},
      {MouseShape{T("\xc3\xa9")}, "terminal.osc.Command{ .mouse_shape = .{ .value = { 195, 169 } } }"},
      {ShowDesktopNotification{T("a"), T("")},
       "terminal.osc.Command{ .show_desktop_notification = .{ .title = { 97 }, .body = {  } } }"},
      {HyperlinkStart{std::nullopt, T("x")},
       "terminal.osc.Command{ .hyperlink_start = .{ .id = null, .uri = { 120 } } }"},
      {HyperlinkStart{T("1"), T("x")}, "terminal.osc.Command{ .hyperlink_start = .{ .id = { 49 }, .uri = { 120 } } }"},
      {HyperlinkEnd{}, "terminal.osc.Command{ .hyperlink_end = void }"},
      {ConemuSleep{65535}, "terminal.osc.Command{ .conemu_sleep = .{ .duration_ms = 65535 } }"},
      {ConemuShowMessageBox{T("m")}, "terminal.osc.Command{ .conemu_show_message_box = { 109 } }"},
      {ConemuChangeTabTitle{std::nullopt}, "terminal.osc.Command{ .conemu_change_tab_title = .{ .reset = void } }"},
      {ConemuChangeTabTitle{T("t")}, "terminal.osc.Command{ .conemu_change_tab_title = .{ .value = { 116 } } }"},
      {ConemuProgressReport{ConemuProgressReport::State::set, 0},
       "terminal.osc.Command{ .conemu_progress_report = .{ .state = .set, .progress = 0 } }"},
      {ConemuProgressReport{ConemuProgressReport::State::pause, std::nullopt},
       "terminal.osc.Command{ .conemu_progress_report = .{ .state = .pause, .progress = null } }"},
      {ConemuWaitInput{}, "terminal.osc.Command{ .conemu_wait_input = void }"},
      {ConemuGuimacro{T("g")}, "terminal.osc.Command{ .conemu_guimacro = { 103 } }"},
      {ConemuRunProcess{T("r")}, "terminal.osc.Command{ .conemu_run_process = { 114 } }"},
      {ConemuOutputEnvironmentVariable{T("e")},
       "terminal.osc.Command{ .conemu_output_environment_variable = { 101 } }"},
      {ConemuXtermEmulation{std::nullopt, false},
       "terminal.osc.Command{ .conemu_xterm_emulation = .{ .keyboard = null, .output = false } }"},
      {ConemuComment{T("c")}, "terminal.osc.Command{ .conemu_comment = { 99 } }"},
      {KittyTextSizing{.scale = 7,
                       .width = 2,
                       .numerator = 15,
                       .denominator = 1,
                       .valign = KittyTextSizing::VAlign::center,
                       .halign = KittyTextSizing::HAlign::right,
                       .text = T("x")},
       "terminal.osc.Command{ .kitty_text_sizing = .{ .scale = 7, .width = 2, .numerator = 15, .denominator = 1, "
       ".valign = .center, .halign = .right, .text = { 120 } } }"},
      {KittyClipboardProtocol{"m", std::nullopt, Terminator::st},
       "terminal.osc.Command{ .kitty_clipboard_protocol = .{ .metadata = { 109 }, .payload = null, .terminator = "
       ".st } }"},
      {ContextSignal{ContextSignal::Action::end, "i", ""},
       "terminal.osc.Command{ .context_signal = .{ .action = .end, .id = { 105 }, .metadata = {  } } }"},
  };
  // EXPECT rather than ASSERT, so one wrong row does not hide the rows after it.
  for (const Case& c : cases) EXPECT_EQ(fmt::format("{}", c.command), c.expected);
}

// The commands with lists are made by the parser, which owns their storage.
TEST(CommandTextTest, ListsOfRequests) {
  // The request lists take their storage from this allocator. The parser has to live as long as a
  // command it returned is in use.
  Parser parser(&heapAllocator());
  // In the first body, palette entry 1 is set to hex ff, 00, 80, printed as 255, 0, 128, and entry
  // 2 is queried. A bare 104 gives a single reset_palette request instead of an empty list. "21;"
  // has one entry with no key, which is dropped, so a command with an empty list remains.
  const struct {
    std::string_view body;
    // Decides the printed terminator: bel gives .bel and esc gives .st.
    std::uint8_t terminator;
    const char* expected;
  } cases[] = {
      {"4;1;rgb:ff/00/80;2;?", bel,
       "terminal.osc.Command{ .color_operation = .{ .op = .osc_4, .requests = { .{ .set = .{ .target = .{ .palette = "
       "1 }, .color = .{ .r = 255, .g = 0, .b = 128 } } }, .{ .query = .{ .palette = 2 } } }, .terminator = .bel } }"},
      {"104", esc,
       "terminal.osc.Command{ .color_operation = .{ .op = .osc_104, .requests = { .{ .reset_palette = void } }, "
       ".terminator = .st } }"},
      {"119", bel,
       "terminal.osc.Command{ .color_operation = .{ .op = .osc_119, .requests = { .{ .reset = .{ .dynamic = "
       ".highlight_foreground } } }, .terminator = .bel } }"},
      {"5;0;?", bel,
       "terminal.osc.Command{ .color_operation = .{ .op = .osc_5, .requests = { .{ .query = .{ .special = 0 } } }, "
       ".terminator = .bel } }"},
      {"21;foreground=?;3=#ff0000;cursor_text=", esc,
       "terminal.osc.Command{ .kitty_color_protocol = .{ .list = { .{ .query = foreground }, .{ .set = .{ .key = 3, "
       ".color = .{ .r = 255, .g = 0, .b = 0 } } }, .{ .reset = cursor_text } }, .terminator = .st } }"},
      {"21;", bel, "terminal.osc.Command{ .kitty_color_protocol = .{ .list = {  }, .terminator = .bel } }"},
  };
  for (const auto& c : cases) {
    // One parser serves all rows, and each command is printed before the next body is parsed.
    const Command* command = parseString(parser, c.body, c.terminator);
    // Stops the test on a body that yields no command, since the next line dereferences the
    // pointer.
    ASSERT_NE(command, nullptr) << c.body;
    EXPECT_EQ(fmt::format("{}", *command), c.expected);
  }
}

TEST(CommandTextTest, NestedFormHasNoTypeName) {
  // A named variable, because NestedCommand keeps a reference and the command must still exist
  // when it is printed.
  const Command command = ReportPwd{T("/")};
  EXPECT_EQ(fmt::format("{}", NestedCommand{command}), ".{ .report_pwd = .{ .value = { 47 } } }");
}

}  // namespace
}  // namespace nimbrel::terminal::osc

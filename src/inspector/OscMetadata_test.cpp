/*
 * Checks which metadata the inspector records for OSC commands, from the raw escape sequence to
 * the finished entries. recordOsc feeds one sequence to a new inspected terminal and copies out
 * the text and metadata of the single event it leaves. A table of sequences then compares both
 * with what each command should give. The last test sets a key twice on an event directly, without
 * an OSC command.
 */
#include "inspector/OscMetadata.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "inspector/TestInspector.h"

namespace nimbrel::inspector {
namespace {

using testing::InspectedTermio;
using Entries = std::vector<std::pair<std::string, std::string>>;

struct Recorded {
  std::string text;
  Entries metadata;
};

// The one event `osc` records.
Recorded recordOsc(std::string_view osc) {
  // A new terminal for each call, so that events of an earlier sequence cannot add to the count
  // checked below.
  InspectedTermio t;
  // Leaves out the ESC dispatch that ends a string terminated by ST.
  t.change([](Inspector::Locked& locked) { locked.vt_excluded.insert(terminal::Parser::Action::Tag::esc_dispatch); });
  t.feed(osc);
  Recorded recorded;
  t.change([&](Inspector::Locked& locked) {
    // With no event, or more than one, the result stays empty. The caller's comparison with the
    // tag then fails, since the expected text has at least the tag and a space.
    if (locked.vt_events.size() != 1) return;
    const VtEvent& event = locked.vt_events[0];
    recorded.text = event.text;
    for (const VtEvent::Metadata& entry : event.metadata) {
      // Reads the byte just past the value's end: each value must be followed by a NUL that its
      // size does not count.
      EXPECT_EQ(entry.value.data()[entry.value.size()], '\0') << entry.key;
      // Copied into strings of their own, because the event goes away with the terminal when this
      // function returns.
      recorded.metadata.emplace_back(entry.key, entry.value);
    }
  });
  return recorded;
}

TEST(OscMetadata, EachCommandRecordsItsTagNameAndFields) {
  const std::string color_requests = "segmented_list.SegmentedList(terminal.osc.parsers.color.Request,2)";
  const std::string kitty_list = "array_list.Aligned(terminal.kitty.color.OSC.Request,null)";
  struct Case {
    std::string_view osc;
    std::string_view tag;
    Entries metadata;
  };
  // Sequences end in BEL (\x07) or ST (ESC \), and commands that record a terminator must name the
  // one used. The entries are compared as a list, so their order has to match the order in which
  // MetadataWriter writes them. Optional fields appear both ways: "5522;type=read" has no payload
  // and expects "(unset)", while "5522;type=write;abc" expects abc.
  const Case cases[] = {
      {"\x1b]0;a title\x07", "change_window_title", {{"data", "a title"}}},
      {"\x1b]1;icon\x07", "change_window_icon", {{"data", "icon"}}},
      {"\x1b]133;P;k=s\x07", "semantic_prompt", {{"action", "prompt_start"}, {"options_unvalidated", "k=s"}}},
      {"\x1b]52;c;Zm9v\x07", "clipboard_contents", {{"kind", "99"}, {"data", "Zm9v"}}},
      {"\x1b]7;file:///tmp\x07", "report_pwd", {{"value", "file:///tmp"}}},
      {"\x1b]22;pointer\x07", "mouse_shape", {{"value", "pointer"}}},
      {"\x1b]4;1;?\x07", "color_operation", {{"op", "osc_4"}, {"requests", color_requests}, {"terminator", "bel"}}},
      {"\x1b]11;?\x1b\\", "color_operation", {{"op", "osc_11"}, {"requests", color_requests}, {"terminator", "st"}}},
      {"\x1b]21;foreground=?\x07", "kitty_color_protocol", {{"list", kitty_list}, {"terminator", "bel"}}},
      {"\x1b]777;notify;T;B\x07", "show_desktop_notification", {{"title", "T"}, {"body", "B"}}},
      {"\x1b]8;;http://x\x1b\\", "hyperlink_start", {{"id", "(unset)"}, {"uri", "http://x"}}},
      {"\x1b]8;id=a;http://x\x07", "hyperlink_start", {{"id", "a"}, {"uri", "http://x"}}},
      {"\x1b]8;;\x07", "hyperlink_end", {}},
      {"\x1b]9;1;100\x07", "conemu_sleep", {{"duration_ms", "100"}}},
      {"\x1b]9;2;msg\x07", "conemu_show_message_box", {{"data", "msg"}}},
      {"\x1b]9;3;\x07", "conemu_change_tab_title", {{"data", "reset"}}},
      {"\x1b]9;3;tab\x07", "conemu_change_tab_title", {{"value", "tab"}}},
      {"\x1b]9;4;1;42\x07", "conemu_progress_report", {{"state", "set"}, {"progress", "42"}}},
      {"\x1b]9;4;0\x07", "conemu_progress_report", {{"state", "remove"}, {"progress", "(unset)"}}},
      {"\x1b]9;5\x07", "conemu_wait_input", {}},
      {"\x1b]9;6;m\x07", "conemu_guimacro", {{"data", "m"}}},
      {"\x1b]9;7;p\x07", "conemu_run_process", {{"data", "p"}}},
      {"\x1b]9;8;v\x07", "conemu_output_environment_variable", {{"data", "v"}}},
      {"\x1b]9;10;3\x07", "conemu_xterm_emulation", {{"keyboard", "(unset)"}, {"output", "true"}}},
      {"\x1b]9;10;0\x07", "conemu_xterm_emulation", {{"keyboard", "false"}, {"output", "false"}}},
      {"\x1b]9;11;c\x07", "conemu_comment", {{"data", "c"}}},
      {"\x1b]66;s=2;hi\x07",
       "kitty_text_sizing",
       {{"scale", "2"},
        {"width", "0"},
        {"numerator", "0"},
        {"denominator", "0"},
        {"valign", "top"},
        {"halign", "left"},
        {"text", "hi"}}},
      {"\x1b]5522;type=read\x07",
       "kitty_clipboard_protocol",
       {{"metadata", "type=read"}, {"payload", "(unset)"}, {"terminator", "bel"}}},
      {"\x1b]5522;type=write;abc\x1b\\",
       "kitty_clipboard_protocol",
       {{"metadata", "type=write"}, {"payload", "abc"}, {"terminator", "st"}}},
      {"\x1b]3008;end=abc;exit=0\x07", "context_signal", {{"action", "end"}, {"id", "abc"}, {"metadata", "exit=0"}}},
  };
  for (const Case& c : cases) {
    const Recorded recorded = recordOsc(c.osc);
    // The event's text is the tag followed by a space, with nothing after it for these commands.
    EXPECT_EQ(recorded.text, std::string(c.tag) + " ") << c.tag;
    EXPECT_EQ(recorded.metadata, c.metadata) << c.tag;
  }
}

TEST(OscMetadata, ALaterValueOfAKeyReplacesTheEarlier) {
  InspectedTermio t;
  // Any sequence that records an event would do here; its own metadata must not contain the key
  // "data".
  t.feed("\x1b[m");
  t.change([](Inspector::Locked& locked) {
    VtEvent& event = locked.vt_events[0];
    ASSERT_TRUE(event.setMetadata("data", "first"));
    ASSERT_TRUE(event.setMetadata("data", "second"));
    // One entry after two writes shows that the second replaced the first instead of being added
    // behind it.
    ASSERT_EQ(event.metadata.size(), 1u);
    EXPECT_EQ(event.metadataValue("data"), "second");
  });
}

}  // namespace
}  // namespace nimbrel::inspector

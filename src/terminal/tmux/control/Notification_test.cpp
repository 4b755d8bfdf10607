/*
 * Checks the text form of notifications, which logs depend on byte for byte. One test compares a
 * value of each payload type with its full text; the other cuts the writer short at every length
 * and expects its error back.
 */
#include "terminal/tmux/control/Notification.h"

#include <gtest/gtest.h>

#include "base/TestWriters.h"

namespace nimbrel::terminal::tmux::control {
namespace {

using input::testing::formatted;

// A notification and the exact text it must give.
struct Case {
  Notification notification;
  std::string_view text;
};

// Besides the plain forms, the cases cover the largest 64-bit id, a byte above 127 (0xff is 255,
// not a negative number), an empty string as "{  }", and replies. In a reply the white space at
// both ends goes, while inner quotes and line ends stay as they are, and one of blanks alone
// becomes "".
TEST(Notification, TextForm) {
  const Case cases[] = {
      {{WindowAdd{3}}, "terminal.tmux.control.Notification{ .window_add = .{ .id = 3 } }"},
      {{Output{1, "hi"}}, "terminal.tmux.control.Notification{ .output = .{ .pane_id = 1, .data = { 104, 105 } } }"},
      {{Output{18446744073709551615u, "\xff\\"}},
       "terminal.tmux.control.Notification{ .output = .{ .pane_id = 18446744073709551615, .data = { 255, 92 } } }"},
      {{Enter{}}, "terminal.tmux.control.Notification{ .enter = void }"},
      {{Exit{}}, "terminal.tmux.control.Notification{ .exit = void }"},
      {{SessionsChanged{}}, "terminal.tmux.control.Notification{ .sessions_changed = void }"},
      {{BlockEnd{" ok\n"}}, "terminal.tmux.control.Notification{ .block_end = \"ok\" }"},
      {{BlockErr{"\t\r\na \"b\"\r\nc \n"}}, "terminal.tmux.control.Notification{ .block_err = \"a \"b\"\r\nc\" }"},
      {{BlockEnd{" \r\n"}}, "terminal.tmux.control.Notification{ .block_end = \"\" }"},
      {{SessionChanged{2, "s"}},
       "terminal.tmux.control.Notification{ .session_changed = .{ .id = 2, .name = { 115 } } }"},
      {{LayoutChange{7, "L", "V", ""}},
       "terminal.tmux.control.Notification{ .layout_change = .{ .window_id = 7, .layout = { 76 }, "
       ".visible_layout = { 86 }, .raw_flags = {  } } }"},
      {{WindowRenamed{0, "w"}},
       "terminal.tmux.control.Notification{ .window_renamed = .{ .id = 0, .name = { 119 } } }"},
      {{WindowPaneChanged{4, 9}},
       "terminal.tmux.control.Notification{ .window_pane_changed = .{ .window_id = 4, .pane_id = 9 } }"},
      {{ClientDetached{"c"}}, "terminal.tmux.control.Notification{ .client_detached = .{ .client = { 99 } } }"},
      {{ClientSessionChanged{"c", 1, "n"}},
       "terminal.tmux.control.Notification{ .client_session_changed = .{ .client = { 99 }, .session_id = 1, "
       ".name = { 110 } } }"},
  };
  for (const Case& c : cases) EXPECT_EQ(formatted(c.notification), c.text);
}

// Room runs from 0 to one byte less than the full text, so the writer gives out in turn at each
// part of the form. An error dropped anywhere inside `format` would show up as a success here.
TEST(Notification, TextFormStopsAtTheWritersError) {
  const Notification output{Output{1, "hi"}};
  for (std::size_t room = 0; room < formatted(output).size(); ++room) {
    input::testing::ShortWriter out(room);
    EXPECT_EQ(output.format(out).error(), Error::WriteFailed) << room;
  }
}

}  // namespace
}  // namespace nimbrel::terminal::tmux::control

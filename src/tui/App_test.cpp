/*
 * Drives App::flushCommands with a TtyWriter on the write end of a pipe and compares the bytes
 * that arrive at the read end. Each command is first appended to a CommandList, which copies its
 * texts; the flush then takes the list in order and turns a command into a terminal sequence or
 * into a change of the app's fields. Allocators that count live bytes or fail on demand show
 * whether texts are freed and what stays in the list when memory runs out.
 */
#include "tui/App.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <string>
#include <vector>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "tui/Surface.h"

namespace nimbrel::tui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The values are never read: a widget is recognised by the address of its tag.
int tag_a, tag_b, tag_c;
Result<Surface> drawNothing(void*, const DrawContext&) { return fail(Error::Unexpected); }

Widget widget(int& tag) { return {&tag, nullptr, nullptr, &drawNothing}; }

// The terminal: a pipe whose bytes the test reads back.
class Terminal {
 public:
  Terminal() {
    // The read end does not block, so that written() stops once the pipe is drained. The write end
    // is still open then, and a blocking read would wait forever.
    EXPECT_EQ(::pipe2(ends_, O_CLOEXEC), 0);
    ::fcntl(ends_[0], F_SETFL, O_NONBLOCK);
  }
  ~Terminal() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }

  int input() const { return ends_[1]; }

  // Takes the bytes out of the pipe, so a second call returns only what was written since the
  // first.
  std::string written() const {
    std::string bytes;
    char chunk[512];
    ssize_t n;
    while ((n = ::read(ends_[0], chunk, sizeof chunk)) > 0) bytes.append(chunk, std::size_t(n));
    return bytes;
  }

 private:
  int ends_[2];
};

// Members are destroyed in reverse order, so the list and the app go before the writer, the
// buffer, the pipe and the allocator they were given. Keep the dependencies declared first.
struct Flush {
  testing::CountingAllocator allocator;
  Terminal terminal;
  std::array<char, 4096> buffer;
  TtyWriter writer{terminal.input(), buffer};
  App app{allocator, writer};
  CommandList commands{allocator};

  // What the commands write to the terminal.
  std::string bytesOf(std::vector<Command> list) {
    for (const Command& command : list) EXPECT_TRUE(commands.append(command));
    EXPECT_TRUE(app.flushCommands(commands));
    EXPECT_TRUE(commands.empty());
    // Bytes may still sit in the writer's buffer; they must reach the pipe before it is read.
    EXPECT_TRUE(app.writer.flush());
    return terminal.written();
  }
};

TEST(FlushCommands, WritesTheRequestsOfTheTerminal) {
  // Clipboard text goes out as base64: the three bytes of "abc" fill the group YWJj, while the two
  // bytes 1B 07 need padding, Gwc=. The last four commands write nothing, since they only change
  // the app.
  const std::pair<Command, std::string_view> cases[] = {
      {CopyToClipboard{"abc"}, "\x1b]52;c;YWJj\x1b\\"},
      {CopyToClipboard{""}, "\x1b]52;c;\x1b\\"},
      {CopyToClipboard{"\x1b\x07"}, "\x1b]52;c;Gwc=\x1b\\"},
      {SetTitle{"Nimbrel"}, "\x1b]2;Nimbrel\x1b\\"},
      {Notify{"Done", "Build; finished"}, "\x1b]777;notify;Done;Build; finished\x1b\\"},
      {Notify{std::nullopt, "Build finished"}, "\x1b]9;Build finished\x1b\\"},
      {QueryColor{{ColorKind::Which::foreground}}, "\x1b]10;?\x1b\\"},
      {QueryColor{{ColorKind::Which::background}}, "\x1b]11;?\x1b\\"},
      {QueryColor{{ColorKind::Which::cursor}}, "\x1b]12;?\x1b\\"},
      {QueryColor{ColorKind::palette(0)}, "\x1b]4;0;?\x1b\\"},
      {QueryColor{ColorKind::palette(7)}, "\x1b]4;7;?\x1b\\"},
      {QueryColor{ColorKind::palette(255)}, "\x1b]4;255;?\x1b\\"},
      {Timer{5, widget(tag_a)}, ""},
      {MouseShape::pointer, ""},
      {FocusRequest{widget(tag_a)}, ""},
      {Redraw{}, ""},
  };
  for (const auto& [command, bytes] : cases) {
    // A fresh fixture for each case keeps the state and bytes of one command out of the next. The
    // variant index tells in a failure message which kind of command it was.
    Flush flush;
    EXPECT_EQ(flush.bytesOf({command}), bytes) << command.index();
  }
}

// Theme names come from file names; a control character in one would end
// the sequence and start another.
TEST(FlushCommands, TitlesAndNotificationsLoseControlCharacters) {
  // Only the control characters go; the printable rest of an embedded sequence stays as plain
  // text. The filter works on code points, not bytes: the emoji F0 9F 8E A8 keeps its 9F and 8E,
  // C2 9B vanishes as a whole, and the lone 9B becomes U+FFFD. A title also loses its semicolons,
  // because one would end the title field, while the body, as the last field, keeps them.
  const std::pair<Command, std::string_view> cases[] = {
      {SetTitle{"a\x1b]0;evil\x07z"}, "\x1b]2;a]0;evilz\x1b\\"},
      {SetTitle{"tab\there\x7f\r\n"}, "\x1b]2;tabhere\x1b\\"},
      // U+009B, the 8-bit CSI, and a lone 0x9B byte, which is no UTF-8.
      {SetTitle{"x\xc2\x9b" "31m\x9by"}, "\x1b]2;x31m\xEF\xBF\xBDy\x1b\\"},
      {SetTitle{"\xF0\x9F\x8E\xA8 Th\xC3\xA8me"}, "\x1b]2;\xF0\x9F\x8E\xA8 Th\xC3\xA8me\x1b\\"},
      {Notify{"a;b\x1b\\", "c;d\x07"}, "\x1b]777;notify;ab\\;c;d\x1b\\"},
      {Notify{std::nullopt, "\x1b]52;c;eA==\x07"}, "\x1b]9;]52;c;eA==\x1b\\"},
  };
  for (const auto& [command, bytes] : cases) {
    Flush flush;
    EXPECT_EQ(flush.bytesOf({command}), bytes) << command.index();
  }
}

TEST(FlushCommands, ChangesTheApplicationState) {
  Flush flush;
  EXPECT_EQ(flush.bytesOf({MouseShape::ew_resize, FocusRequest{widget(tag_b)}, Redraw{}}), "");
  EXPECT_EQ(flush.app.mouse_shape, MouseShape::ew_resize);
  EXPECT_EQ(flush.app.focus_request, widget(tag_b));
  EXPECT_TRUE(flush.app.redraw);
}

// The timers as deadline and widget letter, in list order.
std::string timersOf(const App& app) {
  std::string text;
  for (const Timer& timer : app.timers) {
    // A widget that is neither a nor b reads as c.
    const char letter = timer.widget.userdata == &tag_a ? 'a' : timer.widget.userdata == &tag_b ? 'b' : 'c';
    text += std::to_string(timer.deadline) + letter + ' ';
  }
  return text;
}

TEST(FlushCommands, KeepsTimersLatestFirst) {
  Flush flush;
  flush.bytesOf({Timer{20, widget(tag_a)}, Timer{10, widget(tag_b)}, Timer{30, widget(tag_c)}});
  // The app holds 30c 20a 10b by now. Of the new timers 20c goes in behind 20a, 5a to the end and
  // 40b to the front, so the timer due next is the last one.
  flush.bytesOf({Timer{20, widget(tag_c)}, Timer{5, widget(tag_a)}, Timer{40, widget(tag_b)}});
  // Of two equal deadlines the one added first stays in front.
  EXPECT_EQ(timersOf(flush.app), "40b 30c 20a 20c 10b 5a ");
}

TEST(FlushCommands, CarriesOutEveryCommandInOrderAndFreesTheirTexts) {
  Flush flush;
  flush.bytesOf({Redraw{}});
  // The emptied list keeps its storage, so this baseline is that storage without any text. The
  // equality below then means that each text copy was freed, and it also relies on three commands
  // fitting into the room made for one.
  const std::size_t list_only = flush.allocator.live_bytes;
  EXPECT_EQ(flush.bytesOf({SetTitle{"one"}, Notify{"two", "2"}, QueryColor{ColorKind::palette(3)}}),
            "\x1b]2;one\x1b\\\x1b]777;notify;two;2\x1b\\\x1b]4;3;?\x1b\\");
  EXPECT_EQ(flush.allocator.live_bytes, list_only);
}

// A write that fails is logged and the next command follows; the flush
// succeeds.
TEST(FlushCommands, LogsFailedWritesAndGoesOn) {
  testing::LogCapture log;
  testing::CountingAllocator allocator;
  std::array<char, 4> buffer;
  // Writes to descriptor -1 fail, and the shortest sequence here, the colour query, has eight
  // bytes, so none can simply rest in the four-byte buffer.
  TtyWriter writer(-1, buffer);
  App app(allocator, writer);
  CommandList commands(allocator);
  for (const Command& command : std::initializer_list<Command>{
           CopyToClipboard{"text"}, SetTitle{"title"}, Notify{"t", "b"}, QueryColor{{}}, Redraw{}}) {
    ASSERT_TRUE(commands.append(command));
  }
  EXPECT_TRUE(app.flushCommands(commands));
  EXPECT_TRUE(commands.empty());
  EXPECT_TRUE(app.redraw);
  // Four of the five commands write, hence four lines; Redraw comes last to show that the flush
  // got past the failures.
  EXPECT_THAT(log.lines(), ElementsAre("error: error.WriteFailed", "error: error.WriteFailed",
                                       "error: error.WriteFailed", "error: error.WriteFailed"));
}

// Only OutOfMemory stops the flush: what was carried out has left the
// list, the failed command and those after it stay.
TEST(FlushCommands, StopsOnlyForOutOfMemory) {
  // Both commands need memory from the app's allocator, one to send its text and the other to
  // store a timer.
  for (const Command& failing : {Command{CopyToClipboard{"abc"}}, Command{Timer{1, widget(tag_a)}}}) {
    testing::LogCapture log;
    // The list has an allocator of its own, so appending succeeds and only the app can run out of
    // memory.
    testing::CountingAllocator list_allocator;
    testing::FailingAllocator app_allocator(1);
    Terminal terminal;
    std::array<char, 64> buffer;
    TtyWriter writer(terminal.input(), buffer);
    {
      App app(app_allocator, writer);
      CommandList commands(list_allocator);
      for (const Command& command : {Command{Redraw{}}, failing, Command{Notify{"t", "b"}}}) {
        ASSERT_TRUE(commands.append(command));
      }
      EXPECT_EQ(app.flushCommands(commands).error(), Error::OutOfMemory);
      EXPECT_TRUE(app.redraw);
      // Redraw was carried out and removed; the failing command has moved to the front with Notify
      // behind it.
      ASSERT_EQ(commands.items().size(), 2u);
      EXPECT_EQ(commands.items()[0].index(), failing.index());
      EXPECT_TRUE(std::holds_alternative<Notify>(commands.items()[1]));
      EXPECT_EQ(terminal.written(), "");
    }
    EXPECT_TRUE(app_allocator.failed());
    // The two commands left over were freed by the list's destructor at the end of the inner
    // scope, which is why the count is taken out here.
    EXPECT_EQ(list_allocator.live_bytes, 0u);
    // OutOfMemory is returned to the caller, not logged.
    EXPECT_THAT(log.lines(), IsEmpty());
  }
}

}  // namespace
}  // namespace nimbrel::tui

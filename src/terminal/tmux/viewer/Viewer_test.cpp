/*
 * Feeds a Viewer the notifications of a tmux control connection one at a time and compares the
 * actions it returns, its queue, panes, windows and log lines with what is expected. Replies carry
 * no command name, so each blockEnd or blockErr answers whatever command is at the head of the
 * queue, and the order of calls in a test is part of its meaning. A session comes up through a
 * startup reply, a session change, the version reply and then the list-windows reply, which
 * creates panes and queues the commands that fill them. Later tests start from a viewer that
 * already has list-windows in flight and often drain the queue before the step they examine.
 */
#include "terminal/tmux/viewer/Viewer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "terminal/tmux/viewer/TestViewer.h"

namespace nimbrel::terminal::tmux::viewer {
namespace {

using namespace testing;
using ::testing::Contains;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::StartsWith;
using State = Viewer::State;

const std::string version = commandAction(Command::tmuxVersion());
const std::string list_windows = commandAction(Command::listWindows());
const std::string list_panes = commandAction(Command::listPanes());

// The order is a contract with the tests that answer by position: main history, main visible rows,
// then the same pair with true, which adds "-a" for the saved screen.
std::vector<Command> captures(std::uint64_t id) {
  return {Command::paneHistory(id, false), Command::paneVisible(id, false), Command::paneHistory(id, true),
          Command::paneVisible(id, true)};
}

// What a new pane's arrival queues: the pane states first, so that each
// capture goes to the right screen, the captures, then the states again.
std::vector<Command> newPanes(std::initializer_list<std::uint64_t> ids) {
  std::vector<Command> commands{Command::listPanes()};
  for (const std::uint64_t id : ids) {
    for (const Command& command : captures(id)) commands.push_back(command);
  }
  // With ids 1, 2 and 3 the result is 1 + 3 * 4 + 1 = 14 commands. The two pane-state requests
  // frame the whole batch, not each pane.
  commands.push_back(Command::listPanes());
  return commands;
}

TEST(Viewer, StartsWithTheVersionThenTheWindows) {
  nimbrel::testing::LogCapture quiet;
  ViewerPtr viewer = *Viewer::create(heapAllocator());
  EXPECT_THAT(step(*viewer, windowAdd()), IsEmpty());  // before the startup reply
  // The empty block is the reply tmux sends on attaching. It moves the state on but writes no
  // command, because the viewer first waits to hear which session it is in.
  EXPECT_THAT(step(*viewer, blockEnd("")), IsEmpty());
  EXPECT_EQ(viewer->state(), State::startup_session);
  // Output arriving before the session is known is dropped without an action and leaves the state
  // alone, so the session change that follows still starts the queue.
  EXPECT_THAT(step(*viewer, output(1, "x")), IsEmpty());
  EXPECT_THAT(step(*viewer, sessionChanged()), ElementsAre(version));
  EXPECT_EQ(viewer->state(), State::command_queue);
  // The version reply both sets tmuxVersion, with the newline trimmed, and releases list-windows,
  // so the window list is not requested until the version has been read.
  EXPECT_THAT(step(*viewer, blockEnd("3.3a\n")), ElementsAre(list_windows));
  EXPECT_EQ(viewer->tmuxVersion(), "3.3a");
}

TEST(Viewer, ExitInAnyStateEndsTheMirror) {
  // The four prefixes stop at successive stages: just created, startup reply seen, version request
  // in flight, and list-windows in flight.
  const std::vector<Notification> before_exit[] = {
      {},
      {blockEnd("")},
      {blockEnd(""), sessionChanged()},
      {blockEnd(""), sessionChanged(), blockEnd("3.3a")},
  };
  for (const std::vector<Notification>& prefix : before_exit) {
    nimbrel::testing::LogCapture captured;
    ViewerPtr viewer = *Viewer::create(heapAllocator());
    for (const Notification& n : prefix) viewer->next(n);
    EXPECT_THAT(step(*viewer, exitNotification()), ElementsAre("exit"));
    EXPECT_EQ(viewer->state(), State::defunct);
    // Lines logged on the way to the exit are thrown away, so the exact match below covers the
    // notification sent after it.
    captured.clear();
    EXPECT_THAT(step(*viewer, blockEnd("")), IsEmpty());
    EXPECT_THAT(captured.lines(),
                ElementsAre("info(terminal_tmux_viewer): received notification in defunct state, ignoring"));
  }
}

TEST(Viewer, OneCommandInFlight) {
  nimbrel::testing::LogCapture captured;
  ViewerPtr viewer = runningViewer();
  // list_windows is in flight: the window's list_windows waits its turn.
  EXPECT_THAT(step(*viewer, windowAdd()), IsEmpty());
  // A command stays at the head of the queue until its reply arrives, so the one in flight is
  // counted here. Equal commands are not merged: the second run picks up windows added after the
  // first was sent.
  EXPECT_EQ(queued(*viewer), (std::vector{Command::listWindows(), Command::listWindows()}));
  // One reply gives two actions in a fixed order: the new window list, here with no ids, and then
  // the next command, which may be written now that the head has been answered.
  EXPECT_THAT(step(*viewer, blockEnd("")), ElementsAre("windows ", list_windows));
  EXPECT_THAT(step(*viewer, blockEnd("")), ElementsAre("windows "));
  // Nothing in flight: written at once.
  EXPECT_THAT(step(*viewer, windowAdd()), ElementsAre(list_windows));
  EXPECT_THAT(step(*viewer, blockEnd("")), ElementsAre("windows "));
  // A reply nothing asked for.
  captured.clear();
  EXPECT_THAT(step(*viewer, blockEnd("")), IsEmpty());
  // Output for a pane the viewer does not hold is logged and skipped. It does not end the mirror,
  // unlike a malformed list-windows line.
  EXPECT_THAT(step(*viewer, output(9, "x")), IsEmpty());
  EXPECT_THAT(captured.lines(), ElementsAre("info(terminal_tmux_viewer): unexpected block output err=false",
                                            "info(terminal_tmux_viewer): received output for untracked pane id=9"));
}

TEST(Viewer, ListWindowsMakesATerminalPerPaneAndQueuesItsCaptures) {
  ViewerPtr viewer = runningViewer();
  // The reply mixes CRLF endings with a blank line between the windows; neither may produce a
  // parse error or an extra window.
  const std::string reply = windowLine(1, "80x24,0,0{40x24,0,0,1,39x24,41,0,2}") + "\r\n\r\n" +
                            windowLine(2, "80x24,0,0,3") + "\r\n";
  EXPECT_THAT(step(*viewer, blockEnd(reply)), ElementsAre("windows 1,2", list_panes));
  EXPECT_THAT(paneIds(*viewer), ElementsAre(1, 2, 3));
  EXPECT_EQ(queued(*viewer), newPanes({1, 2, 3}));
  EXPECT_EQ(viewer->commands().capacity(), 14u);  // grown step by step: 1, 4, 4 (to 9), 4 (to 13), 1
  // The two panes share 80 columns with a one-cell divider: 40 + 1 + 39, which is why pane 2
  // starts at column 41.
  EXPECT_EQ(viewer->findPane(2)->terminal.cols, 39);
  answerAll(*viewer);

  // Pane 2 is gone, 4 is new: 1 and 3 keep their terminals.
  Pane* const one = viewer->findPane(1);
  // These pointers are compared after the second reply. Equality shows that surviving panes are
  // the same objects, so their screen contents are not rebuilt.
  Pane* const three = viewer->findPane(3);
  // The queue was drained above, so this writes list-windows at once and the next block is taken
  // as its reply.
  viewer->next(windowAdd());
  const std::string later = windowLine(1, "80x24,0,0{40x24,0,0,1,39x24,41,0,4}") + "\n" + windowLine(2, "80x24,0,0,3");
  EXPECT_THAT(step(*viewer, blockEnd(later)), ElementsAre("windows 1,2", list_panes));
  // Panes follow the order of the new layouts, not of arrival: 1 and 4 from the first window, then
  // 3 from the second.
  EXPECT_THAT(paneIds(*viewer), ElementsAre(1, 4, 3));
  EXPECT_EQ(viewer->findPane(1), one);
  EXPECT_EQ(viewer->findPane(3), three);
  // Only the new pane is captured, 1 + 4 + 1 = 6 commands. Capturing 1 and 3 again would write old
  // rows over terminals that are already up to date.
  EXPECT_EQ(queued(*viewer), newPanes({4}));
}

TEST(Viewer, EmptyListWindowsDropsEveryPane) {
  ViewerPtr viewer = runningViewer();
  viewer->next(blockEnd(windowLine(1, "80x24,0,0,1")));
  answerAll(*viewer);
  viewer->next(windowAdd());
  // An empty reply is a valid list of no windows, not an error, so the panes go and the viewer
  // keeps running.
  EXPECT_THAT(step(*viewer, blockEnd("")), ElementsAre("windows "));
  EXPECT_THAT(viewer->panes(), IsEmpty());
  EXPECT_THAT(viewer->windows(), IsEmpty());
}

// `count` panes of `cols` by `rows` cells side by side, with the ids from
// `first` on, or all with the id `first` when `one_id`.
std::string paneRow(std::size_t count, std::uint16_t cols, std::uint16_t rows, std::uint64_t first = 1,
                    bool one_id = false) {
  std::string leaves;
  for (std::size_t i = 0; i < count; ++i) {
    // Each pane starts one column past its neighbour's divider, hence the step of cols + 1. For
    // example, paneRow(2, 10, 4) gives "21x4,0,0{10x4,0,0,1,10x4,11,0,2}".
    leaves += fmt::format("{}{}x{},{},0,{}", i == 0 ? "" : ",", cols, rows, i * (cols + 1u), one_id ? first : first + i);
  }
  // The total width has one divider fewer than panes, so 2 panes of 10 give 2 * 11 - 1 = 21. The
  // count must be at least 1, since zero would wrap this unsigned subtraction. The doubled braces
  // print as the layout's own braces.
  return fmt::format("{}x{},0,0{{{}}}", count * (cols + 1u) - 1, rows, leaves);
}

TEST(Viewer, RefusesLayoutsPastItsBounds) {
  struct Case {
    const char* reason;
    std::string layout;
    std::size_t panes;
    std::string logged;
  };
  const std::string too_many = "error(terminal_tmux_viewer): too many panes: refusing pane id=257, a mirror holds "
                               "at most 256";
  // The text stops before the id so that both size cases can use it: the single large pane appends
  // its exact numbers, while the row of 100 does not fix which pane crosses the bound.
  const std::string too_large = "error(terminal_tmux_viewer): panes too large: refusing pane id=";
  // The pane bound is inclusive: 256 pass, and 257 leave no panes at all instead of the first 256.
  // It counts distinct ids, so 4096 leaves naming pane 7 make one pane and are accepted.
  const Case cases[] = {
      {"as many panes as a mirror holds", paneRow(256, 10, 4), 256, ""},
      {"one more", paneRow(257, 10, 4), 0, too_many},
      {"a flood, refused before any terminal is made", paneRow(4096, 1, 1), 0, too_many},
      {"one pane named many times", paneRow(4096, 1, 1, 7, true), 1, ""},
      {"one pane too large to hold", "10000x10000,0,0,1", 0,
       too_large + "1 of 10000x10000 cells, the panes would take more than 134217728 bytes of pages"},
      {"panes large together", paneRow(100, 1000, 200), 0, too_large},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reason);
    nimbrel::testing::LogCapture captured;
    nimbrel::testing::CountingAllocator alloc;
    ViewerPtr viewer = runningViewer(alloc);
    // Taken after startup, so the difference below is what handling the layout added to the peak.
    // The peak is used because memory taken and then freed during a refusal would not show in the
    // live bytes.
    const std::size_t before = alloc.peak_bytes;
    viewer->next(blockEnd(windowLine(1, c.layout)));
    EXPECT_EQ(viewer->panes().size(), c.panes);
    // An empty expected log marks a layout that must be accepted, which leaves the viewer running;
    // a refusal ends the mirror.
    EXPECT_EQ(viewer->state(), c.logged.empty() ? State::command_queue : State::defunct);
    if (c.logged.empty()) continue;
    EXPECT_THAT(captured.lines(), Contains(StartsWith(c.logged)));
    // The layout and a few records: no pane terminal was made.
    EXPECT_LT(alloc.peak_bytes - before, std::size_t{1} << 20);
  }
}

// Panes that grow past the bound are refused as new ones are, and keep
// their terminals as they were.
TEST(Viewer, RefusesALayoutChangeThatGrowsPanesPastTheBound) {
  nimbrel::testing::LogCapture captured;
  ViewerPtr viewer = runningViewer();
  viewer->next(blockEnd(windowLine(1, paneRow(2, 10, 4))));
  answerAll(*viewer);
  // layoutChange takes a layout that already carries its checksum. Without a valid one the viewer
  // would also exit, but for a bad checksum and not for the size under test.
  EXPECT_THAT(step(*viewer, layoutChange(1, tmux::testing::withChecksum(paneRow(2, 10000, 5000)))),
              ElementsAre("exit"));
  EXPECT_THAT(paneIds(*viewer), ElementsAre(1, 2));
  // The width is still 10, so the bound is checked before any pane is resized, and the panes
  // remain readable after the exit.
  EXPECT_EQ(viewer->findPane(1)->terminal.cols, 10);
  EXPECT_THAT(captured.lines(), Contains(HasSubstr("panes too large: refusing pane id=1 of 10000x5000 cells")));
}

// A pane's terminal takes the pages its screen shows, without blocks
// allocated ahead, and an alternate screen only once tmux has content for
// it: many panes cost little more than their grids.
TEST(Viewer, PanesTakeOnlyThePagesTheyShow) {
  nimbrel::testing::LogCapture quiet;
  nimbrel::testing::CountingAllocator alloc;
  ViewerPtr viewer = runningViewer(alloc);
  const std::size_t before = alloc.live_bytes;
  constexpr std::size_t panes = 16;
  // The limit leaves room for one 400 KiB page and 112 KiB of records per pane. A second page,
  // whether allocated ahead or for an alternate screen, would need 800 KiB and fail the check; 16
  // panes may take 8 MiB together.
  constexpr std::size_t per_pane = 512 << 10;  // one standard page is 400 KiB
  viewer->next(blockEnd(windowLine(1, paneRow(panes, 80, 24))));
  EXPECT_LT(alloc.live_bytes - before, panes * per_pane);
  answerAll(*viewer);  // every capture empty, as tmux answers for a screen never used
  EXPECT_LT(alloc.live_bytes - before, panes * per_pane);
  for (const Pane* pane : viewer->panes()) EXPECT_EQ(pane->terminal.screens.alternate, nullptr);

  // A pane that shows its alternate screen has one.
  viewer->next(output(3, "\033[?1049hvi"));
  // The switch arrives as ordinary pane output, so the alternate screen that was null above is
  // created on demand by the terminal itself.
  EXPECT_EQ(viewer->findPane(3)->terminal.screens.active_key, ScreenKey::alternate);
}

TEST(Viewer, ABadListWindowsLineEndsTheMirror) {
  struct Case {
    std::string line;
    std::string logged;
  };
  // The cases differ from a valid line in one respect each, so the layout must have a correct
  // checksum; otherwise a checksum error could hide the one intended.
  const std::string layout = tmux::testing::withChecksum("80x24,0,0,1");
  const Case cases[] = {
      {"@1 $0 80 24 " + layout, "error.FormatError"},
      {"$0 @1 80 24", "error.MissingEntry"},
      {"$0 @1 80 24 " + layout + " x", "error.ExtraEntry"},
      {"$0 @1 80  24 " + layout, "error.FormatError"},
      {"$0 @1 80 x " + layout, "error.FormatError"},
      {"$0 @1 80 24 0000,80x24,0,0,1", "error.ChecksumMismatch"},
  };
  for (const Case& c : cases) {
    nimbrel::testing::LogCapture captured;
    ViewerPtr viewer = runningViewer();
    // A good line first: its window and arena go with the reply.
    EXPECT_THAT(step(*viewer, blockErr(windowLine(7, "80x24,0,0,7") + "\n" + c.line)), ElementsAre("exit")) << c.line;
    // Pane 7 came from a well-formed line, yet it is not kept: a reply takes effect as a whole or
    // not at all.
    EXPECT_THAT(viewer->panes(), IsEmpty());
    EXPECT_THAT(captured.standardError(), ::testing::HasSubstr("failed to parse list-windows line: " + c.line));
  }
}

TEST(Viewer, LayoutChangeResizesPanesAndKeepsTheWindowSize) {
  nimbrel::testing::LogCapture captured;
  ViewerPtr viewer = runningViewer();
  viewer->next(blockEnd(windowLine(1, "80x24,0,0{40x24,0,0,1,39x24,41,0,2}")));
  answerAll(*viewer);
  Pane* const two = viewer->findPane(2);
  // The divider moves from column 40 to column 30, and the widths still add up to the window: 30 +
  // 1 + 49 = 80.
  const std::string layout = tmux::testing::withChecksum("80x24,0,0{30x24,0,0,1,49x24,31,0,2}");
  EXPECT_THAT(step(*viewer, layoutChange(1, layout)), ElementsAre("windows 1"));
  EXPECT_EQ(viewer->findPane(2), two);
  EXPECT_EQ(two->terminal.cols, 49);
  EXPECT_EQ(viewer->findPane(1)->terminal.cols, 30);
  // The same ids are present before and after, so nothing needs capturing and the change costs no
  // round trip to tmux.
  EXPECT_TRUE(viewer->commands().empty());
  EXPECT_EQ(viewer->windows()[0].width, 80u);

  captured.clear();
  // A change for a window that is not listed is logged and ignored, while a bad checksum for a
  // known window, below, ends the mirror.
  EXPECT_THAT(step(*viewer, layoutChange(5, layout)), IsEmpty());
  EXPECT_THAT(captured.lines(), ElementsAre("info(terminal_tmux_viewer): layout change for unknown window id=5"));
  EXPECT_THAT(step(*viewer, layoutChange(1, "0000,80x24,0,0,1")), ElementsAre("exit"));
}

// A session change drops the command in flight; tmux still answers it, and
// that answer is not taken for the new list-windows.
TEST(Viewer, SessionChangeStartsOverAndDiscardsTheDroppedReply) {
  ViewerPtr viewer = runningViewer();
  viewer->next(blockEnd(windowLine(1, "80x24,0,0,1")));  // pane 1's commands queued, the first in flight
  // The old windows are reported gone and list-windows is written at once, although tmux still
  // owes the answer to the dropped list-panes. The viewer must therefore remember that one reply
  // is to be skipped.
  EXPECT_THAT(step(*viewer, sessionChanged()), ElementsAre("windows ", list_windows));
  EXPECT_THAT(viewer->panes(), IsEmpty());
  EXPECT_EQ(queued(*viewer), std::vector{Command::listWindows()});
  // The version belongs to the server and not to the session, so it survives the change and is not
  // requested again.
  EXPECT_EQ(viewer->tmuxVersion(), "3.3a");
  // This is the late answer to the dropped list-panes. Parsed as a window list it would be
  // malformed and end the mirror; skipping it keeps replies and commands in step.
  EXPECT_THAT(step(*viewer, blockEnd("%1;0;0;1;;;;0;0;0;0;1;0;0;0;0;0;0;0;0;0;;;0;23;")), IsEmpty());
  EXPECT_THAT(step(*viewer, blockEnd(windowLine(2, "80x24,0,0,5"))), ElementsAre("windows 2", list_panes));
  EXPECT_THAT(paneIds(*viewer), ElementsAre(5));
}

TEST(Viewer, VersionReplies) {
  struct Case {
    std::string_view reply;
    std::string_view version;
    bool defunct;
  };
  // Space around the version is trimmed and an empty reply is accepted, but a space inside it is
  // refused: the viewer goes defunct and its version stays empty.
  const Case cases[] = {
      {"3.4\n", "3.4", false},
      {"  3.3a\r\n", "3.3a", false},
      {"", "", false},
      {"3.4 beta", "", true},
  };
  for (const Case& c : cases) {
    nimbrel::testing::LogCapture quiet;
    ViewerPtr viewer = *Viewer::create(heapAllocator());
    viewer->next(blockEnd(""));
    viewer->next(sessionChanged());
    viewer->next(blockEnd(c.reply));
    EXPECT_EQ(viewer->tmuxVersion(), c.version) << c.reply;
    EXPECT_EQ(viewer->state() == State::defunct, c.defunct) << c.reply;
  }
}

// tmux escapes control bytes in %output, and cuts output anywhere.
TEST(Viewer, OutputIsUnescapedAndCarriesAcrossLines) {
  ViewerPtr viewer = runningViewer();
  viewer->next(blockEnd(windowLine(1, "20x4,0,0,1")));
  answerAll(*viewer);
  // The doubled backslashes put tmux's octal text in the notification, not the bytes themselves:
  // \033 is escape, \015\012 ends a line and \134 is a backslash.
  viewer->next(output(1, "\\033[1;31mred\\033[0m\\015\\012back\\134slash\\015\\012"));
  // The control sequence is cut after its bracket and completed by the "3C" of the next line,
  // which moves the cursor three columns right. Parser state must therefore last between
  // notifications.
  viewer->next(output(1, "\\033["));
  viewer->next(output(1, "3Cwide \xe4\xb8"));
  viewer->next(output(1, "\xad!"));
  const Pane& pane = *viewer->findPane(1);
  // The character's three UTF-8 bytes were split two and one. It prints as "?" here, so the next
  // check reads its cell: three blanks and "wide " fill columns 0 to 7, which puts it in column 8.
  EXPECT_THAT(rows(pane), ElementsAre("red", "back\\slash", "   wide ?!", ""));
  EXPECT_EQ(readActive(pane.terminal.screen(), 8, 2).text, U"\u4e2d");
}

TEST(Viewer, CapturesAndPaneStateRestoreAPane) {
  ViewerPtr viewer = runningViewer();
  viewer->next(blockEnd(windowLine(1, "10x3,0,0,1")));
  // The second and third fields place the cursor at column 4, row 1. Near the end, "0;2" is the
  // scroll region and the last field lists tab stops: 2 and 4 count, while "x", the empty entry
  // and 99, past the 10 columns, are skipped.
  const std::string state = "%1;4;1;1;bar;;1;0;4294967295;4294967295;0;1;0;0;0;0;0;0;0;0;0;;;0;2;2,4,x,,99";
  viewer->next(blockEnd(state));                       // first pane states
  viewer->next(blockEnd("h1\r\nh2"));                  // history
  viewer->next(blockEnd("one\r\ntwo\r\nthree"));       // visible
  viewer->next(blockEnd(""));                          // saved screen's history
  viewer->next(blockErr("no alternate screen"));       // saved screen
  // The second pane-state reply is the last command queued, so it returns no action. It sets the
  // cursor again after the captures have been written, since writing rows moves it. The error
  // reply before it just means there is no saved screen.
  EXPECT_THAT(step(*viewer, blockEnd(state)), IsEmpty());
  const Pane& pane = *viewer->findPane(1);
  const Terminal& terminal = pane.terminal;
  EXPECT_EQ(terminal.screens.active_key, ScreenKey::primary);
  EXPECT_THAT(rows(pane), ElementsAre("one", "two", "three"));
  // Three visible rows plus two history rows make 5.
  EXPECT_EQ(terminal.screen().pages.total_rows, 5u);  // h1 and h2 in the scrollback
  EXPECT_EQ(terminal.screen().cursor.x, 4);
  EXPECT_EQ(terminal.screen().cursor.y, 1);
  EXPECT_EQ(terminal.screen().cursor.shape, CursorShape::bar);
  EXPECT_TRUE(terminal.modes.get(Mode::cursor_blinking));
  EXPECT_FALSE(terminal.modes.get(Mode::insert));
  // Column 8 is a usual default stop, so false there shows that the reported list replaces the
  // defaults instead of adding to them.
  const std::vector<bool> tabs = {terminal.tabstops.get(2), terminal.tabstops.get(4), terminal.tabstops.get(8)};
  EXPECT_THAT(tabs, ElementsAre(true, true, false));
  // top 0, bottom 2 of 3 rows is whole-screen and valid
  EXPECT_EQ(terminal.scrolling_region.bottom, 2);
  // Output goes on from the restored cursor.
  viewer->next(output(1, "X"));
  // The cursor was restored to column 4 of the second row, so the X lands one blank after "two"
  // and not at the end of the last captured row.
  EXPECT_THAT(rows(pane), ElementsAre("one", "two X", "three"));
}

// While a pane shows its alternate screen, tmux captures that screen
// without "-a" and the main screen with it, and reports the main screen's
// cursor as the saved one.
TEST(Viewer, APaneOnItsAlternateScreen) {
  ViewerPtr viewer = runningViewer();
  viewer->next(blockEnd(windowLine(1, "10x3,0,0,1")));
  // Here the eighth field is 1, for a pane on its alternate screen. The "2;0" near the start is
  // that screen's cursor, and the "0;2" after the 1 is the main screen's saved one, which shows
  // once the alternate screen is left.
  const std::string state = "%1;2;0;1;;;;1;0;2;0;1;0;0;0;0;0;0;0;0;0;;;0;2;";
  // This first reply must come before the captures, as it decides where they go: those without
  // "-a" now fill the alternate screen and those with it the main one.
  viewer->next(blockEnd(state));
  viewer->next(blockEnd("old"));             // history
  viewer->next(blockEnd("menu"));            // the alternate screen
  viewer->next(blockEnd("main"));            // no history kept: a visible row, ignored
  viewer->next(blockEnd("main\r\n$ vi"));    // the main screen
  viewer->next(blockEnd(state));
  Pane& pane = *viewer->findPane(1);
  Terminal& terminal = pane.terminal;
  EXPECT_EQ(terminal.screens.active_key, ScreenKey::alternate);
  EXPECT_THAT(rows(pane), ElementsAre("menu", "", ""));
  EXPECT_EQ(terminal.screen().cursor.x, 2);
  viewer->next(output(1, "\\033[?1049l"));
  EXPECT_THAT(rows(pane), ElementsAre("main", "$ vi", ""));
  // One history row plus three screen rows make 4; the row returned for the saved screen's history
  // would have made it 5.
  EXPECT_EQ(terminal.screen().pages.total_rows, 4u);  // "old" alone in the scrollback
  EXPECT_EQ(terminal.screen().cursor.y, 2);
}

TEST(Viewer, ScrollRegionOnlyWhenItFits) {
  struct Case {
    std::string upper, lower;
    std::uint16_t top, bottom;
  };
  // With 5 rows, a region is used when top < bottom <= 4; otherwise the whole screen, 0 to 4,
  // applies. The last case, 65536, is one past what std::uint16_t holds and must fall back like 5
  // does.
  const Case cases[] = {
      {"1", "3", 1, 3},
      {"0", "4", 0, 4},  // bottom of 5 rows
      {"3", "3", 0, 4},  // top = bottom
      {"3", "1", 0, 4},  // upside down
      {"0", "5", 0, 4},  // past the last row
      {"0", "65536", 0, 4},
  };
  for (const Case& c : cases) {
    ViewerPtr viewer = runningViewer();
    viewer->next(blockEnd(windowLine(1, "10x5,0,0,1")));
    const std::string state = "%1;0;0;1;;;;0;0;0;0;1;0;0;0;0;0;0;0;0;0;;;" + c.upper + ";" + c.lower + ";";
    viewer->next(blockEnd(state));
    // Four empty replies answer the pane's captures, so that the next state is read as pane states
    // and not as screen text.
    for (int capture = 0; capture < 4; ++capture) viewer->next(blockEnd(""));
    viewer->next(blockEnd(state));
    const ScrollingRegion& region = viewer->findPane(1)->terminal.scrolling_region;
    EXPECT_EQ(region.top, c.top) << c.upper << ";" << c.lower;
    EXPECT_EQ(region.bottom, c.bottom) << c.upper << ";" << c.lower;
  }
}

TEST(Viewer, EveryAllocationFailureEndsInExitWithoutLeaks) {
  const std::string windows = windowLine(1, "20x4,0,0{10x4,0,0,1,9x4,11,0,2}");
  const std::string state = "%1;1;1;1;;;;0;0;0;0;1;0;0;0;0;0;0;0;0;0;;;0;3;8";
  // Notifications hold views: the texts they name must outlive the script.
  const std::string one_pane = tmux::testing::withChecksum("20x4,0,0,1");
  // Each round runs the same script and fails a later allocation, counting from 1, so every point
  // where memory is taken gets its turn to fail.
  std::size_t fail_at = 1;
  for (;; ++fail_at) {
    nimbrel::testing::LogCapture quiet;
    nimbrel::testing::FailingAllocator alloc(fail_at);
    {
      Result<ViewerPtr> created = Viewer::create(alloc);
      // When the viewer itself cannot be created there is no script to run, and the next round
      // moves the failure one allocation on.
      if (!created) continue;
      Viewer& viewer = **created;
      // The replies follow the queue for two panes: pane states, then pane 1's four captures. The
      // layout change then drops pane 2 while commands are still waiting, and the session change
      // drops the rest.
      std::vector<Notification> script = {blockEnd(""), sessionChanged(), blockEnd("3.3a"), blockEnd(windows),
                                          blockEnd(state), blockEnd("h\r\ni"), blockEnd("v\r\nw"), blockEnd(""),
                                          blockEnd(""), output(1, "\\033[31mx"), layoutChange(1, one_pane),
                                          sessionChanged()};
      for (const Notification& n : script) {
        // A lone action in the defunct state is the exit, after which the remaining notifications
        // would just be ignored.
        if (viewer.next(n).size() == 1 && viewer.state() == State::defunct) break;
      }
    }
    // Read after the inner scope closes, because the viewer must be destroyed before its memory
    // can be expected back.
    EXPECT_EQ(alloc.live_bytes, 0u) << "failing allocation " << fail_at;
    // A round in which nothing failed has passed the script's last allocation, so there are no
    // more points to try.
    if (!alloc.failed()) break;
  }
  // Guards against a loop that ends early and proves little: at least the first ten allocations
  // must have been made to fail.
  EXPECT_GT(fail_at, 10u);
}

TEST(Viewer, ActionForms) {
  ViewerPtr viewer = runningViewer();
  const auto form = [](const Action& action) {
    TextBuffer out(heapAllocator());
    (void)action.format(out);
    return std::string(out.text());
  };
  // The span does not own its actions, so they are formatted before next is called again.
  const std::span<const Action> windows = viewer->next(blockEnd(windowLine(3, "80x24,0,0,1")));
  ASSERT_EQ(windows.size(), 2u);
  // The arena's end index depends on how much the layout allocated, so it is read from the viewer
  // instead of being written as a fixed number.
  EXPECT_EQ(form(windows[0]), fmt::format("terminal.tmux.viewer.Viewer.Action{{ .windows = {{ .{{ .id = 3, .width = 80, "
                                         ".height = 24, .layout_arena = .{{ .buffer_list = .{{ ... }}, .end_index = {} "
                                         "}}, .layout = .{{ .width = 80, .height = 24, .x = 0, .y = 0, .content = .{{ "
                                         "... }} }} }} }} }}",
                                         viewer->windows()[0].layout_arena->endIndex()));
  EXPECT_EQ(form(windows[1]), "terminal.tmux.viewer.Viewer.Action{ .command = \"" + line(Command::listPanes()) + "\" }");
  EXPECT_EQ(form(Action{Action::Exit{}}), "terminal.tmux.viewer.Viewer.Action{ .exit = void }");
  EXPECT_EQ(form(Action{Action::Windows{}}), "terminal.tmux.viewer.Viewer.Action{ .windows = {  } }");
}

// These texts are what tmux receives, so they are spelled out instead of being built from Command
// as elsewhere. The history form ends at line -1, just above the visible rows, so the two captures
// do not overlap.
TEST(Viewer, CommandTexts) {
  EXPECT_EQ(line(Command::paneHistory(12, false)), "capture-pane -p -e -q -J -S - -E -1 -t %12");
  EXPECT_EQ(line(Command::paneHistory(12, true)), "capture-pane -p -e -q -J -a -S - -E -1 -t %12");
  EXPECT_EQ(line(Command::paneVisible(0, false)), "capture-pane -p -e -q -J -t %0");
  EXPECT_EQ(line(Command::paneVisible(0, true)), "capture-pane -p -e -q -J -a -t %0");
  EXPECT_EQ(line(Command::tmuxVersion()), "display-message -p '#{version}'");
}

}  // namespace
}  // namespace nimbrel::terminal::tmux::viewer

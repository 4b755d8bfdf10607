/*
 * Drives a Loop over a real pseudo-terminal: bytes typed on the controller side pass through the
 * reader thread and a parser, usually ScriptedParser, and come back as queue events that
 * describe() turns into comparable text. A test that must know the reader got past some input
 * types a plain key after it and waits for that key. Logs and counters are mostly read after
 * loop.stop(), which joins the thread. The size-change tests at the end start no reader and call
 * or trigger the callback themselves.
 */
#include "tui/TestKeys.h"
#include "tui/Loop.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fmt/format.h>

#include "platform/Futex.h"
#include "support/LogCapture.h"
#include "support/TestAllocators.h"
#include "tui/InputParser.h"
#include "tui/Overloaded.h"
#include "tui/WinchHandler.h"

namespace nimbrel::tui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Rows, columns, then pixels across and down: Pty opens with this size, so cells are 8 by 20
// pixels.
constexpr Winsize initial_size{24, 80, 640, 480};

using testing::keyOf;

// A parser with a script: byte strings it knows, each with what it gives.
// A proper prefix of one is an unfinished sequence; 0xFF fails with
// InvalidUtf8; any other byte is a key press of that byte, with the byte
// as its text `text_copies` times.
class ScriptedParser final : public Parser {
 public:
  explicit ScriptedParser(std::vector<std::pair<std::string, Event>> script, std::size_t text_copies = 1)
      : script_(std::move(script)), text_copies_(text_copies) {}

  // Runs on the reader thread while the test thread waits or looks at the records, hence the lock
  // over the whole call. The first script entry that matches or could still match decides, so no
  // entry may be a prefix of another. An empty script needs at least one byte of input.
  nimbrel::Result<Result> parse(std::string_view input, Allocator& allocator) noexcept override {
    const std::scoped_lock lock(mutex_);
    inputs_.emplace_back(input);
    // Notifying before incomplete_lengths_ grows loses nothing: a woken waiter needs the mutex,
    // which is held until this call returns.
    changed_.notify_all();
    for (const auto& [bytes, event] : script_) {
      if (input.starts_with(bytes)) return Result{withOwnText(event, allocator), bytes.size()};
      // A full match has returned above, so this is a proper prefix. Zero bytes consumed tells the
      // reader to keep them and call again with more.
      if (bytes.starts_with(input)) {
        incomplete_lengths_.push_back(input.size());
        return Result{std::nullopt, 0};
      }
    }
    if (input[0] == '\xff') return fail(Error::InvalidUtf8);
    Key key;
    // The cast through uint8_t keeps a byte of 0x80 or above from being sign-extended into a huge
    // code point.
    key.codepoint = char32_t(std::uint8_t(input[0]));
    EXPECT_TRUE(key.text.append(std::string(text_copies_, input[0])));
    return Result{KeyPress{key}, 1};
  }

  // Waits until a parse found `length` bytes ending inside a sequence.
  void waitForIncomplete(std::size_t length) {
    std::unique_lock lock(mutex_);
    // Lengths are remembered, so this also returns when the parse came before the call. The length
    // must match exactly: a parse that ended inside a sequence after fewer bytes does not count.
    changed_.wait(lock, [&] { return std::ranges::count(incomplete_lengths_, length) > 0; });
  }

  // Returns a copy made under the lock, so it can be called while the reader still parses.
  std::vector<std::string> inputs() const {
    const std::scoped_lock lock(mutex_);
    return inputs_;
  }

 private:
  // A paste's text is the receiver's, from the allocator given.
  static Event withOwnText(const Event& event, Allocator& allocator) {
    // Other events hold nothing to free and are copied as they stand. A scripted paste points at a
    // string literal, which must never reach freeArray, so its text is copied into memory from the
    // reader's allocator.
    const Paste* paste = std::get_if<Paste>(&event);
    if (paste == nullptr) return event;
    const std::span<char> text = *allocator.allocArray<char>(paste->text.size());
    std::ranges::copy(paste->text, text.begin());
    return Paste{text};
  }

  std::vector<std::pair<std::string, Event>> script_;
  std::size_t text_copies_;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> inputs_;
  std::vector<std::size_t> incomplete_lengths_;
};

// What reaches the queue: the parser's event, as it was handed on.
struct Recorded {
  Recorded() = default;
  // Accepts any event kind, which satisfies the constraint of Loop::start for both mappings and
  // that of winsizeCallback.
  template <class Kind>
  explicit Recorded(const Kind& kind) : event(kind) {}

  Event event;
};

// Gives events a text form that ElementsAre can compare and print. An event kind with no lambda
// here stops the visit from compiling.
std::string describe(const Event& event) {
  return std::visit(
      Overloaded{
          [](const KeyPress& press) {
            return fmt::format("press {} mods {} text {}", std::uint32_t(press.key.codepoint), press.key.mods,
                               press.key.text.view());
          },
          [](const KeyRelease& release) { return fmt::format("release {}", std::uint32_t(release.key.codepoint)); },
          [](const Mouse& mouse) {
            return fmt::format("mouse {},{} +{},{}", mouse.col, mouse.row, mouse.xoffset, mouse.yoffset);
          },
          [](MouseLeave) { return std::string("mouse leave"); },
          [](FocusIn) { return std::string("focus in"); },
          [](FocusOut) { return std::string("focus out"); },
          [](PasteStart) { return std::string("paste start"); },
          [](PasteEnd) { return std::string("paste end"); },
          [](const Paste& paste) {
            return fmt::format("paste {}", std::string_view(paste.text.data(), paste.text.size()));
          },
          [](const ColorReport& report) { return fmt::format("colour {}", report.value.r); },
          [](ColorScheme scheme) { return std::string(scheme == ColorScheme::dark ? "dark" : "light"); },
          [](Winsize size) {
            return fmt::format("size {}x{} {}x{}", size.rows, size.cols, size.x_pixel, size.y_pixel);
          },
          [](Capability capability) { return fmt::format("capability {}", int(capability)); },
      },
      event);
}

// A pseudo-terminal in raw mode: the reader reads the terminal side, the
// test types on the other.
class Pty {
 public:
  Pty() {
    termios raw{};
    // Raw mode turns off echo and line assembly, so typed bytes reach the reader unchanged and
    // without waiting for a newline.
    cfmakeraw(&raw);
    winsize size{initial_size.rows, initial_size.cols, initial_size.x_pixel, initial_size.y_pixel};
    EXPECT_EQ(::openpty(&controller_, &terminal_, nullptr, &raw, &size), 0);
  }
  ~Pty() {
    // After closeController the number may already belong to another descriptor, so it must not be
    // closed twice.
    if (controller_ >= 0) ::close(controller_);
    ::close(terminal_);
  }

  int terminal() const { return terminal_; }

  void type(std::string_view bytes) const {
    EXPECT_EQ(::write(controller_, bytes.data(), bytes.size()), ssize_t(bytes.size()));
  }

  // What the program wrote to its terminal, without waiting.
  std::string written() const {
    ::fcntl(controller_, F_SETFL, O_NONBLOCK);
    // The controller no longer blocks, so the read loop ends when nothing is left instead of
    // waiting for more.
    std::string bytes;
    char chunk[256];
    ssize_t n;
    while ((n = ::read(controller_, chunk, sizeof chunk)) > 0) bytes.append(chunk, std::size_t(n));
    return bytes;
  }

  // Hangs the terminal up.
  void closeController() {
    ::close(controller_);
    controller_ = -1;
  }

 private:
  int controller_ = -1;
  int terminal_ = -1;
};

// One reader over a pseudo-terminal, with its log captured.
struct Reading {
  explicit Reading(std::vector<std::pair<std::string, Event>> script = {}, std::size_t text_copies = 1)
      : parser(std::move(script), text_copies) {}

  template <class Mapping>
  void start(Mapping mapping) {
    // ASSERT_TRUE needs a function returning void, and on failure it leaves this function but not
    // the test that called it.
    ASSERT_TRUE(loop.start(mapping, parser, allocator));
  }

  // The next event queued, described; a paste's text is freed.
  std::string next() {
    const Event event = loop.queue.pop().event;
    // The description copies the paste's bytes, so it has to be made before they are freed.
    std::string description = describe(event);
    if (const Paste* paste = std::get_if<Paste>(&event)) allocator.freeArray(paste->text);
    return description;
  }

  // Waits until `count` events have come, so an event that never arrives shows as a hang and not
  // as a failed comparison.
  std::vector<std::string> next(std::size_t count) {
    std::vector<std::string> events;
    for (std::size_t i = 0; i < count; ++i) events.push_back(next());
    return events;
  }

  // Spins until the reader has reported its error. Stopping sooner could end the thread before it
  // reached the input that fails.
  void waitForLog() const {
    while (log.standardError().empty()) std::this_thread::yield();
  }

  nimbrel::testing::LogCapture log;
  nimbrel::testing::CountingAllocator allocator;
  ScriptedParser parser;
  Pty pty;
  // Declared last and so destroyed first: ~Loop joins the reader while the terminal, parser,
  // allocator and log it uses still exist.
  Loop<Recorded> loop{pty.terminal()};
};

// What describe() makes of initial_size; the two have to change together.
const std::string initial = "size 24x80 640x480";

TEST(Reader, StartsWithTheTerminalSize) {
  Reading reading;
  reading.start(general_events);
  EXPECT_EQ(reading.next(), initial);
}

TEST(Reader, ASequenceSplitOverTwoReadsIsParsedWholeOnce) {
  Reading reading({{"\x1b[I", FocusIn{}}});
  reading.start(general_events);
  reading.pty.type("\x1b[");
  // Forces the split: without the wait both writes could arrive in a single read.
  reading.parser.waitForIncomplete(2);
  reading.pty.type("Iz");
  EXPECT_THAT(reading.next(3), ElementsAre(initial, "focus in", "press 122 mods 0 text z"));
  reading.loop.stop();
  // The two bytes held back come again in front of the new ones. The focus event then takes three
  // of the four, which leaves "z" for a last parse.
  EXPECT_THAT(reading.parser.inputs(), ElementsAre("\x1b[", "\x1b[Iz", "z"));
}

// One entry for each kind in general_events. The closing ">" keeps an entry from being a prefix of
// another, as "<p>" and "<ps>" show. The const_cast is harmless because withOwnText copies the
// literal and nothing writes to it.
const std::vector<std::pair<std::string, Event>> every_input_event = {
    {"<p>", KeyPress{keyOf('p', Key::ctrl)}},
    {"<r>", KeyRelease{keyOf('r')}},
    {"<m>", Mouse{3, 4, 0, 0, 0, 0, MouseType::press}},
    {"<ml>", MouseLeave{}},
    {"<fi>", FocusIn{}},
    {"<fo>", FocusOut{}},
    {"<ps>", PasteStart{}},
    {"<pe>", PasteEnd{}},
    {"<v>", Paste{std::span(const_cast<char*>("pasted"), 6)}},
    {"<c>", ColorReport{ColorKind::palette(1), {0xAB, 0, 0}}},
    {"<cs>", ColorScheme::dark},
    {"<s>", Winsize{30, 100, 1000, 600}},
};

std::string everyInputEvent() {
  std::string typed;
  for (const auto& [bytes, event] : every_input_event) typed += bytes;
  // The script does not know "z", so it becomes a key press that both mappings take, and its
  // arrival proves that everything before it was handled.
  return typed + "z";
}

TEST(Reader, GeneralEventsTakeEveryInputEvent) {
  Reading reading(every_input_event);
  reading.start(general_events);
  reading.pty.type(everyInputEvent());
  // Fourteen events: the initial size, the twelve scripted ones and the closing "z". Ctrl prints
  // as 4, and the red value 0xAB as 171.
  EXPECT_THAT(reading.next(14),
              ElementsAre(initial, "press 112 mods 4 text ", "release 114", "mouse 3,4 +0,0", "mouse leave", "focus in",
                          "focus out", "paste start", "paste end", "paste pasted", "colour 171", "dark",
                          "size 30x100 1000x600", "press 122 mods 0 text z"));
  // Joining the reader first means the allocator's counter can no longer change while it is read.
  // next() has freed the paste by then.
  reading.loop.stop();
  EXPECT_EQ(reading.allocator.live_bytes, 0u);
}

TEST(Reader, TheThemeBrowserTakesKeysMouseColourSchemeAndSize) {
  Reading reading(every_input_event);
  reading.start(theme_browser_events);
  reading.pty.type(everyInputEvent());
  // Six events: the initial size, the four kinds in the mapping and the closing "z". The other
  // eight leave no trace in the queue.
  EXPECT_THAT(reading.next(6), ElementsAre(initial, "press 112 mods 4 text ", "mouse 3,4 +0,0", "dark",
                                           "size 30x100 1000x600", "press 122 mods 0 text z"));
  reading.loop.stop();
  // The paste it does not take is freed at once.
  EXPECT_EQ(reading.allocator.allocations, 1u);
  EXPECT_EQ(reading.allocator.live_bytes, 0u);
}

TEST(Reader, PixelMouseReportsArriveInCells) {
  Reading reading({{"<m>", Mouse{125, 47, 0, 0, 0, 0, MouseType::motion}}});
  // Both settings are made before the thread starts, so the first report is already converted with
  // them.
  reading.loop.state.pixel_mouse = true;
  // Deliberately not the terminal's own 640 pixels: cells are 10 by 20 here, so 125,47 is cell
  // 12,2 with 5,7 left over. With 640 pixels the column would be 15, so the result also shows that
  // the starting size event leaves the stored size alone.
  reading.loop.state.window_size.store({24, 80, 800, 480});
  reading.start(general_events);
  reading.pty.type("<m>");
  EXPECT_THAT(reading.next(2), ElementsAre(initial, "mouse 12,2 +5,7"));
}

// Each key carries its own text: no later event overwrites it, however
// many wait in the queue behind it.
TEST(Reader, KeyTextsSurviveTheEventsAfterThem) {
  // Each text is filled to capacity, so a change to any of its bytes would show.
  Reading reading({}, KeyText::capacity);
  reading.start(general_events);
  std::string typed;
  // Neighbouring keys differ, as the letters repeat only after 26, so a text taken from the next
  // event would be noticed.
  for (int i = 0; i < 300; ++i) typed += char('A' + i % 26);
  reading.pty.type(typed);
  EXPECT_EQ(reading.next(), initial);
  for (const char c : typed) {
    const Event event = reading.loop.queue.pop().event;
    ASSERT_EQ(std::get<KeyPress>(event).key.text.view(), std::string(KeyText::capacity, c));
  }
}

// Capability is in neither event mapping, so the reader has to act on these itself. The two F3
// presses are ordinary key events whose meaning depends on whether queries are still open.
const std::vector<std::pair<std::string, Event>> announcements = {
    {"<kk>", Capability::kitty_keyboard},
    {"<kg>", Capability::kitty_graphics},
    {"<rgb>", Capability::rgb},
    {"<px>", Capability::sgr_pixels},
    {"<u>", Capability::unicode},
    {"<cu>", Capability::color_scheme_updates},
    {"<mc>", Capability::multi_cursor},
    {"<da>", Capability::da1},
    {"<s3>", KeyPress{keyOf(Key::f3, Key::shift)}},
    {"<a3>", KeyPress{keyOf(Key::f3, Key::alt)}},
};

TEST(Reader, CapabilitiesAreKeptAndLoggedKittyGraphicsOnlyOnce) {
  Reading reading(announcements);
  reading.start(general_events);
  // Seven capabilities sent twice give thirteen log lines and not fourteen, since the second
  // "<kg>" logs nothing.
  reading.pty.type("<kg><kk><rgb><px><u><cu><mc><kg><kk><rgb><px><u><cu><mc>z");
  EXPECT_THAT(reading.next(2), ElementsAre(initial, "press 122 mods 0 text z"));
  reading.loop.stop();
  const Caps& caps = reading.loop.state.caps;
  EXPECT_TRUE(caps.kitty_keyboard && caps.kitty_graphics && caps.rgb && caps.sgr_pixels &&
              caps.color_scheme_updates && caps.multi_cursor);
  EXPECT_EQ(caps.width_method.load(), WidthMethod::unicode);
  // The terminal tells of these two through the F3 keys, which were not typed here.
  EXPECT_FALSE(caps.explicit_width || caps.scaled_text);
  EXPECT_THAT(reading.log.lines(),
              ElementsAre("info(vaxis): kitty graphics capability detected",
                          "info(vaxis): kitty keyboard capability detected", "info(vaxis): rgb capability detected",
                          "info(vaxis): pixel mouse capability detected", "info(vaxis): unicode capability detected",
                          "info(vaxis): color_scheme_updates capability detected",
                          "info(vaxis): multi cursor capability detected",
                          "info(vaxis): kitty keyboard capability detected", "info(vaxis): rgb capability detected",
                          "info(vaxis): pixel mouse capability detected", "info(vaxis): unicode capability detected",
                          "info(vaxis): color_scheme_updates capability detected",
                          "info(vaxis): multi cursor capability detected"));
}

// While the queries are answered, shift+F3 and alt+F3 are the answers that
// tell of explicit widths and scaled text; once the device attributes
// answer has come they are keys again.
TEST(Reader, ShiftAndAltF3AreAnswersOnlyBeforeTheDeviceAttributes) {
  Reading reading(announcements);
  InputState& state = reading.loop.state;
  // Has to be set before the reader starts, or the first F3 could be taken as a key.
  state.queries_done = false;
  reading.start(general_events);
  // Stands in for the code that waits for the query answers. It checks the word again after each
  // wake or one-second timeout, so a spurious wake does not end it.
  std::thread querying([&] {
    while (state.query_futex.load() == 0) platform::waitOnWord(state.query_futex, 0, std::chrono::seconds(1));
  });
  reading.pty.type("<s3><a3>z");
  // The first key after the size is "z": both F3 presses were used up as answers and never queued.
  EXPECT_THAT(reading.next(2), ElementsAre(initial, "press 122 mods 0 text z"));
  EXPECT_TRUE(state.caps.explicit_width && state.caps.scaled_text);
  EXPECT_EQ(state.caps.width_method.load(), WidthMethod::unicode);
  // The F3 answers do not end the query phase; that takes the device attributes.
  EXPECT_FALSE(state.queries_done);

  reading.pty.type("<da><s3><a3>");
  // The same bytes now arrive as keys, with shift printed as 1 and alt as 2.
  EXPECT_THAT(reading.next(2), ElementsAre(fmt::format("press {} mods 1 text ", std::uint32_t(Key::f3)),
                                           fmt::format("press {} mods 2 text ", std::uint32_t(Key::f3))));
  // Returns only if the reader changed query_futex, so a missing change would hang the test here.
  querying.join();
  EXPECT_TRUE(state.queries_done);
  reading.loop.stop();
  EXPECT_THAT(reading.log.lines(), ElementsAre("info(vaxis): explicit width capability detected",
                                               "info(vaxis): scaled text capability detected"));
}

TEST(Reader, AnInBandSizeReportRestoresTheDefaultWinchHandling) {
  installWinchHandler();
  struct sigaction installed {};
  ASSERT_EQ(sigaction(SIGWINCH, nullptr, &installed), 0);
  // Makes sure there is a handler to undo; otherwise the last check would pass even if the reader
  // did nothing.
  ASSERT_NE(installed.sa_handler, SIG_DFL);

  Reading reading(every_input_event);
  reading.start(general_events);
  EXPECT_EQ(reading.next(), initial);
  // The size queued at the start comes from asking the terminal, so it must not count as an
  // in-band report.
  EXPECT_FALSE(reading.loop.state.in_band_resize);
  reading.pty.type("<s>");
  EXPECT_EQ(reading.next(), "size 30x100 1000x600");
  // Checked right after the pop with the reader still running, so the reader has to set the flag
  // and restore the signal handling before it queues the size.
  EXPECT_TRUE(reading.loop.state.in_band_resize);
  struct sigaction now {};
  ASSERT_EQ(sigaction(SIGWINCH, nullptr, &now), 0);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

// The input goes on after a sequence that could never finish within the
// read buffer.
TEST(Reader, AnUnfinishedSequenceThatFillsTheBufferIsDropped) {
  // 2002 bytes, so the 1024 typed below are a proper prefix and the parser keeps asking for more.
  const std::string endless = "\x1bP" + std::string(2000, 'x');
  Reading reading({{endless, FocusIn{}}});
  reading.start(general_events);
  reading.pty.type(endless.substr(0, 1024));
  // Waits until a parse has seen all 1024 bytes and found no end, so "z" comes after the sequence
  // was given up and is parsed by itself.
  reading.parser.waitForIncomplete(1024);
  reading.pty.type("z");
  EXPECT_THAT(reading.next(2), ElementsAre(initial, "press 122 mods 0 text z"));
}

TEST(Reader, AParseErrorEndsTheThread) {
  Reading reading;
  reading.start(general_events);
  // Two literals, because "b" is a hex digit and would otherwise become part of the \xff escape.
  reading.pty.type("a\xff" "b");
  EXPECT_THAT(reading.next(2), ElementsAre(initial, "press 97 mods 0 text a"));
  reading.waitForLog();
  reading.loop.stop();
  EXPECT_EQ(reading.log.standardError(), "error: InvalidUtf8\n");
  // Contains compares whole inputs: "b" was there as the tail of earlier ones, but was never
  // parsed from its own start.
  EXPECT_THAT(reading.parser.inputs(), ::testing::Not(::testing::Contains("b")));
}

// The terminal opened for writing only: its size can be read, its input
// cannot.
TEST(Reader, AReadErrorEndsTheThread) {
  nimbrel::testing::LogCapture log;
  Pty pty;
  // Opens the same terminal a second time by its path. O_NOCTTY keeps it from becoming the test's
  // controlling terminal.
  const int write_only = ::open(ttyname(pty.terminal()), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  ASSERT_GE(write_only, 0);
  ScriptedParser parser({});
  nimbrel::testing::CountingAllocator allocator;
  {
    // The inner scope ends the loop, and with it the reader, before the descriptor is closed.
    Loop<Recorded> loop(write_only);
    ASSERT_TRUE(loop.start(general_events, parser, allocator));
    EXPECT_EQ(describe(loop.queue.pop().event), initial);
    pty.type("x");
    while (log.standardError().empty()) std::this_thread::yield();
    loop.stop();
  }
  ::close(write_only);
  EXPECT_EQ(log.standardError(), "error: Unexpected\n");
  EXPECT_THAT(parser.inputs(), IsEmpty());
}

TEST(Reader, NoTerminalSizeEndsTheThreadBeforeAnyEvent) {
  nimbrel::testing::LogCapture log;
  // A pipe has no window size, so the request for one fails, while the descriptor itself is valid.
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  ScriptedParser parser({});
  nimbrel::testing::CountingAllocator allocator;
  {
    Loop<Recorded> loop(pipe_ends[0]);
    // Starting still succeeds: the size is read on the new thread, so its failure appears in the
    // log and not in this result.
    ASSERT_TRUE(loop.start(general_events, parser, allocator));
    while (log.standardError().empty()) std::this_thread::yield();
    loop.stop();
  }
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
  EXPECT_EQ(log.standardError(), "error: IoctlError\n");
  EXPECT_THAT(parser.inputs(), IsEmpty());
}

// Stopping asks nothing of the terminal, so a terminal that never answers
// cannot hold it up, and no answer is left behind for the shell.
TEST(ReaderStop, ReturnsWithATerminalThatNeverAnswers) {
  Reading reading;
  reading.start(general_events);
  // The size in the queue proves that the reader is running, so stop() has a live thread to end.
  EXPECT_EQ(reading.next(), initial);
  reading.loop.stop();
  EXPECT_EQ(reading.pty.written(), "");
  EXPECT_THAT(reading.log.lines(), IsEmpty());
}

// Linux lists one entry per thread of the process in this directory, so the count falls back once
// a reader has ended.
std::size_t threadCount() {
  std::size_t count = 0;
  for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task")) ++count;
  return count;
}

// A terminal hung up reads as the end of its input, or as an input error:
// either way the reader ends by itself instead of reading on.
TEST(Reader, AHungUpTerminalEndsTheThread) {
  // ThreadSanitizer starts a thread of its own beside the process's first
  // one: a thread made and joined first has it counted before.
  std::thread([] {}).join();
  const std::size_t before = threadCount();
  Reading reading;
  reading.start(general_events);
  EXPECT_EQ(reading.next(), initial);
  // stop() comes only after the thread count is back to `before`, so nothing but the hang-up can
  // have ended the reader.
  reading.pty.closeController();
  while (threadCount() != before) std::this_thread::yield();
  reading.loop.stop();
}

TEST(ReaderStop, ReturnsWithAClosedTerminal) {
  Reading reading;
  reading.start(general_events);
  EXPECT_EQ(reading.next(), initial);
  reading.pty.closeController();
  // The reader may still be running or may have ended by itself at this point; stop() has to
  // return either way.
  reading.loop.stop();
}

TEST(ReaderStop, ReturnsWhileTheReaderWaitsForRoomInTheQueue) {
  Reading reading;
  reading.start(general_events);
  // Nothing is popped, and 600 keys are more than the queue holds, so the reader ends up blocked
  // in push. stop() must close the queue before joining or it would wait forever.
  reading.pty.type(std::string(600, 'k'));
  while (reading.loop.queue.waitingProducers() == 0) std::this_thread::yield();
  reading.loop.stop();
}

TEST(ReaderStop, ReturnsAtOnceWithoutAReader) {
  Pty pty;
  Loop<Recorded> loop(pty.terminal());
  // No thread was started, so this returns at the running() check. The destructor then calls
  // stop() a second time.
  loop.stop();
}

// The terminal's own parser behind the reader: a stray byte is dropped with
// a warning and reading goes on, where a failed parse would end it.
TEST(Reader, TheTerminalParserDropsAStrayByteAndReadsOn) {
  nimbrel::testing::LogCapture log;
  nimbrel::testing::CountingAllocator allocator;
  InputParser parser;
  Pty pty;
  Loop<Recorded> loop{pty.terminal()};
  ASSERT_TRUE(loop.start(general_events, parser, allocator));
  // The literal is split after \x80 because "a" is a hex digit and would be read as part of the
  // escape.
  pty.type("\x1b[I\x80" "a\x1b[?997;1n");
  std::vector<std::string> events;
  // Four events: the initial size and one for each sequence or key around the stray byte, which
  // queues nothing.
  for (int i = 0; i < 4; ++i) events.push_back(describe(loop.queue.pop().event));
  EXPECT_THAT(events, ElementsAre(initial, "focus in", "press 97 mods 0 text a", "light"));
  loop.stop();
  EXPECT_THAT(log.lines(), ElementsAre("warning(vaxis_parser): dropped input err=error.InvalidUtf8"));
}

}  // namespace
}  // namespace nimbrel::tui

namespace nimbrel::tui {
namespace {

// What the loop's queue holds, ended by a marker pushed after it.
std::vector<std::string> queuedBefore(Loop<Recorded>& loop) {
  // Popping an empty queue would wait, so a marker ends the loop below. FocusIn serves because
  // size changes never post it and no reader runs here to add one.
  EXPECT_TRUE(loop.queue.push(Recorded(FocusIn{})));
  std::vector<std::string> queued;
  for (Event event = loop.queue.pop().event; !std::holds_alternative<FocusIn>(event); event = loop.queue.pop().event) {
    queued.push_back(describe(event));
  }
  return queued;
}

TEST(WinsizeCallback, PostsTheTerminalSizeUnlessSizesComeInBand) {
  Pty pty;
  Loop<Recorded> loop(pty.terminal());
  // Called directly on the test thread, so the size is in the queue before the marker is pushed.
  Loop<Recorded>::winsizeCallback(&loop);
  EXPECT_THAT(queuedBefore(loop), ElementsAre(initial));

  // Once sizes come through the input, posting here as well would report the same change twice.
  loop.state.in_band_resize = true;
  Loop<Recorded>::winsizeCallback(&loop);
  EXPECT_THAT(queuedBefore(loop), IsEmpty());
}

TEST(WinsizeCallback, PostsNothingWhenTheSizeCannotBeRead) {
  int pipe_ends[2];
  ASSERT_EQ(::pipe(pipe_ends), 0);
  Loop<Recorded> loop(pipe_ends[0]);
  Loop<Recorded>::winsizeCallback(&loop);
  // Finding just the marker shows that a failed size request adds no event, not even one with
  // zeros.
  EXPECT_THAT(queuedBefore(loop), IsEmpty());
  ::close(pipe_ends[0]);
  ::close(pipe_ends[1]);
}

}  // namespace
}  // namespace nimbrel::tui

namespace nimbrel::tui {
namespace {

// Pushes the marker that ends what a size change posted: size-change
// callbacks run in the order they were registered.
void pushMarker(void* context) noexcept { (void)static_cast<Loop<Recorded>*>(context)->queue.push(Recorded(FocusIn{})); }

std::vector<std::string> postedBySizeChange(Loop<Recorded>& loop, int terminal, Winsize size) {
  winsize changed{size.rows, size.cols, size.x_pixel, size.y_pixel};
  EXPECT_EQ(::ioctl(terminal, TIOCSWINSZ, &changed), 0);
  // The kernel signals only the foreground process group of the terminal that changed, and this
  // one does not control the test, so the signal is raised by hand.
  std::raise(SIGWINCH);
  std::vector<std::string> posted;
  for (Event event = loop.queue.pop().event; !std::holds_alternative<FocusIn>(event); event = loop.queue.pop().event) {
    posted.push_back(describe(event));
  }
  return posted;
}

TEST(ResizeSignal, PostsTheNewSizeOnceUnlessSizesComeInBand) {
  installWinchHandler();
  Pty pty;
  Loop<Recorded> loop(pty.terminal());
  // Registered before the marker's callback, so the size is queued ahead of the marker. The other
  // way round the size would be left for the next call to find.
  Result<WinsizeRegistration> resize = Tty::notifyWinsize({&loop, &Loop<Recorded>::winsizeCallback});
  ASSERT_TRUE(resize);
  Result<WinsizeRegistration> marker = Tty::notifyWinsize({&loop, &pushMarker});
  ASSERT_TRUE(marker);

  EXPECT_THAT(postedBySizeChange(loop, pty.terminal(), {30, 100, 1000, 600}), ElementsAre("size 30x100 1000x600"));
  loop.state.in_band_resize = true;
  // The terminal does change to 31x101 and the callback does run; the flag alone keeps the size
  // out of the queue.
  EXPECT_THAT(postedBySizeChange(loop, pty.terminal(), {31, 101, 0, 0}), IsEmpty());
}

}  // namespace
}  // namespace nimbrel::tui

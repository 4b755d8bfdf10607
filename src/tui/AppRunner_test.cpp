/*
 * Drives AppRunner one iteration at a time without a real terminal or a reader: the tests push
 * events into the App's queue, set a fake clock and compare the handler calls that come out.
 * Recorder widgets append to the shared `calls`, so its order shows how calls interleave between
 * widgets. The AppLoop fixture resets the shared state, sizes the screen and empties the pipe
 * behind the writer; FocusPath and Hover build a widget tree on it and run one iteration, so their
 * tests start from a drawn frame.
 */
#include "tui/AppRunner.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "support/TestAllocators.h"
#include "tui/DrawContext.h"
#include "tui/Overloaded.h"
#include "tui/TestKeys.h"

namespace nimbrel::tui {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The loop's clock: the test sets the time, and a sleep passes it on.
std::int64_t fake_now = 0;
// The length of each sleep the loop asked for, in order. At namespace scope because the clock's
// lambdas capture nothing.
std::vector<std::int64_t> sleeps;
const Clock fake_clock{
    .now = [] noexcept { return fake_now; },
    .sleep =
        [](std::int64_t milliseconds) noexcept {
          sleeps.push_back(milliseconds);
          // Time moves by exactly what was asked, so a paced iteration starts on its planned
          // millisecond without a real wait.
          fake_now += milliseconds;
        },
};

// One entry per handler call, as "name phase event", for example "root capture key x".
std::vector<std::string> calls;

std::string_view phaseName(EventContext::Phase phase) {
  switch (phase) {
    case EventContext::Phase::capturing:
      return "capture";
    case EventContext::Phase::at_target:
      return "target";
    case EventContext::Phase::bubbling:
      return "bubble";
  }
  return "?";
}

// The generic lambda takes the event types without an overload of their own, so a Paste reads
// "other". The key's codepoint is cut to a char, which suits the ASCII keys used here.
std::string describe(const AppEvent& event) {
  return std::visit(Overloaded{
                        [](const KeyPress& press) { return fmt::format("key {}", char(press.key.codepoint)); },
                        [](const Mouse& mouse) { return fmt::format("mouse {},{}", mouse.col, mouse.row); },
                        [](MouseEnter) { return std::string("enter"); },
                        [](MouseLeave) { return std::string("leave"); },
                        [](FocusIn) { return std::string("focus in"); },
                        [](FocusOut) { return std::string("focus out"); },
                        [](Tick) { return std::string("tick"); },
                        [](Init) { return std::string("init"); },
                        [](const auto&) { return std::string("other"); },
                    },
                    event);
}

// Declared ahead because Placed points to a Recorder while Recorder holds a vector of Placed.
struct Recorder;

// A child drawn at an origin.
struct Placed {
  // Not owned: the recorder has to outlive the iterations that draw it.
  Recorder* recorder;
  Point origin;
};

// A widget that writes down every call, does what the test asks of it, and
// draws its children where the test puts them.
struct Recorder {
  std::string name;
  // The size drawRecorder reports, whatever limits the context gives. The defaults match the 40
  // and 10 the fixture sizes the screen with, so a default root covers it.
  std::uint16_t width = 40;
  std::uint16_t height = 10;
  std::vector<Placed> children = {};
  // Run at each handler call, for the test's effects.
  std::function<Result<void>(EventContext&, const AppEvent&)> effect = {};
  // Applies in whichever phase the widget is called, so with a capture handler the event already
  // stops while capturing.
  bool consumes = false;
  // Counts draw calls, not frames: one frame may draw the tree twice.
  int draws = 0;

  static Result<void> capture(void* self, EventContext& context, const AppEvent& event) noexcept {
    return static_cast<Recorder*>(self)->record(context, event);
  }
  static Result<void> handle(void* self, EventContext& context, const AppEvent& event) noexcept {
    return static_cast<Recorder*>(self)->record(context, event);
  }
  static Result<Surface> drawRecorder(void* self, const DrawContext& context) noexcept;

  // Writes the call down before the effect runs, so a failing effect still leaves its entry. An
  // unset effect counts as success.
  Result<void> record(EventContext& context, const AppEvent& event) {
    calls.push_back(fmt::format("{} {} {}", name, phaseName(context.phase), describe(event)));
    if (consumes) context.consume_event = true;
    return effect ? effect(context, event) : Result<void>{};
  }

  // The recorder's own address is the userdata, so a recorder must stay in place while the runner
  // holds its widget.
  Widget widget() { return {this, &capture, &handle, &drawRecorder}; }
  // Without a capture handler: only at target and bubbling.
  Widget targetOnly() { return {this, nullptr, &handle, &drawRecorder}; }
};

Result<Surface> Recorder::drawRecorder(void* self, const DrawContext& context) noexcept {
  auto& recorder = *static_cast<Recorder*>(self);
  ++recorder.draws;
  // The array comes from the frame's arena, which the runner replaces at the next draw, so nothing
  // here frees it.
  const std::span<SubSurface> children = TRY(context.allocator.allocArray<SubSurface>(recorder.children.size()));
  for (std::size_t i = 0; i < children.size(); ++i) {
    const Placed& child = recorder.children[i];
    children[i] = {.origin = child.origin, .surface = TRY(child.recorder->widget().draw(child.recorder, context))};
  }
  return Surface{.widget = recorder.widget(), .size = {recorder.width, recorder.height}, .children = children};
}

// The terminal: a pipe whose bytes are dropped.
class Terminal {
 public:
  Terminal() {
    // Non-blocking, so discard() ends at an empty pipe instead of hanging, and a full pipe fails a
    // write rather than stalling the test.
    EXPECT_EQ(::pipe2(ends_, O_CLOEXEC | O_NONBLOCK), 0);
  }
  ~Terminal() {
    ::close(ends_[0]);
    ::close(ends_[1]);
  }
  // The pipe's write end: what the TtyWriter puts in here, discard() reads from the other end.
  int input() const { return ends_[1]; }
  void discard() const {
    char chunk[4096];
    while (::read(ends_[0], chunk, sizeof chunk) > 0) {
    }
  }

 private:
  int ends_[2];
};

class AppLoop : public ::testing::Test {
 protected:
  // The clock is set before runner() first builds the runner, which takes its first frame time
  // from it. The resize gives the screen cells to draw into, and its output is dropped.
  AppLoop() {
    fake_now = 1000;
    sleeps.clear();
    calls.clear();
    EXPECT_TRUE(app.ui.resize(allocator, writer, {10, 40, 0, 0}));
    terminal.discard();
  }
  ~AppLoop() override { app.deinit(); }

  // One iteration, which must not quit; what the terminal got is dropped.
  void iterate() {
    // Compares the whole Result, so an error fails the test just as a quit does.
    EXPECT_EQ(runner().iterate(), Result<bool>(true));
    terminal.discard();
  }

  // Built at first use, once the test or a derived fixture has set up the clock and the tree, and
  // kept so that focus, hover and pacing carry over between iterations.
  AppRunner& runner() {
    if (!runner_) runner_.emplace(app, app.loop.queue, root.widget(), fake_clock, WidthMethod::unicode);
    return *runner_;
  }

  // Nothing else drains the queue between iterations, so a push into a full one would wait
  // forever; the tests queue an event or two at a time.
  void push(const AppEvent& event) { ASSERT_TRUE(app.loop.queue.push(event)); }

  nimbrel::testing::CountingAllocator allocator;
  Terminal terminal;
  std::array<char, 4096> buffer;
  TtyWriter writer{terminal.input(), buffer};
  App app{allocator, writer};
  Recorder root{"root"};

 private:
  // Declared after `app`, so it is destroyed first: its destructor still needs the App's
  // allocator.
  std::optional<AppRunner> runner_;
};

Mouse pointerAt(std::uint16_t col, std::uint16_t row) { return {.col = col, .row = row, .type = MouseType::motion}; }

// The clock starts at 1000, which plans 1016: the second iteration sleeps 16. It plans 1032, but
// the third starts at 1056 and plans 1072 from there, so the fourth, at 1061, sleeps 11.
TEST_F(AppLoop, IterationsStartAtLeastSixteenMillisecondsApart) {
  iterate();  // the first starts at once
  iterate();  // at once after it: waits
  fake_now += 40;
  iterate();  // the one before took longer: no wait
  fake_now += 5;
  iterate();
  EXPECT_THAT(sleeps, ElementsAre(16, 11));
}

TEST_F(AppLoop, TimersFireInDeadlineOrderAtTheFirstIterationPastThem) {
  Recorder a{"a"}, b{"b"}, c{"c"};
  root.effect = [&](EventContext& context, const AppEvent& event) -> Result<void> {
    // The root sees Init both capturing and at target; without the phase check each timer would be
    // added twice.
    if (!std::holds_alternative<Init>(event) || context.phase != EventContext::Phase::at_target) return {};
    TRY(context.commands.append(Timer{1070, a.widget()}));
    TRY(context.commands.append(Timer{1016, b.widget()}));
    TRY(context.commands.append(Timer{1060, c.widget()}));
    // A second timer at the same deadline, on a widget without a capture handler: a tick goes to
    // the event handler alone.
    return context.commands.append(Timer{1060, c.targetOnly()});
  };
  push(Init{});
  iterate();
  calls.clear();

  iterate();  // paced to 1016, the first deadline
  EXPECT_THAT(calls, ElementsAre("b target tick"));
  calls.clear();
  // One millisecond short of 1060, so the two timers of c stay; a timer fires once its deadline is
  // no later than the clock.
  fake_now = 1059;
  iterate();
  EXPECT_THAT(calls, IsEmpty());
  fake_now = 1080;  // past the other three
  iterate();
  EXPECT_THAT(calls, ElementsAre("c target tick", "c target tick", "a target tick"));
  EXPECT_THAT(app.timers.items(), IsEmpty());
}

// The root draws b, which draws c; the root asks for the focus to go to c.
class FocusPath : public AppLoop {
 protected:
  FocusPath() {
    b.children = {{&c, {1, 1}}};
    root.children = {{&b, {2, 2}}};
    root.effect = [&](EventContext& context, const AppEvent& event) -> Result<void> {
      // Asks once, at target. The request is carried out after the drain of the same iteration,
      // and the frame that follows builds the path root, b, c.
      if (!std::holds_alternative<Init>(event) || context.phase != EventContext::Phase::at_target) return {};
      return context.commands.append(FocusRequest{c.widget()});
    };
    push(Init{});
    iterate();
  }

  Recorder b{"b", 20, 5};
  Recorder c{"c", 5, 2};
};

TEST_F(FocusPath, AFocusRequestMovesTheFocusAndTheEventsFollowThePath) {
  // The focus events are sent straight to the two widgets at target, so no capturing or bubbling
  // calls appear for them.
  EXPECT_THAT(calls, ElementsAre("root capture init", "root target init", "root target focus out",
                                 "c target focus in"));
  EXPECT_THAT(runner().focusPath(), ElementsAre(root.widget(), b.widget(), c.widget()));
  calls.clear();
  push(KeyPress{testing::keyOf('x')});
  iterate();
  EXPECT_THAT(calls, ElementsAre("root capture key x", "b capture key x", "c capture key x", "c target key x",
                                 "b bubble key x", "root bubble key x"));
}

TEST_F(FocusPath, AConsumedEventGoesNoFurther) {
  // Both consume while capturing, so neither case reaches the target phase, and with b consuming c
  // sees nothing at all.
  const std::pair<Recorder*, std::vector<std::string>> cases[] = {
      {&b, {"root capture key x", "b capture key x"}},
      {&c, {"root capture key x", "b capture key x", "c capture key x"}},
  };
  for (const auto& [consumer, expected] : cases) {
    calls.clear();
    consumer->consumes = true;
    push(KeyPress{testing::keyOf('x')});
    iterate();
    EXPECT_EQ(calls, expected) << consumer->name;
    consumer->consumes = false;
  }
  // The next event is routed in full again.
  calls.clear();
  push(KeyPress{testing::keyOf('y')});
  iterate();
  // Three capturing, one at target and two bubbling; a consume_event still set from the last case
  // would have stopped it after one.
  EXPECT_EQ(calls.size(), 6u);
}

TEST_F(AppLoop, ASingleWidgetIsCalledCapturingThenAtTarget) {
  push(KeyPress{testing::keyOf('x')});
  iterate();
  EXPECT_THAT(calls, ElementsAre("root capture key x", "root target key x"));
}

// The pointer rests on the screen while the content under it moves.
class Hover : public AppLoop {
 protected:
  Hover() {
    // left covers columns 0 to 4 and right columns 10 to 14, both in rows 0 to 2. The resize isn't
    // routed to widgets, so `calls` is still empty when the tests start.
    root.children = {{&left, {0, 0}}, {&right, {10, 0}}};
    push(Winsize{10, 40, 0, 0});  // a first frame to point into
    iterate();
  }

  Recorder left{"left", 5, 3};
  Recorder right{"right", 5, 3};
};

TEST_F(Hover, EnterAndLeaveFollowContentThatMovesUnderAStillPointer) {
  // Column 12 less right's origin 10 gives the 2 that right sees, while the root at the origin
  // sees 12. The enters come before the mouse event itself.
  push(pointerAt(12, 1));
  iterate();
  // Each widget sees the pointer in its own cells.
  EXPECT_THAT(calls, ElementsAre("root target enter", "right target enter", "root capture mouse 12,1",
                                 "right capture mouse 2,1", "right target mouse 2,1", "root bubble mouse 12,1"));
  calls.clear();

  // The two swap places; a frame is drawn, no mouse event comes.
  root.children = {{&left, {10, 0}}, {&right, {0, 0}}};
  // The size is unchanged; the event serves to ask for a frame, whose draw tests the remembered
  // pointer at 12,1 against the new tree.
  push(Winsize{10, 40, 0, 0});
  iterate();
  EXPECT_THAT(calls, ElementsAre("right target leave", "left target enter"));
  EXPECT_EQ(runner().hovered().size(), 2u);
  EXPECT_EQ(runner().hovered()[1].widget, left.widget());

  // Out of the window: every hovered widget is left.
  calls.clear();
  // The root's last cell, outside both children: left is left, while the root stays hovered and,
  // as the only target, gets no bubbling call.
  push(pointerAt(39, 9));
  iterate();
  EXPECT_THAT(calls, ElementsAre("left target leave", "root capture mouse 39,9", "root target mouse 39,9"));
}

TEST_F(Hover, FocusOutLeavesTheHoveredWidgetsFirst) {
  push(pointerAt(1, 1));
  iterate();
  calls.clear();
  push(FocusOut{});
  iterate();
  // The leaves go to the hovered widgets, outermost first; the focus-out then follows the focus
  // path, which holds just the root.
  EXPECT_THAT(calls, ElementsAre("root target leave", "left target leave", "root capture focus out",
                                 "root target focus out"));
}

TEST_F(Hover, ARedrawAskedForDuringADrawDrawsTwiceAndAgainNextTime) {
  left.effect = [](EventContext& context, const AppEvent& event) -> Result<void> {
    if (std::holds_alternative<MouseEnter>(event)) context.redraw = true;
    return {};
  };
  // Over right, so left hasn't been entered yet and its effect is still to come. No frame is asked
  // for here.
  push(pointerAt(12, 1));
  iterate();
  const int before = root.draws;
  root.children = {{&left, {10, 0}}, {&right, {0, 0}}};
  push(Winsize{10, 40, 0, 0});
  iterate();
  // The first draw puts left under the pointer, its enter handler asks for a redraw, and the tree
  // is drawn again within the same frame.
  EXPECT_EQ(root.draws, before + 2);
  iterate();
  // The request outlives that frame and causes one more draw. left is hovered by now, so no new
  // enter asks again.
  EXPECT_EQ(root.draws, before + 3);
  iterate();
  EXPECT_EQ(root.draws, before + 3) << "nothing asked for another";
}

TEST_F(AppLoop, QuitSkipsTheFrame) {
  root.effect = [](EventContext& context, const AppEvent& event) -> Result<void> {
    if (std::holds_alternative<KeyPress>(event)) {
      // Both flags are set, so the zero draws below show that quitting wins over a wanted frame.
      context.redraw = true;
      context.quit = true;
    }
    return {};
  };
  push(KeyPress{testing::keyOf('q')});
  EXPECT_EQ(runner().iterate(), Result<bool>(false));
  EXPECT_EQ(root.draws, 0);
}

TEST_F(AppLoop, APastesTextIsFreedOnceTheWidgetsHaveSeenIt) {
  iterate();  // the loop's own lists are made
  // Taken before the text is allocated, so equality at the end means its five bytes were given
  // back and nothing new was kept.
  const std::size_t before = allocator.live_bytes;
  const Result<std::span<char>> text = allocator.allocArray<char>(5);
  ASSERT_TRUE(text);
  std::ranges::copy(std::string_view("hello"), text->begin());
  push(Paste{*text});
  iterate();
  EXPECT_THAT(calls, ElementsAre("root capture other", "root target other"));
  EXPECT_EQ(allocator.live_bytes, before);
}

TEST_F(AppLoop, AWidgetsErrorEndsTheIteration) {
  root.effect = [](EventContext&, const AppEvent&) -> Result<void> { return fail(Error::InvalidField); };
  push(KeyPress{testing::keyOf('x')});
  // The capture call fails first, and the same error comes out of iterate() unchanged.
  EXPECT_EQ(runner().iterate(), Result<bool>(fail(Error::InvalidField)));
}

}  // namespace
}  // namespace nimbrel::tui

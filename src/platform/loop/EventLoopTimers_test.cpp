/*
 * Drives the loop's timers from a clock that moves by hand, so an expiry depends on exact
 * nanoseconds and not on how fast the test runs. The first tests each pin one rule: when a
 * deadline counts as passed, the order of equal deadlines, rearming, and what a cancel or a reset
 * does before and after a timer has started. The last test plays random scripts against a small
 * model built from the same rules and compares the calls and the active count after each tick.
 */
#include "platform/loop/EventLoop.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <random>
#include <vector>

#include "platform/loop/TestLoop.h"

namespace nimbrel::platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using loop_test::Recorder;

// The loop's clock in these tests: it moves only when a test moves it.
MonotonicTime fake_now = {100, 0};
std::optional<MonotonicTime> fakeClock() noexcept { return fake_now; }

class Timers : public ::testing::Test {
 protected:
  Timers() { fake_now = {100, 0}; }

  EventLoop loop = *EventLoop::init(fakeClock);
  Recorder recorder;

  // `nanoseconds` is a point within second 100, not a delay: 50 means the deadline {100, 50},
  // whatever the clock shows when the timer is added.
  void addTimer(Completion& completion, std::int64_t nanoseconds) {
    recorder.fill(completion, Timer{.deadline = {100, nanoseconds}});
    loop.add(completion);
  }
  void cancel(Completion& cancel, Completion& target) {
    recorder.fill(cancel, operation::Cancel{.target = &target});
    loop.add(cancel);
  }
  // The clock moves before the run, because the tick compares deadlines with the time it reads
  // itself.
  void tickAt(std::int64_t nanoseconds) {
    fake_now = {100, nanoseconds};
    ASSERT_TRUE(loop.run(RunMode::no_wait));
  }
  TimerTrigger trigger(std::size_t call) const { return recorder.calls.at(call).result->trigger; }
};

TEST_F(Timers, ADeadlineEqualToNowWaitsUntilNowPassesIt) {
  Completion timer;
  addTimer(timer, 50);
  // At 50 the deadline is not yet less than now, so the timer is started and stays active; at 51
  // it has passed.
  tickAt(50);
  EXPECT_THAT(recorder.calls, IsEmpty());
  EXPECT_EQ(loop.active(), 1u);
  tickAt(51);
  ASSERT_THAT(recorder.called(), ElementsAre(&timer));
  EXPECT_EQ(trigger(0), TimerTrigger::expiration);
  EXPECT_EQ(loop.active(), 0u);
}

TEST_F(Timers, OfTwoEqualDeadlinesTheFirstAddedFiresFirst) {
  Completion first;
  Completion second;
  addTimer(first, 10);
  addTimer(second, 10);
  // Both deadlines pass in this one tick, so nothing but the order of adding can decide which
  // fires first.
  tickAt(11);
  EXPECT_THAT(recorder.called(), ElementsAre(&first, &second));
}

TEST_F(Timers, AZeroDelayTimerAddedInACallbackFiresInTheNextTick) {
  // The second completion lives outside the callback: the loop links completions by address, so it
  // must outlast the call that adds it.
  struct Chain {
    Completion later;
    int fired = 0;
  } chain;
  Completion first;
  first.operation = Timer{.deadline = {100, 10}};
  first.userdata = &chain;
  first.callback = [](void* self, EventLoop& loop, Completion&, OperationResult) {
    Chain& chain = *static_cast<Chain*>(self);
    // now() is the time of the running tick, 20, so a zero delay gives the deadline 20. That is
    // not before 20, and the timer has to wait for the tick at 21.
    chain.later.operation = Timer{.deadline = MonotonicTime::after(loop.now(), 0)};
    chain.later.userdata = &chain;
    chain.later.callback = [](void* self, EventLoop&, Completion&, OperationResult) {
      ++static_cast<Chain*>(self)->fired;
      return CallbackAction::disarm;
    };
    loop.add(chain.later);
    return CallbackAction::disarm;
  };
  loop.add(first);
  tickAt(20);
  EXPECT_EQ(chain.fired, 0);
  tickAt(21);
  EXPECT_EQ(chain.fired, 1);
}

TEST_F(Timers, ARearmedTimerFiresAgainAtTheDeadlineItThenHolds) {
  int fired = 0;
  Completion timer;
  timer.operation = Timer{.deadline = {100, 10}};
  timer.userdata = &fired;
  timer.callback = [](void* self, EventLoop&, Completion& completion, OperationResult) {
    int& fired = *static_cast<int*>(self);
    // The loop goes by the operation inside the completion, so a change made here decides when the
    // rearmed timer fires: 10 becomes 20, then 30. The third call moves it to 40 but disarms.
    std::get<Timer>(completion.operation).deadline.nanoseconds += 10;
    return ++fired < 3 ? CallbackAction::rearm : CallbackAction::disarm;
  };
  loop.add(timer);
  // Deadlines 10 and 20 have passed at 25: both fire in one pass; 30 waits.
  tickAt(25);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(loop.active(), 1u);
  tickAt(31);
  EXPECT_EQ(fired, 3);
  EXPECT_EQ(loop.active(), 0u);
}

TEST_F(Timers, CancellingBeforeTheStartStillTellsTheTimer) {
  Completion timer;
  Completion cancelling;
  addTimer(timer, 10);
  cancel(cancelling, timer);
  // The deadline of 10 has passed by now, yet the cancel is handled before queued timers start, so
  // the timer reports a cancellation and not an expiration.
  tickAt(50);
  ASSERT_THAT(recorder.called(), ElementsAre(&cancelling, &timer));
  EXPECT_TRUE(recorder.calls[0].result);
  EXPECT_EQ(trigger(1), TimerTrigger::cancellation);
  EXPECT_EQ(loop.active(), 0u);
}

TEST_F(Timers, CancellingAnActiveTimerReportsItsCancellationFirst) {
  Completion timer;
  Completion cancelling;
  addTimer(timer, 90);
  tickAt(10);
  cancel(cancelling, timer);
  // The deadline of 90 has passed too, so this also shows that the cancel takes effect before
  // expired timers are looked for.
  tickAt(95);
  // Ending a running timer queues its callback ahead of the cancel's own; for a timer not yet
  // started the order is the other way round.
  ASSERT_THAT(recorder.called(), ElementsAre(&timer, &cancelling));
  EXPECT_EQ(trigger(0), TimerTrigger::cancellation);
  EXPECT_EQ(loop.active(), 0u);
}

TEST_F(Timers, AResetMovesTheTimerInsteadOfCancellingIt) {
  Completion timer;
  Completion cancelling;
  addTimer(timer, 90);
  tickAt(10);
  // A cancel whose target holds a reset moves the timer to that time, here from 90 to 30, so the
  // reset has to be set before the tick that handles the cancel.
  std::get<Timer>(timer.operation).reset = MonotonicTime{100, 30};
  cancel(cancelling, timer);
  tickAt(20);
  EXPECT_THAT(recorder.called(), ElementsAre(&cancelling));
  tickAt(31);
  ASSERT_THAT(recorder.called(), ElementsAre(&cancelling, &timer));
  EXPECT_EQ(trigger(1), TimerTrigger::expiration);
  // The reset is used up by the move; if it stayed set, the next cancel would move the timer again
  // instead of ending it.
  EXPECT_FALSE(std::get<Timer>(timer.operation).reset);
}

TEST_F(Timers, AResetBeforeTheStartMovesTheDeadline) {
  Completion timer;
  Completion cancelling;
  addTimer(timer, 10);
  std::get<Timer>(timer.operation).reset = MonotonicTime{100, 60};
  cancel(cancelling, timer);
  // The old deadline of 10 would have fired here; silence from the timer shows that it was started
  // with 60.
  tickAt(50);
  EXPECT_THAT(recorder.called(), ElementsAre(&cancelling));
  tickAt(61);
  EXPECT_THAT(recorder.called(), ElementsAre(&cancelling, &timer));
}

TEST_F(Timers, RearmingACancelledTimerStartsItAgain) {
  // A recorder of its own lets the timer answer with rearm while the cancel reports to the
  // fixture's recorder.
  Recorder keeps_going;
  keeps_going.action = CallbackAction::rearm;
  Completion timer;
  Completion cancelling;
  keeps_going.fill(timer, Timer{.deadline = {100, 90}});
  loop.add(timer);
  tickAt(10);
  cancel(cancelling, timer);
  tickAt(20);
  ASSERT_EQ(keeps_going.calls.size(), 1u);
  EXPECT_EQ(keeps_going.calls[0].result->trigger, TimerTrigger::cancellation);
  // The timer went back to waiting for its unchanged deadline of 90. The answer changes before
  // that passes, so that the expiration ends it.
  keeps_going.action = CallbackAction::disarm;
  tickAt(91);
  ASSERT_EQ(keeps_going.calls.size(), 2u);
  EXPECT_EQ(keeps_going.calls[1].result->trigger, TimerTrigger::expiration);
  EXPECT_EQ(loop.active(), 0u);
}

// Random scripts of adds, cancels, resets and clock moves against a model of
// the loop: per tick, cancels act in order (a reset moves the timer, a
// cancel before the start or of a running timer reports a cancellation),
// then queued timers start, then every timer whose deadline has passed
// fires, earliest first, then the queued callbacks run in order.
TEST_F(Timers, FollowAModelOfAddsCancelsAndResets) {
  constexpr std::size_t count = 12;
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    // Puts the seed in a failure's message, so that the same script can be replayed.
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    fake_now = {100, 0};
    EventLoop loop = *EventLoop::init(fakeClock);
    struct Event {
      std::size_t index;
      bool is_cancel;
      TimerTrigger trigger;
      std::uint64_t deadline;
      bool operator==(const Event&) const = default;
    };
    struct Harness {
      std::array<Completion, count> timers;
      std::array<Completion, count> cancels;
      std::vector<Event> events;
    } harness;
    const auto record = [](void* self, EventLoop&, Completion& completion, OperationResult result) {
      Harness& h = *static_cast<Harness*>(self);
      if (completion.kind() == OperationKind::cancel) {
        // The place in the array is worked out from the completion's address. A cancel has no
        // trigger or deadline, so it gets the same blank values the model writes, and whole events
        // can be compared.
        h.events.push_back({std::size_t(&completion - h.cancels.data()), true, {}, 0});
      } else {
        const Timer& timer = std::get<Timer>(completion.operation);
        h.events.push_back({std::size_t(&completion - h.timers.data()), false, result->trigger, timer.deadline.total()});
      }
      return CallbackAction::disarm;
    };

    // A timer is idle while the loop does not hold it, queued from its add to the next tick, and
    // running once started.
    enum class Phase { idle, queued, running };
    struct Model {
      Phase phase = Phase::idle;
      std::uint64_t deadline = 0;
    };
    std::array<Model, count> model;
    std::vector<std::size_t> start_order;  // queued timers, in the order they start
    std::vector<std::pair<std::size_t, std::optional<std::uint64_t>>> cancels;

    std::mt19937 random(seed);
    std::int64_t clock = 0;
    // Deadlines lie 0 to 7 nanoseconds ahead of a clock that moves 0 to 3 at a time, which makes
    // equal deadlines and deadlines equal to now common.
    const auto deadline = [&] { return std::int64_t(clock + random() % 8); };
    for (int step = 0; step < 400; ++step) {
      const std::size_t i = random() % count;
      const bool cancel_busy = std::any_of(cancels.begin(), cancels.end(), [&](auto& c) { return c.first == i; });
      switch (random() % 4) {
        case 0:
          if (model[i].phase != Phase::idle) break;
          harness.timers[i].operation = Timer{.deadline = {100, deadline()}};
          harness.timers[i].userdata = &harness;
          harness.timers[i].callback = record;
          loop.add(harness.timers[i]);
          model[i] = {Phase::queued, std::get<Timer>(harness.timers[i].operation).deadline.total()};
          start_order.push_back(i);
          break;
        case 1:
        case 2: {
          // A completion is linked into the loop's queue through its own `next`, so it must not be
          // added again before a tick has taken it. One cancel per timer also keeps a reset tied
          // to a single cancel.
          if (cancel_busy) break;
          std::optional<std::uint64_t> reset;
          // An idle timer gets no reset, but its cancel is still added: the model expects such a
          // cancel to report itself and nothing else.
          if (random() % 2 == 0 && model[i].phase != Phase::idle) {
            const MonotonicTime moved{100, deadline()};
            std::get<Timer>(harness.timers[i].operation).reset = moved;
            reset = moved.total();
          }
          harness.cancels[i].operation = operation::Cancel{.target = &harness.timers[i]};
          harness.cancels[i].userdata = &harness;
          harness.cancels[i].callback = record;
          loop.add(harness.cancels[i]);
          cancels.emplace_back(i, reset);
          break;
        }
        case 3: {
          clock += std::int64_t(random() % 4);
          const MonotonicTime now{100, clock};
          // What the tick must call after the expirations: per cancel, a
          // running timer's cancellation and the cancel's own call; then the
          // cancellations of timers dropped before they started, in the
          // order they were added.
          std::vector<Event> expected_calls;
          std::vector<std::size_t> dropped;
          for (auto& [target, reset] : cancels) {
            Model& timer = model[target];
            if (timer.phase == Phase::queued && reset) {
              timer.deadline = *reset;
            } else if (timer.phase == Phase::queued) {
              timer.phase = Phase::idle;
              // The timer's own call is held back, because it comes after the calls of the whole
              // list of cancels.
              dropped.push_back(target);
            } else if (timer.phase == Phase::running && reset) {
              // A moved running timer goes behind the timers already queued and starts again in
              // this same tick, so it can still expire in it.
              timer = {Phase::queued, *reset};
              start_order.push_back(target);
            } else if (timer.phase == Phase::running) {
              timer.phase = Phase::idle;
              expected_calls.push_back({target, false, TimerTrigger::cancellation, timer.deadline});
            }
            expected_calls.push_back({target, true, {}, 0});
          }
          // Walking the start order gives the order of adding, not of cancelling: timers 3 and 5
          // added in that order and cancelled as 5, 3 still report 3, then 5.
          for (std::size_t queued : start_order) {
            if (std::find(dropped.begin(), dropped.end(), queued) == dropped.end()) continue;
            expected_calls.push_back({queued, false, TimerTrigger::cancellation, model[queued].deadline});
          }
          std::erase_if(start_order, [&](std::size_t t) { return model[t].phase != Phase::queued; });
          for (std::size_t started : start_order) model[started].phase = Phase::running;
          start_order.clear();
          std::vector<std::size_t> expired;
          for (std::size_t t = 0; t < count; ++t) {
            if (model[t].phase == Phase::running && model[t].deadline < now.total()) expired.push_back(t);
          }
          // The recording callback disarms, so a fired timer is free to be added again.
          for (std::size_t t : expired) model[t].phase = Phase::idle;

          harness.events.clear();
          fake_now = now;
          ASSERT_TRUE(loop.run(RunMode::no_wait));
          ASSERT_GE(harness.events.size(), expired.size());
          // Expirations: exactly the passed timers, earliest first.
          std::vector<std::size_t> fired;
          for (std::size_t e = 0; e < expired.size(); ++e) {
            const Event& event = harness.events[e];
            ASSERT_FALSE(event.is_cancel);
            ASSERT_EQ(event.trigger, TimerTrigger::expiration);
            if (e > 0) {
              // Equal deadlines are allowed in either order here, since the model does not track
              // which was added first. That is why the indices are sorted before they are compared
              // with `expired`.
              ASSERT_LE(harness.events[e - 1].deadline, event.deadline);
            }
            fired.push_back(event.index);
          }
          std::sort(fired.begin(), fired.end());
          ASSERT_EQ(fired, expired) << "step " << step;
          const std::vector<Event> called(harness.events.begin() + std::ptrdiff_t(expired.size()), harness.events.end());
          ASSERT_EQ(called, expected_calls) << "step " << step;
          cancels.clear();
          std::size_t running = 0;
          for (const Model& timer : model) running += timer.phase == Phase::running;
          // The tick has emptied the start queue, so running timers are what is left to count as
          // active.
          ASSERT_EQ(loop.active(), running) << "step " << step;
          break;
        }
      }
    }
  }
}

}  // namespace
}  // namespace nimbrel::platform

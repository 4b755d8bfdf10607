// Reads its input as a script of operations on an event loop: reads armed on
// pipes, bytes written and write ends closed, wakeups waited on and sent,
// timers due at once or far off, cancels (with timer resets), ticks, and a
// stop, directly or from the next callback. Callbacks rearm or disarm as the
// script says. A callback must come only for a completion that is armed,
// never after the stop; the loop's active count never passes what is armed;
// and when the script ends, cancelling everything leaves nothing active.

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>

#include "DiscardLog.h"
#include "platform/loop/EventLoop.h"

namespace nimbrel::platform {
namespace {

void require(bool condition, const char* what) {
  if (condition) return;
  std::fprintf(stderr, "event_loop_fuzz: %s\n", what);
  std::abort();
}

class Input {
 public:
  explicit Input(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool empty() const { return next_ >= bytes_.size(); }
  std::uint8_t byte() { return empty() ? 0 : bytes_[next_++]; }
  std::size_t below(std::size_t n) { return byte() % n; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t next_ = 0;
};

constexpr std::size_t lanes = 4;
constexpr MonotonicTime far_off{1'000'000'000, 0};

struct Harness;

struct Slot {
  Completion completion;
  Harness* harness = nullptr;
  bool armed = false;
};

struct Harness {
  EventLoop loop = *EventLoop::init();
  std::array<int, lanes> read_ends{};
  std::array<int, lanes> write_ends{};
  std::array<std::array<std::byte, 4>, lanes> buffers{};
  std::array<Async, lanes> asyncs = {*Async::init(), *Async::init(), *Async::init(), *Async::init()};
  std::array<Slot, lanes> reads;
  std::array<Slot, lanes> waits;
  std::array<Slot, lanes> timers;
  std::array<Slot, lanes> cancels;
  // Whether a callback answers rearm: the script sets it between ticks.
  bool rearm = false;
  bool stop_next = false;
  bool stopped = false;

  Harness() {
    for (std::size_t i = 0; i < lanes; ++i) {
      int ends[2];
      require(pipe2(ends, O_NONBLOCK | O_CLOEXEC) == 0, "no pipe");
      read_ends[i] = ends[0];
      write_ends[i] = ends[1];
    }
    for (auto* group : {&reads, &waits, &timers, &cancels}) {
      for (Slot& slot : *group) {
        slot.harness = this;
        slot.completion.userdata = &slot;
        slot.completion.callback = called;
      }
    }
  }
  ~Harness() {
    for (int fd : read_ends) close(fd);
    for (int fd : write_ends) {
      if (fd >= 0) close(fd);
    }
  }

  std::size_t armed() const {
    std::size_t count = 0;
    for (const auto* group : {&reads, &waits, &timers, &cancels}) {
      for (const Slot& slot : *group) count += slot.armed;
    }
    return count;
  }

  Slot* slotOf(std::size_t n) {
    std::array<Slot, lanes>* groups[] = {&reads, &waits, &timers, &cancels};
    return &(*groups[n / lanes])[n % lanes];
  }

  void add(Slot& slot) {
    if (slot.armed || stopped) return;
    slot.armed = true;
    loop.add(slot.completion);
  }

  static CallbackAction called(void* userdata, EventLoop& loop, Completion& completion, OperationResult result) {
    Slot& slot = *static_cast<Slot*>(userdata);
    Harness& h = *slot.harness;
    require(!h.stopped, "a callback after the stop");
    require(slot.armed, "a callback without an arming");
    require(&loop == &h.loop && &completion == &slot.completion, "a callback for someone else");
    if (h.stop_next) {
      h.stop_next = false;
      h.stopped = true;
      loop.stop();
    }
    bool keep = h.rearm && result.has_value();
    if (completion.kind() == OperationKind::machport) {
      h.asyncs[std::size_t(&slot - h.waits.data())].drain();
    } else if (completion.kind() == OperationKind::timer) {
      // Again, but not in this pass.
      std::get<Timer>(completion.operation).deadline = far_off;
    } else if (completion.kind() == OperationKind::cancel) {
      keep = false;
    }
    slot.armed = keep;
    return keep ? CallbackAction::rearm : CallbackAction::disarm;
  }

  void cancel(Slot& target, Input& in) {
    Slot& cancel = cancels[in.below(lanes)];
    if (cancel.armed || stopped) return;
    if (Timer* timer = std::get_if<Timer>(&target.completion.operation); timer != nullptr && in.byte() % 2 == 0) {
      timer->reset = in.byte() % 2 == 0 ? MonotonicTime{} : far_off;
    }
    cancel.completion.operation = operation::Cancel{.target = &target.completion};
    add(cancel);
  }

  void tick() {
    // A callback may stop the loop: only a tick before the stop may call one.
    require(loop.run(RunMode::no_wait).has_value(), "a tick failed");
    require(loop.active() <= armed(), "more active than armed");
    if (stopped) return;
    // A cancelled completion that had not started is dropped without a call.
    for (auto* group : {&reads, &waits}) {
      for (Slot& slot : *group) {
        if (slot.armed && slot.completion.state == CompletionState::dead) slot.armed = false;
      }
    }
  }

  void step(Input& in) {
    const std::size_t lane = in.below(lanes);
    switch (in.below(10)) {
      case 0: {
        Slot& read = reads[lane];
        if (read.armed) return;
        const std::span<std::byte> buffer = std::span(buffers[lane]).first(in.below(5));
        read.completion.operation = operation::Read{.buffer = buffer, .fd = read_ends[lane]};
        add(read);
        return;
      }
      case 1:
        if (write_ends[lane] >= 0) (void)!write(write_ends[lane], "abc", 1 + in.below(3));
        return;
      case 2:
        if (write_ends[lane] >= 0 && in.byte() % 8 == 0) {
          close(write_ends[lane]);
          write_ends[lane] = -1;
        }
        return;
      case 3:
        (void)asyncs[lane].notify();
        return;
      case 4:
        if (!waits[lane].armed && !stopped) {
          waits[lane].armed = true;
          asyncs[lane].wait(loop, waits[lane].completion, &waits[lane], called);
        }
        return;
      case 5: {
        Slot& timer = timers[lane];
        if (timer.armed) return;
        timer.completion.operation = Timer{.deadline = in.byte() % 2 == 0 ? MonotonicTime{} : far_off};
        add(timer);
        return;
      }
      case 6:
        cancel(*slotOf(in.below(4 * lanes)), in);
        return;
      case 7:
        rearm = in.byte() % 2 == 0;
        return;
      case 8:
        tick();
        return;
      case 9:
        if (in.byte() % 4 != 0) return;
        if (in.byte() % 2 == 0) {
          stop_next = true;
        } else {
          stopped = true;
          loop.stop();
        }
        return;
    }
  }

  // Cancels whatever is left and ticks until nothing is.
  void finish() {
    if (stopped) return;
    rearm = false;
    stop_next = false;
    std::array<Completion, 4 * lanes> sweep{};
    for (int round = 0; round < 8 && armed() > 0; ++round) {
      for (std::size_t n = 0; n < sweep.size(); ++n) {
        Slot& target = *slotOf(n);
        if (!target.armed || target.completion.kind() == OperationKind::cancel || sweep[n].state != CompletionState::dead) {
          continue;
        }
        if (Timer* timer = std::get_if<Timer>(&target.completion.operation)) timer->reset.reset();
        sweep[n].operation = operation::Cancel{.target = &target.completion};
        sweep[n].callback = [](void*, EventLoop&, Completion&, OperationResult) { return CallbackAction::disarm; };
        loop.add(sweep[n]);
      }
      tick();
    }
    for (Completion& cancel : sweep) {
      require(cancel.state == CompletionState::dead, "a cancel never called back");
    }
    require(armed() == 0, "an armed completion never called back");
    require(loop.active() == 0, "active with nothing armed");
  }
};

}  // namespace
}  // namespace nimbrel::platform

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool quiet = (nimbrel::fuzzing::discardLogLines(), true);
  (void)quiet;
  nimbrel::platform::Input in({data, size});
  nimbrel::platform::Harness harness;
  while (!in.empty()) harness.step(in);
  harness.finish();
  return 0;
}

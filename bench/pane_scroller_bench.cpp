// A pane's scrollback of 100,000 rows scrolled from the bottom to the top,
// by dragging its scroller (one scroll_to_row per changed row) and by wheel
// notches, against a headless surface of the core given the same binding
// actions and wheel notches in the same run. The pane is the scroll
// container with its surface view, offscreen, in this process. Counters:
// rows sent per second, frames painted, and the milliseconds from the last
// input to the last frame.

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QElapsedTimer>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QScrollBar>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "HeadlessRun.h"
#include "base/MainThread.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "ui/kit/QtMainQueue.h"
#include "ui/surface/SurfaceRepresentable.h"
#include "ui/surface/SurfaceScrollView.h"
#include "ui/surface/SurfaceView.h"
#include "ui/surface/ViewportRows.h"

namespace {

using Clock = std::chrono::steady_clock;
using nimbrel::bench::HeadlessRun;

constexpr int scrollback_rows = 100'000;
// Typed into the shell on both sides; the newline runs it, and `seq` prints one number per row,
// which lets a row's text tell its place in the scrollback.
const std::string fill = "seq 1 " + std::to_string(scrollback_rows) + "\n";
// How long no new frame means the last one came.
constexpr auto settled = std::chrono::milliseconds(300);

double millisecondsBetween(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

// A blank row finds no other character, so the search gives npos; adding 1 wraps it to 0 and the
// whole row is erased, leaving an empty string.
std::string trimmed(std::string row) {
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

// The scrollback's top: the command's row, then its first number.
bool showsTheTop(const std::vector<std::string>& rows) { return rows.size() > 1 && trimmed(rows[1]) == "1"; }

// Room for every row on both sides.
const std::string& configFile() {
  static const std::string path = [] {
    // An array and not a pointer to a literal, because mkdtemp writes the folder's real name over
    // the X's. If it fails, the file goes directly into /tmp.
    char folder[] = "/tmp/pane-scroller-XXXXXX";
    const std::string file = std::string(mkdtemp(folder) != nullptr ? folder : "/tmp") + "/config";
    std::ofstream(file) << "scrollback-limit = 4000000000\n";
    return file;
  }();
  return path;
}

// What one scroll to the top gave. `seconds` runs from the first input to the last and leaves out
// the wait for the final frame, which `lastFrameMs` holds.
struct Figures {
  double inputs = 0;
  double seconds = 0;
  std::uint64_t frames = 0;
  double lastFrameMs = 0;
};

void report(benchmark::State& state, const Figures& figures, bool ok) {
  if (!ok) return state.SkipWithError("the top row never showed");
  // `inputs` counts rows on both kinds of run: the wheel runs pass the scrollback's length here,
  // not their notches.
  state.counters["rows_sent/s"] = figures.inputs / figures.seconds;
  state.counters["frames"] = double(figures.frames);
  state.counters["last_input_to_frame_ms"] = figures.lastFrameMs;
}

// Waits, running `step`, until `shows` holds and no frame came for a while;
// the time of the last frame.
Clock::time_point lastFrame(const std::function<void()>& step, const std::function<std::uint64_t()>& frames,
                            const std::function<bool()>& shows, bool& ok) {
  // Gives up after 30 seconds, so a top row that never shows ends in an error and not in a hang.
  const Clock::time_point deadline = Clock::now() + std::chrono::seconds(30);
  std::uint64_t seen = frames();
  // Starts at the time of the call, so when no further frame comes the result is about the last
  // input's time, and the latency near 0.
  Clock::time_point last = Clock::now();
  while (Clock::now() < deadline) {
    step();
    if (frames() != seen) {
      seen = frames();
      last = Clock::now();
    }
    // Both are needed: the top may show while frames are still coming, and frames may pause before
    // the top is reached. A frame at 100 ms and none after it returns just past 400 ms, with the
    // 100 ms time as the result.
    if (shows() && Clock::now() - last > settled) return ok = true, last;
  }
  ok = false;
  return last;
}

// The scroll container and its pane, offscreen, holding `fill`'s rows.
class Pane {
 public:
  Pane() {
    vorlix::App::Options options;
    options.configPath = configFile();
    // The app is given a pointer to this object's own queue, so `queue_` has to outlive it.
    options.queue = &queue_;
    app_ = vorlix::App::create(std::move(options));
    vorlix::SurfaceConfiguration configuration;
    configuration.command = "/bin/sh";
    model_ = vorlix::SurfaceViewModel::create(*app_, configuration);
    view_ = new vorlix::ui::SurfaceView(model_);
    container_.reset(vorlix::ui::SurfaceRepresentable::make({900, 600}, view_));
    container_->show();
    // Counts the actions the model reports as performed, which `drag` uses as its number of rows
    // sent.
    sent_ = model_->bindingActionPerformed.connect([this](const std::string&) { ++actions_; });
    // The command is typed only once the shell shows its prompt. Without a surface, or after the
    // timeout, the constructor stops here and `ok_` stays false.
    if (!model_->surfaceModel || !runUntil([&] { return prompted(); })) return;
    model_->surfaceModel->sendText(fill);
    const vorlix::ScrollerModel& scroller = container_->scroller();
    // The furthest scroll position plus one page is the total number of rows. Passing 100,000
    // shows that the numbers have arrived, and the prompt below them that the command has ended.
    ok_ = runUntil([&] { return scroller.maximum() + scroller.page() > scrollback_rows && prompted(); });
  }
  ~Pane() {
    // The widgets go before the model they show, and what is still posted on the queue runs last,
    // while the app and the queue exist.
    container_.reset();
    model_.reset();
    queue_.runPosted();
  }

  bool ok() const { return ok_; }

  Figures drag(bool& ok) {
    toBottom();
    QScrollBar& bar = *container_->scrollBar();
    const std::uint64_t frames = view_->framesPainted();
    // Cleared after `toBottom`, whose own binding action must not count as a dragged row.
    actions_ = 0;
    const Clock::time_point start = Clock::now();
    bar.setSliderDown(true);
    // Begins one above the current row, since setting the value the bar already has changes
    // nothing. From 99,970 it steps through 99,969 down to 0, one row at a time.
    for (int row = bar.value() - 1; row >= 0; --row) {
      bar.setValue(row);
      // Handles events after every row, so that painting can happen between the inputs as it would
      // in a real drag.
      QCoreApplication::processEvents();
    }
    bar.setSliderDown(false);
    // Kept for the headless run, which replays the same number of rows.
    dragged_rows_ = actions_;
    return finish(start, double(actions_), frames, ok);
  }

  // The notches it took to reach the top.
  Figures wheel(bool& ok) {
    toBottom();
    const std::uint64_t frames = view_->framesPainted();
    const Clock::time_point start = Clock::now();
    std::uint64_t notches = 0;
    const QPointF middle(view_->width() / 2.0, view_->height() / 2.0);
    // Runs until the scroller reaches 0, as the rows moved by a notch are not known here; the 120
    // seconds bound it if scrolling stalls.
    while (container_->scroller().value() > 0 && Clock::now() - start < std::chrono::seconds(120)) {
      // Qt counts wheel angles in eighths of a degree, so 120 is one 15-degree notch; a positive y
      // turns away from the user, towards older rows.
      QWheelEvent notch(middle, view_->mapToGlobal(middle), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
      // Delivers the event to the view at once, without going through the event queue.
      QCoreApplication::sendEvent(view_, &notch);
      ++notches;
      QCoreApplication::processEvents();
    }
    notches_ = notches;
    return finish(start, double(scrollback_rows), frames, ok);
  }
  std::uint64_t notches() const { return notches_; }
  std::uint64_t draggedRows() const { return dragged_rows_; }

 private:
  // Looks from the bottom for the last row with text and asks whether it is a bare prompt: `$`, or
  // `#` for root. A row such as `$ seq 1 100000` does not match, so a command still being run is
  // not taken for a prompt.
  bool prompted() const {
    const std::vector<std::string> rows = vorlix::ui::viewportRows(*model_);
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
      const std::string text = trimmed(*row);
      if (!text.empty()) return text == "$" || text == "#";
    }
    return false;
  }
  // Keeps the event loop turning while it waits, because what it waits for arrives through events.
  // The condition is tested before the deadline, so one that already holds returns without
  // handling any.
  bool runUntil(const std::function<bool()>& done) {
    const Clock::time_point deadline = Clock::now() + std::chrono::seconds(120);
    while (!done()) {
      if (Clock::now() > deadline) return false;
      QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    return true;
  }
  void toBottom() {
    model_->performBindingAction("scroll_to_bottom");
    // The scroller may follow the action later, and `drag` takes its first row from the bar, so
    // the two have to agree before timing starts.
    runUntil([&] { return container_->scroller().value() == container_->scroller().maximum(); });
  }
  Figures finish(Clock::time_point start, double inputs, std::uint64_t framesBefore, bool& ok) {
    // Taken on entry, before the wait, so that the sending time and the time to the last frame do
    // not overlap. The frame count does include frames painted during the wait.
    const Clock::time_point lastInput = Clock::now();
    const Clock::time_point last = lastFrame([] { QCoreApplication::processEvents(QEventLoop::AllEvents, 5); },
                                             [this] { return view_->framesPainted(); },
                                             [this] { return showsTheTop(vorlix::ui::viewportRows(*model_)); }, ok);
    return {inputs, std::chrono::duration<double>(lastInput - start).count(), view_->framesPainted() - framesBefore,
            millisecondsBetween(lastInput, last)};
  }

  // Declared before the app and the model, so it is destroyed after them.
  vorlix::ui::QtMainQueue queue_;
  std::shared_ptr<vorlix::App> app_;
  std::shared_ptr<vorlix::SurfaceViewModel> model_;
  vorlix::ui::SurfaceView* view_;
  std::unique_ptr<vorlix::ui::SurfaceScrollView> container_;
  vorlix::Connection sent_;
  std::uint64_t actions_ = 0;
  std::uint64_t notches_ = 0;
  std::uint64_t dragged_rows_ = 0;
  bool ok_ = false;
};

// The headless surface, holding the same rows.
class Headless {
 public:
  Headless() {
    ok_ = run_.ok();
    if (!ok_) return;
    run_.type(fill);
    ok_ = run_.untilFrameShows(
        [](const HeadlessRun::Rows& rows) {
          // The last row is the new prompt, so the final number stands one above it. The size test
          // comes first because with fewer than two rows the index would wrap.
          return rows.size() > 1 && trimmed(rows[rows.size() - 2]) == std::to_string(scrollback_rows);
        },
        std::chrono::seconds(120));
  }
  bool ok() const { return ok_; }
  HeadlessRun& run() { return run_; }

  // The rows the pane's drag sent, from the last but one top row up.
  Figures drag(std::uint64_t rows, bool& ok) {
    toBottom();
    const std::uint64_t frames = run_.frames();
    const Clock::time_point start = Clock::now();
    // Tests and then decrements, which lets an unsigned counter reach row 0 without wrapping: 3
    // rows send 2, 1 and 0, and 0 rows send nothing.
    for (std::uint64_t row = rows; row-- > 0;) {
      const std::string action = "scroll_to_row:" + std::to_string(row);
      nimbrel_surface_binding_action(run_.surface(), action.data(), action.size());
      run_.runPending();
    }
    return finish(start, double(rows), frames, ok);
  }
  Figures wheel(std::uint64_t notches, bool& ok) {
    toBottom();
    const std::uint64_t frames = run_.frames();
    const Clock::time_point start = Clock::now();
    for (std::uint64_t notch = 0; notch < notches; ++notch) {
      // One notch upwards, the counterpart of the pane's wheel event of 120.
      nimbrel_surface_mouse_scroll(run_.surface(), 0, 1, 0);
      run_.runPending();
    }
    return finish(start, double(scrollback_rows), frames, ok);
  }

 private:
  // There is no scroller to ask on this side, so it runs the surface for a fixed 300 ms to let the
  // scroll and its frames finish before the counting starts.
  void toBottom() {
    constexpr std::string_view action = "scroll_to_bottom";
    nimbrel_surface_binding_action(run_.surface(), action.data(), action.size());
    run_.idleUntil(Clock::now() + settled);
  }
  // Uses the same `lastFrame` rule as the pane, with a 5 ms idle as its step, so the figures of
  // both sides mean the same.
  Figures finish(Clock::time_point start, double inputs, std::uint64_t framesBefore, bool& ok) {
    const Clock::time_point lastInput = Clock::now();
    const Clock::time_point last = lastFrame([this] { run_.idleUntil(Clock::now() + std::chrono::milliseconds(5)); },
                                             [this] { return run_.frames(); },
                                             [this] { return showsTheTop(run_.rows()); }, ok);
    return {inputs, std::chrono::duration<double>(lastInput - start).count(), run_.frames() - framesBefore,
            millisecondsBetween(lastInput, last)};
  }

  HeadlessRun run_{configFile().c_str()};
  bool ok_ = false;
};

// Made once, the headless surface first, which starts the core; both are
// left to the process's end, whose order of static destruction the core's
// two apps do not survive.
Headless& headless() {
  static Headless* const side = new Headless;
  return *side;
}

Pane& pane() {
  // Static because QApplication keeps references to argc and argv for as long as it lives.
  static int argc = 1;
  static char name[] = "pane_scroller_bench";
  static char* argv[] = {name, nullptr};
  // Has to be set before the QApplication is made, which picks its platform plugin then; no
  // display is needed.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  vorlix::MainThread::adopt();
  if (QCoreApplication::instance() == nullptr) new QApplication(argc, argv);
  headless();
  static Pane* const side = new Pane;
  return *side;
}

void paneDrag(benchmark::State& state) {
  Pane& side = pane();
  for (auto _ : state) {
    bool ok = side.ok();
    const Figures figures = side.drag(ok);
    report(state, figures, ok);
  }
}

// As many rows as the pane's drag sent.
void headlessDrag(benchmark::State& state) {
  // Read from the pane's last drag. If that has not run, it is 0, nothing is scrolled and the run
  // ends in an error.
  const std::uint64_t rows = pane().draggedRows();
  Headless& side = headless();
  for (auto _ : state) {
    bool ok = side.ok() && rows > 0;
    const Figures figures = side.drag(rows, ok);
    report(state, figures, ok);
  }
}

void paneWheel(benchmark::State& state) {
  Pane& side = pane();
  for (auto _ : state) {
    bool ok = side.ok();
    const Figures figures = side.wheel(ok);
    report(state, figures, ok);
    state.counters["notches"] = double(side.notches());
  }
}

// As many notches as the pane took.
void headlessWheel(benchmark::State& state) {
  // Set by `paneWheel`, so that benchmark has to run first, as with the drags.
  const std::uint64_t notches = pane().notches();
  Headless& side = headless();
  for (auto _ : state) {
    bool ok = side.ok() && notches > 0;
    const Figures figures = side.wheel(notches, ok);
    report(state, figures, ok);
    state.counters["notches"] = double(notches);
  }
}

// The order of registration is the order of running, and each headless benchmark needs the count
// its pane benchmark leaves behind. One iteration is one whole scroll from bottom to top.
BENCHMARK(paneDrag)->Name("scroller.drag/pane")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(headlessDrag)->Name("scroller.drag/headless")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(paneWheel)->Name("scroller.wheel/pane")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(headlessWheel)->Name("scroller.wheel/headless")->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

/*
 * Runs a command in a pane of a real application object, types or queues further commands into it,
 * and prints what was recorded. The calling thread turns the main queue in short slices and checks
 * between them whether enough records came, the queue drained or the process exited. The output is
 * printed after a timeout too. The function returns only when the app or the surface could not be
 * made; otherwise it ends the process itself with the exit status.
 */
#include "PaneBridgeRun.h"

#include <linux/input-event-codes.h>

#include <nimbrel/nimbrel.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string_view>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/AppEvent.h"
#include "base/LoopMainQueue.h"
#include "base/NotificationCenter.h"
#include "base/ShellWords.h"
#include "base/Subscriptions.h"
#include "bridge/App.h"
#include "bridge/SurfaceViewModel.h"
#include "terminal/intel/CommandHistoryStore.h"
#include "terminal/intel/CommandProvenanceTracker.h"
#include "terminal/queue/TerminalCommandQueue.h"
#include "terminal/runtime/TabRuntimeRegistry.h"

namespace nimbrel::tools {
namespace {

using namespace std::chrono_literals;
using nlohmann::json;

constexpr int run_error = 1;
constexpr auto slice = 10ms;
// Turns of the queue with nothing new after the records came.
constexpr int settling_turns = 3;
constexpr auto screen_cache_expiry = 600ms;
// The evdev code as the window system hands it over.
constexpr std::uint32_t enter_keycode = KEY_ENTER + 8;

// A user-information value as JSON, for the types notices carry.
json valueJson(const vorlix::UserInfo& info, const std::string& key) {
  // The first type that answers decides, and a value of none of these types becomes JSON null.
  if (const auto value = info.get<int>(key)) return *value;
  if (const auto value = info.get<std::int64_t>(key)) return *value;
  if (const auto value = info.get<std::uint64_t>(key)) return *value;
  if (const auto value = info.get<double>(key)) return *value;
  if (const auto value = info.get<bool>(key)) return *value;
  if (const auto value = info.get<std::string>(key)) return *value;
  return nullptr;
}

// Every application notice named "vorlix." and something, as posted.
class VorlixNotices {
 public:
  VorlixNotices() {
    for (const vorlix::AppEvent event : vorlix::allAppEvents()) {
      const std::string_view name = vorlix::rawValue(event);
      if (!name.starts_with("vorlix.")) continue;
      // The callback holds this, so the object must stay where it was made. posted is declared
      // before subscriptions_ and so is destroyed after it, which keeps the array there for as
      // long as the subscriptions exist.
      subscriptions_.observe(name, nullptr, [this, name](const vorlix::Notification& notice) {
        json info = json::object();
        for (const std::string& key : notice.userInfo.keys()) info[key] = valueJson(notice.userInfo, key);
        posted.push_back({{"name", name}, {"user_info", std::move(info)}});
      });
    }
  }

  json posted = json::array();

 private:
  vorlix::Subscriptions subscriptions_;
};

void typeLine(vorlix::SurfaceViewModel& pane, const std::string& text) {
  const nimbrel_surface_t surface = pane.surface();
  nimbrel_surface_text(surface, text.data(), text.size());
  for (const std::int32_t action : {NIMBREL_KEY_PRESS, NIMBREL_KEY_RELEASE}) {
    // Enter goes as a key event, not as part of the text; only the press carries the carriage
    // return.
    const nimbrel_input_key_s key{.action = action, .mods = 0, .consumed_mods = 0, .keycode = enter_keycode,
                                  .text = action == NIMBREL_KEY_PRESS ? "\r" : nullptr,
                                  .unshifted_codepoint = '\r', .composing = false};
    nimbrel_surface_key(surface, &key);
  }
}

void turnFor(vorlix::LoopMainQueue& queue, std::chrono::milliseconds duration) {
  // The stop is posted before the run, as run() gives control back only once the queue is stopped.
  queue.postAfter(duration, [&queue] { queue.stop(); });
  queue.run();
}

json recordsJson(const vorlix::UUID& pane) {
  json records = json::array();
  const vorlix::CommandHistoryStore& store = vorlix::CommandHistoryStore::shared();
  for (const vorlix::CommandRecord& record : store.records(pane, vorlix::CommandHistoryStore::recordsPerPane)) {
    json object = record.jsonObject(true);
    object["output_tail"] = record.outputTail;
    records.push_back(std::move(object));
  }
  return records;
}

}  // namespace

int runThroughBridge(const PaneBridgeRun& run) {
  vorlix::LoopMainQueue queue;
  // Installed before the app is made, and the app is given the same queue, so that the slices
  // below turn the work of both.
  vorlix::MainQueue::install(queue);
  const std::shared_ptr<vorlix::App> app =
      vorlix::App::create({.configPath = run.config.string(), .overrides = nullptr, .queue = &queue, .active = true});
  if (app->readiness.get() != vorlix::App::Readiness::ready) {
    fmt::print(stderr, "vorlix-pane-record: the core's app could not be made\n");
    return run_error;
  }
  // As the launch has them: the runtimes follow every pane, then the store.
  (void)vorlix::TabRuntimeRegistry::shared();
  vorlix::CommandHistoryStore::shared().start();
  // Listening starts before the pane is made, so that notices posted while it starts are kept.
  VorlixNotices notices;

  vorlix::SurfaceConfiguration start;
  start.command = vorlix::joinShellWords(run.command);
  start.workingDirectory = std::filesystem::current_path().string();
  start.waitAfterCommand = true;
  const std::shared_ptr<vorlix::SurfaceViewModel> pane = vorlix::SurfaceViewModel::create(*app, start);
  const nimbrel_surface_t surface = pane->surface();
  if (surface == nullptr) {
    fmt::print(stderr, "vorlix-pane-record: the pane's surface could not be made\n");
    return run_error;
  }
  const nimbrel_surface_size_s cell = nimbrel_surface_size(surface);
  // The size is given in pixels, from the cell size the surface itself reports: 80 columns of 9
  // pixels make 720.
  nimbrel_surface_set_size(surface, run.cols * cell.cell_width_px, run.rows * cell.cell_height_px);
  (void)vorlix::TabRuntimeRegistry::shared().runtime(pane);

  for (const std::string& text : run.typed) {
    // The mark has to be pending before the Enter that starts the command, or the record could be
    // made without it.
    if (run.mark) vorlix::CommandProvenanceTracker::shared().markPending(pane->id, text, *run.mark);
    typeLine(*pane, text);
  }
  vorlix::TerminalCommandQueue& commands = vorlix::TerminalCommandQueue::shared();
  for (const QueuedCommand& command : run.queued) {
    (void)commands.enqueue(command.text, command.pressEnter, command.stopOnError, {},
                        vorlix::TerminalCommandQueue::AttachmentMode::inlineRefs, vorlix::CommandProvenance::queue, pane);
  }
  if (!run.queued.empty()) (void)commands.sendNext(pane, std::nullopt);
  // Each command the queue types leaves a mark its record takes.
  const auto queueDrained = [&] {
    // The entries can be gone while the last command still waits for its record, so the pane's
    // mark must be gone too.
    const auto& marks = vorlix::CommandProvenanceTracker::shared().pending();
    return commands.entries(pane).empty() && !marks.contains(pane->id);
  };

  const auto deadline = std::chrono::steady_clock::now() + run.timeout;
  const vorlix::CommandHistoryStore& store = vorlix::CommandHistoryStore::shared();
  bool done = false;
  int settled = 0;
  // The deadline is looked at between slices, so a run can pass it by a slice.
  while (!done && std::chrono::steady_clock::now() < deadline) {
    turnFor(queue, slice);
    if (run.records || !run.queued.empty()) {
      // A wanted number of records takes precedence over the queue when both are given.
      const bool enough = run.records ? store.records(pane->id, static_cast<std::int64_t>(*run.records)).size() >=
                                            *run.records
                                      : queueDrained();
      // The condition must hold for three turns in a row, about 30 ms; a turn where it fails
      // starts the count again.
      settled = enough ? settled + 1 : 0;
      done = settled >= settling_turns;
    } else {
      done = nimbrel_surface_process_exited(surface);
    }
  }
  if (!done) fmt::print(stderr, "vorlix-pane-record: timed out\n");

  // The pane's text is cached for half a second: a queue drains faster,
  // so its last command's output shows once the cache has expired.
  if (!run.queued.empty()) turnFor(queue, screen_cache_expiry);
  const std::string screen = pane->cachedVisibleContents ? pane->cachedVisibleContents->get() : std::string();
  // JSON wins when both outputs are asked for; with neither, nothing is printed.
  if (run.json) {
    const json output{{"records", recordsJson(pane->id)}, {"notices", notices.posted}, {"screen", screen}};
    fmt::print("{}\n", output.dump());
  } else if (run.printScreen) {
    fmt::print("{}\n", screen);
  }
  // quick_exit runs no destructors and need not flush stdio, so buffered output could be lost
  // without this.
  std::fflush(stdout);
  // As the gated run: the pane is not taken down.
  std::quick_exit(done ? 0 : run_error);
}

}  // namespace nimbrel::tools

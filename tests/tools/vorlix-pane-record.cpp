// vorlix-pane-record: one pane without a window, recorded as the
// application records its panes.
//
//   vorlix-pane-record [--data DIR] [--id UUID] [--history] [--cols N] [--rows N]
//                      [--restore] [--print-screen] [--log-stderr] [--project ID]
//                      [--timeout S] [--records N] [--type TEXT]... [--mark SOURCE] [--json]
//                      [--queue TEXT]... [--queue-stop-on-error TEXT]... [--queue-no-enter TEXT]...
//                      [--input TEXT] -- COMMAND [ARG...]
//
// COMMAND runs in the tool's working folder on a headless surface of the
// core, its output reaching the scrollback recorder through the output
// tap, with DIR as the data folder (default: the application's). --history
// turns history on for the pane, titled "record", with no project.
// --restore first feeds DIR's saved scrollback of the pane into the new
// surface, as a restored window does. The command starts only once the
// recorder listens, so none of its output is missed. When it has exited
// and every byte it wrote was recorded, the tool runs the two flushes of
// the application's quit (scrollback, then history) and exits with the
// command's status; killed, it runs neither, as a crashed application
// would not. --print-screen then prints the pane's screen; --log-stderr
// copies the application's log lines to standard error. --project starts
// the pane as a new pane of that project of the user defaults' store
// ($XDG_CONFIG_HOME) starts: in its working folder, with its environment
// and start-up input, COMMAND running in place of its shell. --input TEXT
// is typed into the pane once COMMAND's process runs, as nimbrel-pty's is:
// the core's configured input, its backslash escapes decoded (\r for
// Return), on one line. Exit 2 for a bad command line, 1 when the pane
// cannot run or the project is unknown.
//
// --records, --type and --json run COMMAND instead in a pane made through
// the bridge, as the application starts it (app and surface wrappers,
// notification centre, pane runtimes, command history store). Each --type
// TEXT is typed as a paste followed by Enter, marked first as typed by
// SOURCE (a provenance: agent, queue, …) with --mark. The run ends once N
// commands were recorded (--records) or COMMAND exited, or after --timeout
// seconds (default 60; exit 1). --json then prints one object: "records"
// (each record's JSON form with its errors and "output_tail"), "notices"
// (the "name" and "user_info" of every "vorlix." notice posted) and
// "screen" (the visible text); --print-screen prints the screen alone.
// --queue, --queue-stop-on-error and --queue-no-enter put TEXT in the
// pane's command queue, in the order given, queued by "queue": a command
// typed once the one before finished, one that drops the rest when the one
// before failed, and text typed without Enter. The first is typed at once.
// Without --records the run then ends once the queue is empty and every
// command it typed was recorded; the notices include the queue's.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <nimbrel/nimbrel.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "base/FileDescriptor.h"
#include "base/Logger.h"
#include "base/LoopMainQueue.h"
#include "base/MainThread.h"
#include "base/ShellWords.h"
#include "bridge/PaneOutputTap.h"
#include "platform/JSONFileStore.h"
#include "projects/ProjectSurfaceConfiguration.h"
#include "terminal/history/ScrollbackRecorder.h"
#include "terminal/history/ScrollbackStore.h"
#include "terminal/history/TerminalHistoryWriter.h"

#include "PaneBridgeRun.h"
#include "ToolNumbers.h"
#include "ToolProjectStore.h"

namespace {

using namespace std::chrono_literals;
using nimbrel::tools::parsePositive;
using vorlix::UUID;

constexpr int usage_error = 2;
constexpr int run_error = 1;
constexpr std::string_view usage =
    "usage: vorlix-pane-record [--data DIR] [--id UUID] [--history] [--cols N] [--rows N]\n"
    "                          [--restore] [--print-screen] [--log-stderr] [--project ID]\n"
    "                          [--timeout S] [--records N] [--type TEXT]... [--mark SOURCE] [--json]\n"
    "                          [--queue TEXT]... [--queue-stop-on-error TEXT]... [--queue-no-enter TEXT]...\n"
    "                          [--input TEXT] -- COMMAND [ARG...]\n";
// Output that stopped this long after the exit was told, while a job the
// command left behind still holds the terminal, has all been read.
constexpr auto quiet_while_held = 150ms;
constexpr auto poll_interval = 10ms;

struct Arguments {
  std::optional<std::filesystem::path> data;
  UUID id;
  bool history = false;
  std::uint16_t cols = 80;
  std::uint16_t rows = 24;
  bool restore = false;
  bool printScreen = false;
  bool logStderr = false;
  std::optional<UUID> project;
  std::optional<std::string> input;
  std::vector<std::string> command;
  // Through the bridge.
  bool json = false;
  std::optional<std::size_t> records;
  std::vector<std::string> typed;
  std::optional<vorlix::CommandProvenance> mark;
  std::vector<nimbrel::tools::QueuedCommand> queued;
  std::chrono::milliseconds timeout{60000};

  bool throughBridge() const { return json || records || !typed.empty() || !queued.empty(); }
};

std::variant<Arguments, std::string> parseArguments(int argc, char** argv) {
  Arguments args;
  int i = 1;
  for (; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--") break;
    if (arg == "--history" || arg == "--restore" || arg == "--print-screen" || arg == "--log-stderr" ||
        arg == "--json") {
      bool& flag = arg == "--history" ? args.history
                   : arg == "--restore" ? args.restore
                   : arg == "--print-screen" ? args.printScreen
                   : arg == "--json" ? args.json
                                     : args.logStderr;
      flag = true;
      continue;
    }
    if (i + 1 == argc) return fmt::format("{} needs a value", arg);
    const std::string_view value = argv[++i];
    const auto bad = [&] { return fmt::format("invalid value for {}: {}", arg, value); };
    if (arg == "--data") {
      args.data = std::filesystem::path(value);
    } else if (arg == "--id" || arg == "--project") {
      const std::optional<UUID> id = UUID::fromString(value);
      if (!id) return bad();
      (arg == "--id" ? args.id : args.project.emplace()) = *id;
    } else if (arg == "--cols" || arg == "--rows") {
      const auto count = parsePositive<std::uint16_t>(value);
      if (!count) return bad();
      (arg == "--cols" ? args.cols : args.rows) = *count;
    } else if (arg == "--records") {
      const auto count = parsePositive<std::size_t>(value);
      if (!count) return bad();
      args.records = *count;
    } else if (arg == "--timeout") {
      const auto seconds = parsePositive<std::uint32_t>(value);
      if (!seconds) return bad();
      args.timeout = std::chrono::seconds(*seconds);
    } else if (arg == "--type") {
      args.typed.emplace_back(value);
    } else if (arg == "--input") {
      // One line of the configuration file.
      if (value.find_first_of("\r\n") != std::string_view::npos) return bad();
      args.input.emplace(value);
    } else if (arg == "--queue" || arg == "--queue-stop-on-error" || arg == "--queue-no-enter") {
      args.queued.push_back(
          {.text = std::string(value), .stopOnError = arg == "--queue-stop-on-error", .pressEnter = arg != "--queue-no-enter"});
    } else if (arg == "--mark") {
      try {
        args.mark = nlohmann::json(value).get<vorlix::CommandProvenance>();
      } catch (const nlohmann::json::exception&) {
        return bad();
      }
    } else {
      return fmt::format("unknown option: {}", arg);
    }
  }
  args.command.assign(argv + std::min(i + 1, argc), argv + argc);
  if (args.command.empty()) return std::string("no command");
  if (args.mark && args.typed.empty()) return std::string("--mark needs --type");
  // A project's start-up input takes the place of configured input.
  if (args.input && args.project) return std::string("--input runs without --project");
  if (args.throughBridge() && (args.history || args.restore || args.project)) {
    return std::string("--records, --type and --json run without --history, --restore and --project");
  }
  return args;
}

// The application's log on standard error as well as where it goes.
class CopyToStandardError final : public vorlix::LogSink {
 public:
  void write(vorlix::LogLevel level, std::string_view category, std::string_view message) noexcept override {
    try {
      vorlix::writeAll(STDERR_FILENO, vorlix::formatLogLine(level, category, message) + '\n');
    } catch (...) {
    }
    vorlix::systemLogSink().write(level, category, message);
  }
};

// The tool's own files: the core's configuration, the pipe the command
// waits on before it starts, and the file its status lands in. The runs
// end with quick_exit, leaving the pane up, so the folder also goes then.
class RunFolder {
 public:
  RunFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vorlix-pane-record-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) return;
    path_ = pattern;
    made_ = &path_;
    static const bool removed_at_quick_exit = std::at_quick_exit(&removeMade) == 0;
    (void)removed_at_quick_exit;
  }
  ~RunFolder() { removeMade(); }
  RunFolder(const RunFolder&) = delete;
  RunFolder& operator=(const RunFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path gate() const { return path_ / "gate"; }
  std::filesystem::path status() const { return path_ / "status"; }
  std::filesystem::path config() const { return path_ / "config"; }

 private:
  // The tool makes one.
  static void removeMade() {
    if (made_ == nullptr) return;
    std::error_code ignored;
    std::filesystem::remove_all(*std::exchange(made_, nullptr), ignored);
  }

  static inline std::filesystem::path* made_ = nullptr;
  std::filesystem::path path_;
};

// The core's app with nothing of the application's around it, as on the
// pty path of nimbrel-pty: actions and clipboards go unanswered, and
// wakeups coming while a tick is pending share it.
class CoreApp {
 public:
  CoreApp(vorlix::MainQueue& queue, const std::filesystem::path& configPath) : queue_(queue) {
    nimbrel_config_t config = nimbrel_config_new();
    if (config == nullptr) return;
    nimbrel_config_load_file(config, configPath.c_str());
    nimbrel_config_finalize(config);
    nimbrel_runtime_config_s runtime{};
    runtime.userdata = this;
    runtime.wakeup_cb = &CoreApp::wakeup;
    runtime.action_cb = [](nimbrel_app_t, nimbrel_target_s, nimbrel_action_s) { return false; };
    runtime.read_clipboard_cb = [](void*, int32_t, void*) { return false; };
    runtime.confirm_read_clipboard_cb = [](void*, const char*, void*, int32_t) {};
    runtime.write_clipboard_cb = [](void*, int32_t, const nimbrel_clipboard_content_s*, size_t, bool) {};
    app_ = nimbrel_app_new(&runtime, config);
    nimbrel_config_free(config);
  }
  CoreApp(const CoreApp&) = delete;
  CoreApp& operator=(const CoreApp&) = delete;

  nimbrel_app_t get() const { return app_; }

 private:
  static void wakeup(void* userdata) {
    CoreApp& self = *static_cast<CoreApp*>(userdata);
    if (self.tick_pending_.exchange(true)) return;
    self.queue_.post([&self] {
      self.tick_pending_ = false;
      nimbrel_app_tick(self.app_);
    });
  }

  vorlix::MainQueue& queue_;
  std::atomic<bool> tick_pending_{false};
  nimbrel_app_t app_ = nullptr;
};

// The command behind a gate: it reads a line from the pipe before it runs,
// and leaves its status in a file.
std::string gatedCommand(const RunFolder& folder, const std::vector<std::string>& command) {
  std::vector<std::string> words{"/bin/sh", "-c",
                                 "IFS= read -r _ < \"$1\"; status=\"$2\"; shift 2; \"$@\"; code=$?; "
                                 "echo \"$code\" > \"$status\"; exit \"$code\"",
                                 "vorlix-pane-record", folder.gate().string(), folder.status().string()};
  words.insert(words.end(), command.begin(), command.end());
  return "shell:" + vorlix::joinShellWords(words);
}

// Opens the gate once the command waits at it; false when it never does.
bool openGate(vorlix::LoopMainQueue& queue, const std::filesystem::path& gate, nimbrel_surface_t surface) {
  for (;;) {
    const vorlix::FileDescriptor pipe(::open(gate.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC));
    if (pipe.valid()) return vorlix::writeAll(pipe.get(), "\n");
    if (errno != ENXIO || nimbrel_surface_process_exited(surface)) return false;
    queue.postAfter(poll_interval, [&queue] { queue.stop(); });
    queue.run();
  }
}

std::optional<int> readStatus(const std::filesystem::path& path) {
  const vorlix::FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (!file.valid()) return std::nullopt;
  const std::optional<std::string> text = vorlix::readAll(file.get());
  if (!text || text->empty() || text->back() != '\n') return std::nullopt;
  return nimbrel::tools::parseNumber<int>(std::string_view(*text).substr(0, text->size() - 1));
}

std::string screenText(nimbrel_surface_t surface) {
  nimbrel_selection_s viewport{};
  viewport.start = nimbrel_point_s{NIMBREL_POINT_VIEWPORT, NIMBREL_POINT_COORD_TOP_LEFT, 0, 0};
  viewport.end = nimbrel_point_s{NIMBREL_POINT_VIEWPORT, NIMBREL_POINT_COORD_BOTTOM_RIGHT, 0, 0};
  nimbrel_text_s text{};
  if (!nimbrel_surface_read_text(surface, viewport, &text)) return {};
  std::string copy(text.text, text.text_len);
  nimbrel_surface_free_text(surface, &text);
  return copy;
}

// The core's pairs for `variables`, which outlive them.
std::vector<nimbrel_env_var_s> coreVariables(const std::map<std::string, std::string>& variables) {
  std::vector<nimbrel_env_var_s> pairs;
  for (const auto& [key, value] : variables) pairs.push_back({key.c_str(), value.c_str()});
  return pairs;
}

// Turns the main loop until the command has exited and its output, all
// read, has reached the recorder; its status, when it left one.
int waitForExit(vorlix::LoopMainQueue& queue, const RunFolder& folder, nimbrel_surface_t surface,
                const std::atomic<std::uint64_t>& received) {
  std::uint64_t seen = 0;
  auto quietSince = std::chrono::steady_clock::now();
  for (;;) {
    queue.postAfter(poll_interval, [&queue] { queue.stop(); });
    queue.run();
    // Asked before the wait: every chunk tapped until then is delivered by
    // its end.
    const bool ended = nimbrel_surface_output_ended(surface);
    vorlix::PaneOutputTap::shared().waitForDeliveries();
    const auto now = std::chrono::steady_clock::now();
    if (const std::uint64_t count = received.load(); count != seen) {
      seen = count;
      quietSince = now;
    }
    const bool held = nimbrel_surface_process_exited(surface) && now - quietSince >= quiet_while_held;
    if (ended || held) return readStatus(folder.status()).value_or(run_error);
  }
}

int run(const Arguments& args) {
  RunFolder folder;
  if (folder.path().empty() || ::mkfifo(folder.gate().c_str(), 0600) != 0) {
    fmt::print(stderr, "vorlix-pane-record: cannot make its run folder\n");
    return run_error;
  }
  // The core's defaults, the grid filling the surface and a quick exit
  // shown as any other.
  std::string config = "window-padding-x = 0\nwindow-padding-y = 0\nabnormal-command-exit-runtime = 0\n";
  if (args.input) config += fmt::format("input = raw:{}\n", *args.input);
  if (!vorlix::writeAll(vorlix::FileDescriptor(::open(folder.config().c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600)).get(),
                        config)) {
    fmt::print(stderr, "vorlix-pane-record: cannot write its configuration\n");
    return run_error;
  }

  static char name[] = "vorlix-pane-record";
  static char* core_argv[] = {name, nullptr};
  if (nimbrel_init(1, core_argv) != 0) {
    fmt::print(stderr, "vorlix-pane-record: the core did not start\n");
    return run_error;
  }
  if (args.throughBridge()) {
    return nimbrel::tools::runThroughBridge({.command = args.command, .config = folder.config(), .cols = args.cols,
                                             .rows = args.rows, .typed = args.typed, .mark = args.mark,
                                             .queued = args.queued,
                                             .records = args.records, .timeout = args.timeout, .json = args.json,
                                             .printScreen = args.printScreen});
  }
  vorlix::LoopMainQueue queue;
  vorlix::MainQueue::install(queue);
  CoreApp app(queue, folder.config());
  if (app.get() == nullptr) {
    fmt::print(stderr, "vorlix-pane-record: the core's app could not be made\n");
    return run_error;
  }

  const std::filesystem::path data = args.data.value_or(vorlix::JSONFileStoreBase::directoryURL(""));
  vorlix::ScrollbackStore store({.dataFolder = [data] { return data; }});
  vorlix::TerminalHistoryWriter writer([data] { return data / "terminal-history"; }, std::nullopt);
  vorlix::ScrollbackRecorder recorder({.store = &store, .history = &writer, .queue = &queue});
  if (args.history) {
    recorder.historyContext = [](const UUID& pane) {
      vorlix::TerminalHistoryContext context = vorlix::TerminalHistoryContext::fallback(pane);
      context.paneTitle = "record";
      return context;
    };
    recorder.setHistoryEnabled(true);
  }

  vorlix::SurfaceConfiguration start;
  if (args.project) {
    const nimbrel::tools::ToolProjectStore loaded(queue);
    const std::optional<vorlix::TerminalProject> project = loaded.store.project(*args.project);
    if (!project) {
      fmt::print(stderr, "vorlix-pane-record: no project {}\n", args.project->string());
      return run_error;
    }
    start = vorlix::surfaceConfiguration(*project);
  }
  std::vector<nimbrel_env_var_s> variables = coreVariables(start.environmentVariables);

  // Headless with no host: no frame is read back or shown.
  const std::string command = gatedCommand(folder, args.command);
  const std::string here = start.workingDirectory.value_or(std::filesystem::current_path().string());
  nimbrel_surface_config_s configuration = nimbrel_surface_config_new();
  configuration.platform_tag = NIMBREL_PLATFORM_HEADLESS;
  configuration.platform.headless_host = nullptr;
  configuration.command = command.c_str();
  configuration.working_directory = here.c_str();
  configuration.env_vars = variables.empty() ? nullptr : variables.data();
  configuration.env_var_count = variables.size();
  configuration.initial_input = start.initialInput ? start.initialInput->c_str() : nullptr;
  configuration.wait_after_command = true;
  const nimbrel_surface_t surface = nimbrel_surface_new(app.get(), &configuration);
  if (surface == nullptr) {
    fmt::print(stderr, "vorlix-pane-record: the pane's surface could not be made\n");
    return run_error;
  }
  // Nobody sees the pane: its renderer draws no frames, as for a hidden one.
  nimbrel_surface_set_occlusion(surface, false);
  recorder.startRecording(args.id, surface);
  const nimbrel_surface_size_s cell = nimbrel_surface_size(surface);
  nimbrel_surface_set_size(surface, args.cols * cell.cell_width_px, args.rows * cell.cell_height_px);

  std::atomic<std::uint64_t> received{0};
  const vorlix::PaneOutputTap::Subscription counting = vorlix::PaneOutputTap::shared().subscribe(
      surface, [&received](vorlix::PaneOutputTap::Bytes bytes) { received += bytes.size(); });
  if (args.restore) store.restorePane(args.id, surface, recorder);
  if (!openGate(queue, folder.gate(), surface)) {
    fmt::print(stderr, "vorlix-pane-record: the command did not start\n");
    return run_error;
  }
  const int status = waitForExit(queue, folder, surface, received);

  recorder.flushAll(true);
  writer.flushAllNow(vorlix::Date::now());
  if (args.printScreen) fmt::print("{}\n", screenText(surface));
  std::fflush(stdout);
  // The quit's flushes ran; what follows them in the application does not
  // concern the files, so the pane is not taken down.
  std::quick_exit(status);
}

}  // namespace

int main(int argc, char** argv) {
  auto parsed = parseArguments(argc, argv);
  if (auto* message = std::get_if<std::string>(&parsed)) {
    fmt::print(stderr, "vorlix-pane-record: {}\n{}", *message, usage);
    return usage_error;
  }
  const Arguments& args = std::get<Arguments>(parsed);
  vorlix::MainThread::adopt();
  static CopyToStandardError copy;
  if (args.logStderr) vorlix::setLogSink(copy);
  return run(args);
}

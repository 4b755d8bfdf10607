// vorlix-run: a child run through the application's process runner, for
// tests and reviewers. It ignores SIGPIPE as the application does.
//
//   vorlix-run [OPTIONS] -- COMMAND ARG...
//       the result as one JSON object, after a {"progress":TEXT} line per
//       progress call with --progress
//       --timeout S (default 60)  --cap N (default 1048576)  --merge
//       --stdin-text T | --stdin-file F  --env K=V...  --unset K...
//       --replace-env  --cwd D  --async [--cancel-after S]  --progress
//   vorlix-run --stream [--attach-stdin] [--stdin-path F] [--terminate-after S] [OPTIONS] -- COMMAND ARG...
//       one JSON line per callback: {"stdout":TEXT}, {"stderr":TEXT},
//       {"end":"stdout"}, {"end":"stderr"}, {"exit":STATUS}; --attach-stdin
//       copies its own standard input to the child's; --terminate-after
//       calls terminate twice after S seconds, then waits for the exit
//   vorlix-run split TEXT     the words as a JSON array
//   vorlix-run join WORD...   the line
//
// COMMAND is a path, not looked up. Exit 1 when a stream cannot start, 2
// for a bad command line.

#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "base/LoopMainQueue.h"
#include "base/MainThread.h"
#include "base/ShellWords.h"
#include "base/Task.h"
#include "base/process/ProcessRunner.h"
#include "base/process/ProcessStreaming.h"

namespace {

namespace runner = vorlix::ProcessRunner;
using Json = nlohmann::ordered_json;

// Filled by parse and then read by one of two paths. The stream path alone reads stdinPath,
// attachStdin and terminateAfter; runToEnd alone reads async and progress, and cancelAfter only
// when async is set.
struct Options {
  runner::Spec spec;
  bool async = false;
  std::optional<double> cancelAfter;
  bool progress = false;
  bool stream = false;
  bool attachStdin = false;
  std::optional<std::string> stdinPath;
  std::optional<double> terminateAfter;
};

// Returns the exit status for a bad command line, so callers can return its result directly. The
// precision argument bounds the print because a string_view need not end in a null.
int badUsage(std::string_view why) {
  std::fprintf(stderr, "vorlix-run: %.*s\nusage: vorlix-run [OPTIONS] -- COMMAND ARG... | split TEXT | join WORD...\n",
               static_cast<int>(why.size()), why.data());
  return 2;
}

// One line of JSON, whole, whichever thread prints it.
void printLine(const Json& line) {
  // One lock shared by all callers, since stream callbacks and the main thread can both print.
  static std::mutex printing;
  // Output may hold bytes that are not UTF-8, or a chunk may stop inside a character. The replace
  // handler writes U+FFFD there, where the default handler would throw.
  const std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
  std::lock_guard guard(printing);
  std::fwrite(text.data(), 1, text.size(), stdout);
  // Flushed per line so that a reader on a pipe sees each event when it happens, not when the
  // buffer fills.
  std::fflush(stdout);
}

// The whole text must be a number: "2.5" gives 2.5, while "5s", "+5" and an empty text give none.
std::optional<double> parseNumber(std::string_view text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// None only when the file cannot be opened; an empty file gives an empty string.
std::optional<std::string> readWholeFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(file), {});
}

// The options before "--", then the command; a message when they are bad.
std::optional<std::string> parse(int argc, char** argv, Options& options) {
  runner::Spec& spec = options.spec;
  spec.timeout = 60;
  spec.outputCap = 1 << 20;
  int index = 1;
  // Takes the word after the option and leaves index on it, so the loop's own step moves to the
  // next option. With "--cwd" at 3, the value is word 4 and the loop goes on at 5. The word is
  // taken as it stands, even if it is "--".
  const auto value = [&]() -> std::optional<std::string> {
    if (index + 1 >= argc) return std::nullopt;
    return std::string(argv[++index]);
  };
  for (; index < argc; ++index) {
    const std::string_view option = argv[index];
    if (option == "--") break;
    const bool flag = option == "--merge" || option == "--replace-env" || option == "--async" ||
                      option == "--progress" || option == "--stream" || option == "--attach-stdin";
    // Flags are handled before value() is called, because that call would consume the next word.
    if (flag) {
      if (option == "--merge") spec.mergeStderr = true;
      if (option == "--replace-env") spec.replaceEnvironment = true;
      if (option == "--async") options.async = true;
      if (option == "--progress") options.progress = true;
      if (option == "--stream") options.stream = true;
      if (option == "--attach-stdin") options.attachStdin = true;
      continue;
    }
    const std::optional<std::string> argument = value();
    if (!argument) return "missing a value after " + std::string(option);
    if (option == "--timeout" || option == "--cancel-after" || option == "--terminate-after" || option == "--cap") {
      const std::optional<double> number = parseNumber(*argument);
      if (!number) return "not a number: " + *argument;
      if (option == "--timeout") spec.timeout = *number;
      if (option == "--cancel-after") options.cancelAfter = *number;
      if (option == "--terminate-after") options.terminateAfter = *number;
      // The fraction is dropped, so "1.5" caps at 1, and "1e6" is accepted as 1000000.
      if (option == "--cap") spec.outputCap = static_cast<std::int64_t>(*number);
    } else if (option == "--stdin-text") {
      spec.stdin = *argument;
    } else if (option == "--stdin-file") {
      spec.stdin = readWholeFile(*argument);
      if (!spec.stdin) return "cannot read " + *argument;
    } else if (option == "--stdin-path") {
      options.stdinPath = *argument;
    } else if (option == "--env") {
      // Split at the first equals sign: "A=b=c" sets A to "b=c", and "A=" sets A to an empty
      // value.
      const std::size_t equals = argument->find('=');
      if (equals == std::string::npos) return "not K=V: " + *argument;
      spec.extraEnvironment[argument->substr(0, equals)] = argument->substr(equals + 1);
    } else if (option == "--unset") {
      spec.unsetEnvironment.push_back(*argument);
    } else if (option == "--cwd") {
      spec.cwd = *argument;
    } else {
      return "unknown option " + std::string(option);
    }
  }
  // Here index is at "--", or equals argc when the loop ran out without finding it. The one test
  // covers both a missing "--" and a "--" with nothing after it.
  if (index + 1 >= argc) return "no command after --";
  spec.launchPath = argv[index + 1];
  spec.arguments.assign(argv + index + 2, argv + argc);
  return std::nullopt;
}

Json resultJson(const runner::Result& result) {
  Json json;
  json["output"] = result.output;
  json["stderrOutput"] = result.stderrOutput;
  json["exitCode"] = result.exitCode;
  json["timedOut"] = result.timedOut;
  json["startFailed"] = result.startFailed;
  json["truncated"] = result.truncated;
  json["canceled"] = result.canceled;
  return json;
}

runner::OutputHandling handlingOf(const Options& options) {
  if (!options.progress) return runner::OutputHandling::collect();
  return runner::OutputHandling::progress([](const std::string& text) { printLine(Json{{"progress", text}}); });
}

// Keeps fractions of a second: 0.25 becomes 250000000 nanoseconds.
std::chrono::nanoseconds seconds(double value) {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::duration<double>(value));
}

// The spec, handling and cancel handle are taken by value, so the coroutine's frame owns them
// while it is suspended. The queue is only referenced and must outlive the task.
vorlix::Task<void> runThenStop(runner::Spec spec, runner::OutputHandling handling,
                               std::shared_ptr<runner::CancelHandle> cancel, vorlix::LoopMainQueue& queue) {
  const runner::Result result = co_await runner::runAsync(std::move(spec), std::move(handling), std::move(cancel));
  printLine(resultJson(result));
  // On a later turn: the race's timer task ends on the next one.
  queue.post([&queue] { queue.stop(); });
}

int runToEnd(Options& options) {
  if (!options.async) {
    printLine(resultJson(runner::run(options.spec, handlingOf(options))));
    return 0;
  }
  vorlix::MainThread::adopt();
  vorlix::LoopMainQueue queue;
  vorlix::MainQueue::install(queue);
  const auto cancel = std::make_shared<runner::CancelHandle>();
  // The delay is set before the task is spawned. The closure shares the handle with the run, so it
  // stays valid whichever finishes first. A canceled run still goes through runThenStop, which
  // prints its result.
  if (options.cancelAfter) queue.postAfter(seconds(*options.cancelAfter), [cancel] { cancel->cancel(); });
  (void)vorlix::spawn(runThenStop(options.spec, handlingOf(options), cancel, queue), vorlix::TaskContext(queue));
  // Blocks until runThenStop posts the stop, which keeps the local queue alive for the task that
  // refers to it.
  queue.run();
  return 0;
}

// What the stream has yet to report before the tool may end.
class StreamEnd {
 public:
  // The member pointer lets one method set any of the flags. Setting it under the mutex keeps a
  // change from slipping between the waiter's test and its sleep.
  void mark(bool StreamEnd::*what) {
    {
      std::lock_guard guard(mutex_);
      this->*what = true;
    }
    changed_.notify_all();
  }
  void waitForEnd(bool merged) {
    std::unique_lock lock(mutex_);
    // Exit alone is not enough, as output may still be unreported: both streams must have ended,
    // or just stdout when stderr is merged into it. After terminate, the exit suffices and the
    // stream ends are not awaited.
    changed_.wait(lock, [&] { return exited && (terminated || (stdoutEnded && (merged || stderrEnded))); });
  }

  // Public so that callers can name them as member pointers; changes go through mark, and reads
  // happen under the lock in waitForEnd.
  bool exited = false;
  bool terminated = false;
  bool stdoutEnded = false;
  bool stderrEnded = false;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
};

// The callback keeps a reference to end and the bare stream pointer, so both must outlive the
// stream. A missing chunk means the stream has ended; an empty one is still printed as text.
std::function<void(std::optional<std::string_view>)> printChunks(const char* stream, StreamEnd& end,
                                                                 bool StreamEnd::*ended) {
  return [stream, &end, ended](std::optional<std::string_view> chunk) {
    if (chunk) {
      printLine(Json{{stream, std::string(*chunk)}});
    } else {
      // Printed before the mark, since the mark may let the main thread return and end the
      // process.
      printLine(Json{{"end", stream}});
      end.mark(ended);
    }
  };
}

int stream(Options& options) {
  StreamEnd end;
  runner::StreamSpec spec;
  spec.spec = options.spec;
  spec.attachStdin = options.attachStdin;
  spec.stdinFilePath = options.stdinPath;
  spec.onStdout = printChunks("stdout", end, &StreamEnd::stdoutEnded);
  spec.onStderr = printChunks("stderr", end, &StreamEnd::stderrEnded);
  spec.onExit = [&end](vorlix::ChildProcess& process) {
    printLine(Json{{"exit", process.terminationStatus()}});
    end.mark(&StreamEnd::exited);
  };
  vorlix::Expected<std::shared_ptr<runner::StreamHandle>> started = runner::startStreaming(std::move(spec));
  if (!started) {
    printLine(Json{{"error", Json{{"domain", started.error().domain},
                                  {"code", started.error().code},
                                  {"message", started.error().message}}}});
    return 1;
  }
  const std::shared_ptr<runner::StreamHandle> handle = *started;
  if (options.attachStdin) {
    // Detached because read may still be blocked on standard input when the child exits. The
    // thread holds its own share of the handle and stops at end of input, on a read error or when
    // a write is refused.
    std::thread([handle] {
      char buffer[4096];
      for (ssize_t got; (got = ::read(STDIN_FILENO, buffer, sizeof buffer)) > 0;) {
        if (!handle->write(std::string_view(buffer, static_cast<std::size_t>(got)))) break;
      }
    }).detach();
  }
  if (options.terminateAfter) {
    // Sleeps the full time even if the child exits sooner; callbacks go on recording their flags
    // in end meanwhile.
    std::this_thread::sleep_for(seconds(*options.terminateAfter));
    handle->terminate();
    handle->terminate();
    end.mark(&StreamEnd::terminated);
  }
  end.waitForEnd(options.spec.mergeStderr);
  return 0;
}

int split(int argc, char** argv) {
  if (argc != 3) return badUsage("split takes one text");
  printLine(Json(vorlix::splitShellWords(argv[2])));
  return 0;
}

// main calls this only when argv[1] is "join", so argv + 2 is at most argv + argc, and no words
// give an empty list. The line is printed as plain text, not JSON.
int join(int argc, char** argv) {
  const std::string line = vorlix::joinShellWords(std::vector<std::string>(argv + 2, argv + argc));
  std::printf("%s\n", line.c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  struct sigaction ignore {};
  ignore.sa_handler = SIG_IGN;
  (void)::sigaction(SIGPIPE, &ignore, nullptr);
  const std::string_view command = argc > 1 ? argv[1] : "";
  // Both words are matched before parse runs, so what follows them is taken as text and never as
  // options.
  if (command == "split") return split(argc, argv);
  if (command == "join") return join(argc, argv);
  Options options;
  if (const std::optional<std::string> bad = parse(argc, argv, options)) return badUsage(*bad);
  return options.stream ? stream(options) : runToEnd(options);
}

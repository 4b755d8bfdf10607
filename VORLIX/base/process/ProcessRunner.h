#pragma once

// Where the application runs a child program to completion and collects its
// output, blocking (`run`) or awaited and cancellable (`runAsync`). A run
// always ends: past its timeout the child's whole process group gets
// SIGTERM, then SIGKILL. Each output stream is capped, and no failure
// escapes: a failed launch is a result with `startFailed` set.
//
//   ProcessRunner::Spec spec;
//   spec.launchPath = "/usr/bin/git";
//   spec.arguments = {"rev-parse", "HEAD"};
//   spec.timeout = 2;
//   spec.outputCap = 65536;
//   const ProcessRunner::Result result = ProcessRunner::run(spec, ProcessRunner::OutputHandling::collect());

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/Task.h"
#include "base/process/ChildGroup.h"
#include "base/process/ChildProcess.h"
#include "base/process/PipeReader.h"
#include "base/process/StdinFeeder.h"

namespace vorlix::ProcessRunner {

// What to run; the caller sets every field. Not an aggregate, so that no
// braced temporary reaches a co_await (see Task.h).
struct Spec {
  Spec() = default;

  std::string launchPath;
  // After the program's name.
  std::vector<std::string> arguments;
  // Nothing: ours.
  std::optional<std::string> cwd;
  std::map<std::string, std::string> extraEnvironment;
  // The child's environment is exactly `extraEnvironment`.
  bool replaceEnvironment = false;
  // Removed from ours before `extraEnvironment` is set.
  std::vector<std::string> unsetEnvironment;
  // Sent as UTF-8 followed by the end of the input; nothing: the child
  // inherits our standard input.
  std::optional<std::string> stdin;
  // Seconds.
  double timeout = 0;
  // The most bytes kept of each output stream.
  std::int64_t outputCap = 0;
  bool mergeStderr = false;
};

struct Result {
  std::string output;
  // Empty with `mergeStderr`.
  std::string stderrOutput;
  // The exit status, the signal that ended the child, or -1 when it did not
  // start or still runs.
  std::int32_t exitCode = -1;
  bool timedOut = false;
  bool startFailed = false;
  // Standard output reached the cap.
  bool truncated = false;
  bool canceled = false;

  friend bool operator==(const Result&, const Result&) = default;
};

// What becomes of standard output while the child runs; standard error,
// when separate, is always collected.
class OutputHandling {
 public:
  enum class Mode { discard, collect, progress };
  using ProgressCallback = std::function<void(const std::string& outputSoFar)>;

  // Dropped as it is read; the result keeps what was unread at the end.
  static OutputHandling discard() { return OutputHandling(Mode::discard, nullptr); }
  static OutputHandling collect() { return OutputHandling(Mode::collect, nullptr); }
  // Collected, and the whole decoded output so far is given to `callback`
  // on the io thread, at most once per 0.1 second.
  static OutputHandling progress(ProgressCallback callback) {
    return OutputHandling(Mode::progress, std::move(callback));
  }

  Mode mode() const { return mode_; }
  const ProgressCallback& callback() const { return callback_; }

 private:
  OutputHandling(Mode mode, ProgressCallback callback) : mode_(mode), callback_(std::move(callback)) {}

  Mode mode_;
  ProgressCallback callback_;
};

// Made by the caller and given to `runAsync`; cancelling it from any thread
// ends the run it is attached to.
class CancelHandle {
 public:
  // Once: marks it canceled and calls the run's callback, if any.
  void cancel();
  bool isCanceled() const;
  // Replaces the callback of an earlier run unless it is canceled already;
  // false then, with nothing stored.
  bool replaceCallback(std::function<void()> callback);

 private:
  mutable std::mutex lock_;
  std::function<void()> onCancel_;
  bool canceled_ = false;
};

// When progress was last reported, in seconds of the steady clock.
struct NotifyBox {
  double value = 0;
};

// The timeout, clamped to 0 to 365 days (not a number: 0).
std::chrono::nanoseconds clampedTimeout(double seconds);

// An unlaunched process with the spec's program, arguments, folder and
// environment; its standard streams are left alone.
std::shared_ptr<ChildProcess> makeProcess(const Spec& spec);

// Strict UTF-8, or with a character that the end cuts short dropped and the
// other ill-formed bytes replaced by U+FFFD.
std::string decodeOutput(std::string_view bytes);

Result run(const Spec& spec, const OutputHandling& handling);
// Ends with `canceled` when its task or `cancel` is cancelled.
Task<Result> runAsync(Spec spec, OutputHandling handling, std::shared_ptr<CancelHandle> cancel);

// SIGTERM, up to 2 seconds for the child and its group to go, then SIGKILL
// and up to 1 second more. Its pauses run whether or not the awaiting task
// is cancelled.
Task<void> terminateEscalating(std::shared_ptr<ChildProcess> process, ChildGroup group);

}  // namespace vorlix::ProcessRunner

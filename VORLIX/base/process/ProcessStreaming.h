#pragma once

// Children that are not run to completion: a long-running child whose output
// goes to callbacks as it comes and whose input stays open for writing
// (`startStreaming`), one whose output is read and dropped (`runMerged`),
// one on the null device (`launchDetached`), and one on our own terminal
// (`runAttached`). They share the process building, standard input, pipe
// readers and process-group rules of `run`.

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "base/AppError.h"
#include "base/process/ChildGroup.h"
#include "base/process/ChildProcess.h"
#include "base/process/PipeReader.h"
#include "base/process/ProcessRunner.h"

namespace vorlix::ProcessRunner {

// The errors of this domain.
inline constexpr std::string_view error_domain = "ProcessRunner";
inline constexpr int stdin_not_attached = -1;
inline constexpr int stdin_file_unopenable = -2;

// Callbacks run on the runner's threads; chunks of one stream come in order.
// Not an aggregate, so that no braced temporary reaches a co_await.
struct StreamSpec {
  StreamSpec() = default;

  // Its timeout and output cap play no part.
  Spec spec;
  // Keeps a pipe to the child's standard input for `StreamHandle::write`.
  bool attachStdin = false;
  // A file whose contents are the child's standard input.
  std::optional<std::string> stdinFilePath;
  // Each chunk of standard output, then nothing once at its end.
  std::function<void(std::optional<std::string_view>)> onStdout;
  // The same for standard error when it is separate; without it standard
  // error is read and dropped.
  std::function<void(std::optional<std::string_view>)> onStderr;
  std::function<void(ChildProcess&)> onExit;
};

class StreamHandle : public std::enable_shared_from_this<StreamHandle> {
 public:
  StreamHandle(std::shared_ptr<ChildProcess> process, FileDescriptor stdinHandle,
               std::shared_ptr<PipeReader> stdoutReader, std::shared_ptr<PipeReader> stderrReader);
  ~StreamHandle();
  StreamHandle(const StreamHandle&) = delete;
  StreamHandle& operator=(const StreamHandle&) = delete;

  // All of `bytes` to the child's standard input; the pipe stays open.
  // Callers that write from several threads take turns themselves.
  Expected<void> write(std::string_view bytes);
  // From any thread, any number of times; the first call signals the child
  // (SIGKILL follows 2 seconds later for one that stays), closes the readers
  // without delivering what is left, and closes the child's input.
  void terminate();

  ChildProcess& process() const { return *process_; }
  const ChildGroup& group() const { return group_; }

 private:
  void escalate() const;

  const std::shared_ptr<ChildProcess> process_;
  // -1 without `attachStdin`, and once closed.
  std::atomic<int> stdin_handle_;
  const std::shared_ptr<PipeReader> stdout_reader_;
  // Null when merged.
  const std::shared_ptr<PipeReader> stderr_reader_;
  std::mutex lock_;
  bool torn_down_ = false;
  const ChildGroup group_;
};

// The launch error, or "couldn't open stdin file" with nothing launched.
Expected<std::shared_ptr<StreamHandle>> startStreaming(StreamSpec streamSpec);
// Standard output and error into one pipe that is read and dropped; the
// caller stops the child when it likes.
Expected<std::shared_ptr<ChildProcess>> runMerged(const Spec& spec, std::function<void(ChildProcess&)> onExit);
// All three streams on /dev/null; nothing watches it but the reaper.
Expected<std::shared_ptr<ChildProcess>> launchDetached(const Spec& spec);
// On our own streams, waiting for the end: the termination status, or
// nothing when the launch failed.
std::optional<std::int32_t> runAttached(const Spec& spec);

}  // namespace vorlix::ProcessRunner

/*
 * Launches child processes in four ways that differ in where the standard streams go and whether
 * the caller waits. Streams, readers and exit callbacks are set up before `ChildProcess::launch`,
 * so a child that ends at once is still noticed; a feeder for long input starts only after the
 * launch succeeded. `startStreaming` passes process, readers and input pipe to a `StreamHandle`,
 * whose teardown runs once however many threads ask for it.
 */
#include "base/process/ProcessStreaming.h"

#include <fcntl.h>
#include <signal.h>

#include <cerrno>
#include <utility>

#include "base/process/DescriptorThread.h"
#include "base/process/ExitSemaphore.h"
#include "base/process/PreparedRun.h"
#include "base/process/StdinFeeder.h"

namespace vorlix::ProcessRunner {

namespace {

using namespace std::chrono_literals;

constexpr auto stream_kill_delay = 2s;

AppError processRunnerError(int code, std::string message) {
  return AppError{std::string(error_domain), code, std::move(message), nullptr};
}

using ChunkCallback = std::function<void(std::optional<std::string_view>)>;

// Each chunk to `deliver`, outside the reader's lock; nothing once at the end.
PipeReader::Handler deliveringHandler(ChunkCallback deliver) {
  return [deliver = std::move(deliver)](PipeReader& reader) {
    std::unique_lock guard(reader.lock);
    const PipeReader::Chunk chunk = reader.readChunk();
    guard.unlock();
    if (chunk.ended) {
      deliver(std::nullopt);
      return false;
    }
    // A chunk that is empty but not the end is skipped, so the callback gets either text or the
    // single nullopt, never an empty view.
    if (!chunk.bytes.empty()) deliver(chunk.bytes);
    return true;
  };
}

Expected<FileDescriptor> openForStreams(const char* path, int flags) {
  // The flag is set by the open itself: a child that another thread launches at the same moment
  // can't inherit the descriptor across its exec.
  FileDescriptor fd(::open(path, flags | O_CLOEXEC));
  if (!fd.valid()) return std::unexpected(posixError(errno));
  return fd;
}

}  // namespace

// `group_` is built from the member `process_`, not from the parameter, which has been moved from
// by then. This relies on `process_` being declared before `group_`.
StreamHandle::StreamHandle(std::shared_ptr<ChildProcess> process, FileDescriptor stdinHandle,
                           std::shared_ptr<PipeReader> stdoutReader, std::shared_ptr<PipeReader> stderrReader)
    : process_(std::move(process)),
      stdin_handle_(stdinHandle.release()),
      stdout_reader_(std::move(stdoutReader)),
      stderr_reader_(std::move(stderrReader)),
      group_(ChildGroup::of(*process_)) {}

// The exchange lets only one of `terminate` and the destructor take the descriptor out and close
// it. No signal is sent here: a child whose handle is dropped runs on.
StreamHandle::~StreamHandle() { FileDescriptor(stdin_handle_.exchange(-1)).reset(); }

Expected<void> StreamHandle::write(std::string_view bytes) {
  const int fd = stdin_handle_.load();
  // `terminate` leaves -1 behind, so a write after it gets the same error as one on a handle made
  // without `attachStdin`.
  if (fd < 0) return std::unexpected(processRunnerError(stdin_not_attached, "stdin not attached"));
  if (!writeAll(fd, bytes)) return std::unexpected(posixError(errno));
  return {};
}

void StreamHandle::terminate() {
  {
    std::lock_guard guard(lock_);
    // The lock covers the flag alone. A second caller returns at once, possibly before the first
    // has finished closing the readers.
    if (std::exchange(torn_down_, true)) return;
  }
  // A child that has ended can leave descendants in its group, so either one is reason enough to
  // signal. With neither left, only the closing below remains to be done.
  if (process_->isRunning() || groupHasMembers(group_)) {
    (void)signalChild(*process_, group_, SIGTERM);
    // The pending escalation keeps the handle.
    DescriptorThread::wait().runAfter(stream_kill_delay, [self = shared_from_this()] { self->escalate(); });
  }
  stdout_reader_->close();
  if (stderr_reader_) stderr_reader_->close();
  FileDescriptor(stdin_handle_.exchange(-1)).reset();
}

void StreamHandle::escalate() const {
  // Looked at again after the delay, so that no SIGKILL is sent when SIGTERM was enough.
  if (!process_->isRunning() && !groupHasMembers(group_)) return;
  (void)signalChild(*process_, group_, SIGKILL);
}

Expected<std::shared_ptr<StreamHandle>> startStreaming(StreamSpec streamSpec) {
  const Spec& spec = streamSpec.spec;
  std::shared_ptr<ChildProcess> process = makeProcess(spec);
  FileDescriptor stdin_handle;
  std::shared_ptr<StdinFeeder> feeder;
  // The sources of input exclude each other in this order: an attached pipe wins over a file, and
  // a file over the text in `spec.stdin`.
  if (streamSpec.attachStdin) {
    Expected<Pipe> input = makePipe();
    if (!input) return std::unexpected(std::move(input.error()));
    process->setStandardStream(0, std::move(input->readEnd));
    stdin_handle = std::move(input->writeEnd);
  } else if (streamSpec.stdinFilePath) {
    Expected<FileDescriptor> file = openForStreams(streamSpec.stdinFilePath->c_str(), O_RDONLY);
    if (!file) return std::unexpected(processRunnerError(stdin_file_unopenable, "couldn't open stdin file"));
    process->setStandardStream(0, std::move(*file));
  } else {
    Expected<std::shared_ptr<StdinFeeder>> attached = attachStdin(*process, spec.stdin);
    if (!attached) return std::unexpected(std::move(attached.error()));
    feeder = std::move(*attached);
  }
  // `feeder` is set only for a text longer than `StdinFeeder::inline_limit`; in the other cases
  // this does nothing.
  const auto close_feeder = [&feeder] {
    if (feeder) feeder->close();
  };
  Expected<Pipe> output = makePipe();
  if (!output) {
    close_feeder();
    return std::unexpected(std::move(output.error()));
  }
  process->setStandardStream(1, std::move(output->writeEnd));
  std::shared_ptr<PipeReader> stderr_reader;
  // When merged there is no second pipe: `stderr_reader` stays null and `onStderr` is never
  // called.
  if (spec.mergeStderr) {
    process->mergeStandardError();
  } else {
    Expected<Pipe> errors = makePipe();
    if (!errors) {
      close_feeder();
      return std::unexpected(std::move(errors.error()));
    }
    process->setStandardStream(2, std::move(errors->writeEnd));
    stderr_reader = std::make_shared<PipeReader>(std::move(errors->readEnd));
  }
  auto stdout_reader = std::make_shared<PipeReader>(std::move(output->readEnd));
  const auto handlerFor = [](ChunkCallback& callback) {
    // Without a callback the pipe is still emptied, as a child that fills an unread pipe would
    // block in its write.
    return callback ? deliveringHandler(std::move(callback)) : droppingHandler();
  };
  stdout_reader->installHandler(handlerFor(streamSpec.onStdout));
  if (stderr_reader) stderr_reader->installHandler(handlerFor(streamSpec.onStderr));
  if (streamSpec.onExit) process->onTermination(std::move(streamSpec.onExit));
  if (Expected<void> launched = ChildProcess::launch(process); !launched) {
    close_feeder();
    stdout_reader->close();
    if (stderr_reader) stderr_reader->close();
    return std::unexpected(std::move(launched.error()));
  }
  if (feeder) StdinFeeder::start(feeder);
  return std::make_shared<StreamHandle>(std::move(process), std::move(stdin_handle), std::move(stdout_reader),
                                        std::move(stderr_reader));
}

Expected<std::shared_ptr<ChildProcess>> runMerged(const Spec& spec, std::function<void(ChildProcess&)> onExit) {
  std::shared_ptr<ChildProcess> process = makeProcess(spec);
  Expected<Pipe> output = makePipe();
  if (!output) return std::unexpected(std::move(output.error()));
  process->setStandardStream(1, std::move(output->writeEnd));
  process->mergeStandardError();
  auto reader = std::make_shared<PipeReader>(std::move(output->readEnd));
  reader->installHandler(droppingHandler());
  // The reader exists by now, so a failure here has to close it.
  Expected<std::shared_ptr<StdinFeeder>> feeder = attachStdin(*process, spec.stdin);
  if (!feeder) {
    reader->close();
    return std::unexpected(std::move(feeder.error()));
  }
  // The capture keeps the reader alive until the child ends, and the reader is closed before the
  // caller hears of the exit.
  process->onTermination([reader, onExit = std::move(onExit)](ChildProcess& ended) {
    reader->close();
    if (onExit) onExit(ended);
  });
  if (Expected<void> launched = ChildProcess::launch(process); !launched) {
    if (*feeder) (*feeder)->close();
    reader->close();
    return std::unexpected(std::move(launched.error()));
  }
  if (*feeder) StdinFeeder::start(*feeder);
  return process;
}

Expected<std::shared_ptr<ChildProcess>> launchDetached(const Spec& spec) {
  std::shared_ptr<ChildProcess> process = makeProcess(spec);
  for (int index = 0; index < 3; ++index) {
    Expected<FileDescriptor> null_device = openForStreams("/dev/null", O_RDWR);
    if (!null_device) return std::unexpected(std::move(null_device.error()));
    process->setStandardStream(index, std::move(*null_device));
  }
  if (Expected<void> launched = ChildProcess::launch(process); !launched) {
    return std::unexpected(std::move(launched.error()));
  }
  return process;
}

std::optional<std::int32_t> runAttached(const Spec& spec) {
  std::shared_ptr<ChildProcess> process = makeProcess(spec);
  auto exited = std::make_shared<ExitSemaphore>();
  // The semaphore is shared with the callback, so it outlives this function if the callback does.
  process->onTermination([exited](ChildProcess&) { exited->release(); });
  if (!ChildProcess::launch(process)) return std::nullopt;
  exited->acquire();
  return process->terminationStatus();
}

}  // namespace vorlix::ProcessRunner

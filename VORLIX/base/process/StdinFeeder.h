#pragma once

// A child's standard input from a text: up to 4,096 bytes are written into
// the pipe before the launch, more by a thread "ProcessRunner.stdin" started
// after it. Writing after the child has gone fails quietly: the feeder's
// thread blocks SIGPIPE and takes the signal its failed write raised.

#include <memory>
#include <optional>
#include <string>

#include "base/FileDescriptor.h"
#include "base/process/ChildProcess.h"

namespace vorlix::ProcessRunner {

class StdinFeeder {
 public:
  static constexpr std::size_t inline_limit = 4096;

  StdinFeeder(FileDescriptor handle, std::string data) : handle_(std::move(handle)), data_(std::move(data)) {}

  // After the launch: writes everything on a thread of its own, then closes
  // the pipe.
  static void start(const std::shared_ptr<StdinFeeder>& feeder);
  // When the launch failed: closes the pipe without writing.
  void close() { handle_.reset(); }

 private:
  void feed();

  FileDescriptor handle_;
  std::string data_;
};

// Nothing: the child inherits our standard input. Otherwise a pipe for it,
// holding the text already when it is short, with a feeder to start after
// the launch when it is not (null without one). The error of a pipe that
// could not be made.
Expected<std::shared_ptr<StdinFeeder>> attachStdin(ChildProcess& process, const std::optional<std::string>& stdin);

}  // namespace vorlix::ProcessRunner

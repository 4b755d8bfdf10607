#pragma once

// What `run` and `runAsync` share: the child with its pipes, readers and
// standard input made but not launched, and the result built from them once
// it ended.

#include <memory>

#include "base/AppError.h"
#include "base/process/ChildProcess.h"
#include "base/process/PipeReader.h"
#include "base/process/ProcessRunner.h"
#include "base/process/StdinFeeder.h"

namespace vorlix::ProcessRunner {

struct PreparedRun {
  std::shared_ptr<ChildProcess> process;
  std::shared_ptr<OutputCollector> stdoutCollector;
  // Null with `mergeStderr`, as is its reader.
  std::shared_ptr<OutputCollector> stderrCollector;
  std::shared_ptr<PipeReader> stdoutReader;
  std::shared_ptr<PipeReader> stderrReader;
  std::shared_ptr<StdinFeeder> feeder;
};

// The error of a pipe that could not be made.
Expected<PreparedRun> prepareRun(const Spec& spec, const OutputHandling& handling);
// After a failed launch: closes the feeder's pipe and the readers.
void abandonRun(PreparedRun& run);
Result startFailureResult(const AppError& error);
// Drains and closes the readers.
Result finishRun(PreparedRun& run, const Spec& spec, bool timedOut, bool canceled);

// A handler that reads each chunk and drops it.
PipeReader::Handler droppingHandler();

}  // namespace vorlix::ProcessRunner

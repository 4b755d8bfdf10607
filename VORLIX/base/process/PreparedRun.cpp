#include "base/process/PreparedRun.h"

#include <chrono>
#include <utility>

namespace vorlix::ProcessRunner {

namespace {

using namespace std::chrono_literals;

constexpr auto progress_interval = 100ms;

PipeReader::Handler collectingHandler(std::shared_ptr<OutputCollector> collector) {
  return [collector = std::move(collector)](PipeReader& reader) {
    std::lock_guard guard(reader.lock);
    const PipeReader::Chunk chunk = reader.readChunk();
    if (chunk.ended) return false;
    collector->append(chunk.bytes);
    return true;
  };
}

PipeReader::Handler progressHandler(std::shared_ptr<OutputCollector> collector,
                                    OutputHandling::ProgressCallback callback) {
  auto box = std::make_shared<NotifyBox>();
  return [collector = std::move(collector), callback = std::move(callback), box](PipeReader& reader) {
    {
      std::lock_guard guard(reader.lock);
      const PipeReader::Chunk chunk = reader.readChunk();
      if (chunk.ended) return false;
      if (chunk.bytes.empty()) return true;
      collector->append(chunk.bytes);
    }
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    if (now - box->value < std::chrono::duration<double>(progress_interval).count()) return true;
    box->value = now;
    callback(decodeOutput(collector->bytes()));
    return true;
  };
}

PipeReader::Handler stdoutHandler(const OutputHandling& handling, std::shared_ptr<OutputCollector> collector) {
  switch (handling.mode()) {
    case OutputHandling::Mode::discard:
      return droppingHandler();
    case OutputHandling::Mode::collect:
      return collectingHandler(std::move(collector));
    case OutputHandling::Mode::progress:
      return progressHandler(std::move(collector), handling.callback());
  }
  return droppingHandler();
}

}  // namespace

PipeReader::Handler droppingHandler() {
  return [](PipeReader& reader) {
    std::lock_guard guard(reader.lock);
    return !reader.readChunk().ended;
  };
}

Expected<PreparedRun> prepareRun(const Spec& spec, const OutputHandling& handling) {
  PreparedRun run;
  run.stdoutCollector = std::make_shared<OutputCollector>(spec.outputCap);
  if (!spec.mergeStderr) run.stderrCollector = std::make_shared<OutputCollector>(spec.outputCap);
  run.process = makeProcess(spec);
  Expected<Pipe> output = makePipe();
  if (!output) return std::unexpected(std::move(output.error()));
  run.process->setStandardStream(1, std::move(output->writeEnd));
  if (spec.mergeStderr) {
    run.process->mergeStandardError();
  } else {
    Expected<Pipe> errors = makePipe();
    if (!errors) return std::unexpected(std::move(errors.error()));
    run.process->setStandardStream(2, std::move(errors->writeEnd));
    run.stderrReader = std::make_shared<PipeReader>(std::move(errors->readEnd));
    run.stderrReader->installHandler(collectingHandler(run.stderrCollector));
  }
  Expected<std::shared_ptr<StdinFeeder>> feeder = attachStdin(*run.process, spec.stdin);
  if (!feeder) {
    abandonRun(run);
    return std::unexpected(std::move(feeder.error()));
  }
  run.feeder = std::move(*feeder);
  run.stdoutReader = std::make_shared<PipeReader>(std::move(output->readEnd));
  run.stdoutReader->installHandler(stdoutHandler(handling, run.stdoutCollector));
  return run;
}

void abandonRun(PreparedRun& run) {
  if (run.feeder) run.feeder->close();
  for (const auto& reader : {run.stdoutReader, run.stderrReader}) {
    if (reader) reader->close();
  }
}

Result startFailureResult(const AppError& error) {
  Result result;
  result.output = "Failed to start: " + error.message;
  result.startFailed = true;
  return result;
}

Result finishRun(PreparedRun& run, const Spec& spec, bool timedOut, bool canceled) {
  run.stdoutReader->finish(run.stdoutCollector.get());
  if (run.stderrReader) run.stderrReader->finish(run.stderrCollector.get());
  Result result;
  result.exitCode = run.process->isRunning() ? -1 : run.process->terminationStatus();
  const std::string output = run.stdoutCollector->bytes();
  result.truncated = static_cast<std::int64_t>(output.size()) >= spec.outputCap;
  result.output = decodeOutput(output);
  if (run.stderrCollector) result.stderrOutput = decodeOutput(run.stderrCollector->bytes());
  result.timedOut = timedOut;
  result.canceled = canceled;
  return result;
}

}  // namespace vorlix::ProcessRunner

// The git state of 60 project folders (a third of them with changes), read
// as the project git state reads it every sweep: one batch through the
// probe engine, at most four git processes at once. Beside it, in the same
// run over the same folders, plain `git status --porcelain` run one after
// another. Counters: the engine's time per batch, the serial time, and
// vs_serial, the serial time over the engine's.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "base/LoopMainQueue.h"
#include "base/MainThread.h"
#include "base/Task.h"
#include "base/TaskContext.h"
#include "base/UUID.h"
#include "base/process/ProcessRunner.h"
#include "projects/git/ProjectGitProbeEngine.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int repositories = 60;
const std::string git = "/usr/bin/git";

// The repositories, made once and removed at exit.
class Repositories {
 public:
  Repositories() : root_(fs::temp_directory_path() / ("git-probe-bench-" + vorlix::UUID().string())) {
    for (int index = 0; index < repositories; ++index) {
      const fs::path folder = root_ / ("repo-" + std::to_string(index));
      fs::create_directories(folder);
      const std::string in = "cd '" + folder.string() + "' && ";
      std::string script = in + "git init -q -b main && echo a > a.txt && git add a.txt && "
                               "git -c user.name=b -c user.email=b@b commit -q -m a";
      if (index % 3 == 0) script += " && echo changed > a.txt";
      if (std::system(script.c_str()) == 0) folders_.push_back(folder.string());
    }
  }
  ~Repositories() {
    std::error_code error;
    fs::remove_all(root_, error);
  }

  const std::vector<std::string>& folders() const { return folders_; }

 private:
  fs::path root_;
  std::vector<std::string> folders_;
};

const Repositories& made() {
  static const Repositories repositories;
  return repositories;
}

vorlix::Task<void> probeThenStop(std::vector<vorlix::ProjectGitProbe> probes, vorlix::LoopMainQueue& queue) {
  (void)co_await vorlix::ProjectGitProbeEngine::run(std::move(probes), git);
  queue.stop();
}

double engineBatch(const std::vector<std::string>& folders) {
  std::vector<vorlix::ProjectGitProbe> probes;
  for (const std::string& folder : folders) {
    probes.push_back({vorlix::ProjectGitProbeTarget::project(vorlix::UUID()), folder, false, std::nullopt});
  }
  const Clock::time_point start = Clock::now();
  vorlix::LoopMainQueue queue;
  const vorlix::TaskContext context(queue);
  (void)vorlix::spawn(probeThenStop(std::move(probes), queue), context);
  queue.run();
  return std::chrono::duration<double>(Clock::now() - start).count();
}

double serialStatus(const std::vector<std::string>& folders) {
  const Clock::time_point start = Clock::now();
  for (const std::string& folder : folders) {
    vorlix::ProcessRunner::Spec spec;
    spec.launchPath = git;
    spec.arguments = {"-C", folder, "status", "--porcelain"};
    spec.timeout = 10;
    spec.outputCap = 65536;
    benchmark::DoNotOptimize(vorlix::ProcessRunner::run(spec, vorlix::ProcessRunner::OutputHandling::collect()));
  }
  return std::chrono::duration<double>(Clock::now() - start).count();
}

void BM_GitProbeBatch(benchmark::State& state) {
  // The engine resumes its caller on the loop of this thread.
  vorlix::MainThread::adopt();
  const std::vector<std::string>& folders = made().folders();
  if (folders.size() != repositories) {
    state.SkipWithError("could not make the repositories");
    return;
  }
  double engine = 0;
  double serial = 0;
  for (auto _ : state) {
    engine += engineBatch(folders);
    state.PauseTiming();
    serial += serialStatus(folders);
    state.ResumeTiming();
  }
  const double runs = static_cast<double>(state.iterations());
  state.counters["engine_s"] = engine / runs;
  state.counters["serial_s"] = serial / runs;
  state.counters["vs_serial"] = serial / engine;
}
BENCHMARK(BM_GitProbeBatch)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

}  // namespace

BENCHMARK_MAIN();

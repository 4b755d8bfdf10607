// Loading a file of optional includes that are all missing: each include is
// checked against the ones taken before it, and the whole load must stay
// linear in their number.

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "config/Config.h"

namespace {

using nimbrel::config::Config;

// A fresh folder holding the including file, removed with it.
class IncludingFile {
 public:
  explicit IncludingFile(std::int64_t includes) {
    std::string folder = (std::filesystem::temp_directory_path() / "config-includes-XXXXXX").string();
    if (::mkdtemp(folder.data()) != nullptr) folder_ = folder;
    std::ofstream file(path());
    for (std::int64_t i = 0; i < includes; ++i) file << "config-file = ?missing" << i << '\n';
  }
  ~IncludingFile() {
    std::error_code ignored;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
  }
  IncludingFile(const IncludingFile&) = delete;
  IncludingFile& operator=(const IncludingFile&) = delete;

  bool made() const { return !folder_.empty(); }
  std::string path() const { return (folder_ / "config").string(); }

 private:
  std::filesystem::path folder_;
};

void optionalMissingIncludes(benchmark::State& state) {
  const IncludingFile including(state.range(0));
  if (!including.made()) state.SkipWithError("no temporary folder");
  for (auto _ : state) {
    auto config = Config::makeDefault();
    if (!config || !(*config)->loadFile(including.path()) || !(*config)->loadRecursiveFiles()) {
      state.SkipWithError("loading failed");
      break;
    }
    benchmark::DoNotOptimize((*config)->config_file.paths().size());
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  state.SetComplexityN(state.range(0));
}

BENCHMARK(optionalMissingIncludes)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

}  // namespace

// vorlix-proc: the process table and git branches as the application's pane
// sampling reads them, for tests and reviewers.
//
//   vorlix-proc list                  "PID<TAB>PPID" per process, in the table's order
//   vorlix-proc descendants PID       one pid per line
//   vorlix-proc sample PID [--args]   the sample as JSON; exit 1 and nothing when it cannot be read
//   vorlix-proc tree PID              "DEPTH<TAB>PID<TAB>COMMAND<TAB>MB<TAB>ARGUMENTS" per row of the tree view
//   vorlix-proc tick PID...           one sampling pass over these shells: "PID<TAB>CPU_NS<TAB>RSS_BYTES" each
//   vorlix-proc branch DIR            the folder's branch label, or an empty line
//
// Exit 2 for a bad command line.

#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "PaneTick.h"
#include "terminal/runtime/GitVenvDetector.h"
#include "terminal/runtime/ProcessSampler.h"
#include "terminal/runtime/ProcessTreeViewModel.h"

namespace {

using vorlix::ProcessSampler;

constexpr std::string_view usage =
    "usage: vorlix-proc list | descendants PID | sample PID [--args] | tree PID | tick PID... | branch DIR\n";

int badUsage() {
  std::fputs(usage.data(), stderr);
  return 2;
}

std::optional<std::int32_t> pidArgument(std::string_view text) {
  std::int32_t pid = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return pid;
}

int list(const ProcessSampler& sampler) {
  for (const vorlix::ProcessPair& process : sampler.listProcesses()) std::printf("%d\t%d\n", process.pid, process.ppid);
  return 0;
}

int descendants(const ProcessSampler& sampler, std::int32_t pid) {
  const ProcessSampler::ChildrenMap children = ProcessSampler::childrenByParent(sampler.listProcesses());
  for (const std::int32_t child : ProcessSampler::descendants(pid, children)) std::printf("%d\n", child);
  return 0;
}

int sample(const ProcessSampler& sampler, std::int32_t pid, bool arguments) {
  const std::optional<ProcessSampler::Sample> sample = sampler.sample(pid, arguments);
  if (!sample) return 1;
  const nlohmann::json json = {
      {"pid", sample->pid},
      {"ppid", sample->ppid},
      {"cpuTimeNs", sample->cpuTimeNs},
      {"rss", sample->rss},
      {"command", sample->command},
      {"argvString", sample->argvString ? nlohmann::json(*sample->argvString) : nlohmann::json()},
      {"environment", sample->environment},
      {"startTime", sample->startTime},
  };
  // Arguments need not be UTF-8; bad bytes become U+FFFD.
  std::printf("%s\n", json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).c_str());
  return 0;
}

int tree(std::int32_t pid) {
  for (const vorlix::ProcessTreeViewModel::Node& node :
       vorlix::ProcessTreeViewModel::loadNodes(pid, vorlix::ProcessTable::system())) {
    std::printf("%d\t%d\t%s\t%.0f\t%s\n", node.depth, node.id, node.command.c_str(), node.rssMB,
                node.argv.value_or("").c_str());
  }
  return 0;
}

int tick(const ProcessSampler& sampler, const std::vector<std::int32_t>& shells) {
  for (const vorlix::tools::PaneReading& reading : vorlix::tools::samplePanes(sampler, shells)) {
    std::printf("%d\t%llu\t%llu\n", reading.shell, static_cast<unsigned long long>(reading.cpuTimeNs),
                static_cast<unsigned long long>(reading.rss));
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> words(argv + 1, argv + argc);
  if (words.empty()) return badUsage();
  const ProcessSampler sampler;
  const std::string_view command = words[0];
  if (command == "list" && words.size() == 1) return list(sampler);
  if (command == "branch" && words.size() == 2) {
    std::printf("%s\n", vorlix::GitVenvDetector::shared().branch(words[1]).value_or("").c_str());
    return 0;
  }
  std::vector<std::int32_t> pids;
  for (std::size_t i = 1; i < words.size() && words[i] != "--args"; ++i) {
    const std::optional<std::int32_t> pid = pidArgument(words[i]);
    if (!pid) return badUsage();
    pids.push_back(*pid);
  }
  const bool with_arguments = words.size() == 3 && words[2] == "--args";
  if (command == "tick" && !pids.empty() && pids.size() == words.size() - 1) return tick(sampler, pids);
  if (pids.size() != 1 || words.size() != (command == "sample" && with_arguments ? 3u : 2u)) return badUsage();
  if (command == "descendants") return descendants(sampler, pids[0]);
  if (command == "sample") return sample(sampler, pids[0], with_arguments);
  if (command == "tree") return tree(pids[0]);
  return badUsage();
}

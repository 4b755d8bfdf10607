#pragma once

// One sampling of pane shells as the runtime's pass makes it: the process
// table read once, each shell's tree walked in it, every process of a tree
// read, and the shell's arguments and environment.

#include <cstdint>
#include <span>
#include <vector>

#include "terminal/runtime/ProcessSampler.h"

namespace vorlix::tools {

struct PaneReading {
  std::int32_t shell = 0;
  // Of the shell and its descendants that could be read.
  std::uint64_t cpuTimeNs = 0;
  std::uint64_t rss = 0;
  ProcessSampler::ArgumentsAndEnvironment shellArguments;
};

inline std::vector<PaneReading> samplePanes(const ProcessSampler& sampler, std::span<const std::int32_t> shells) {
  const ProcessSampler::ChildrenMap children = ProcessSampler::childrenByParent(sampler.listProcesses());
  std::vector<PaneReading> readings;
  for (const std::int32_t shell : shells) {
    PaneReading reading{.shell = shell, .cpuTimeNs = 0, .rss = 0, .shellArguments = {}};
    std::vector<std::int32_t> tree = ProcessSampler::descendants(shell, children);
    tree.insert(tree.begin(), shell);
    for (const std::int32_t pid : tree) {
      if (const std::optional<ProcessSampler::Sample> sample = sampler.sample(pid, false)) {
        reading.cpuTimeNs += sample->cpuTimeNs;
        reading.rss += sample->rss;
      }
    }
    reading.shellArguments = sampler.argumentsAndEnvironment(shell);
    readings.push_back(std::move(reading));
  }
  return readings;
}

}  // namespace vorlix::tools

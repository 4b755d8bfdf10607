// The sampling pass: the panes' foreground groups read from the core on the
// foreground queue, the shells' process trees once (not the whole table,
// whose every process a read costs), each pane's tree measured on
// the worker pool at the same time, and the results applied on the main
// thread, where the CPU totals become percentages.

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <utility>

#include "base/BlockingPool.h"
#include "bridge/Surface.h"
#include "terminal/runtime/TabRuntimeRegistry.h"

namespace vorlix {
namespace {

// Close to ten cores kept fully busy; any higher share is shown as this.
constexpr double max_cpu_percent = 999;

// One pass's state while it is off the main thread. Each worker fills its
// own result; the last to end hands the snaps and results to the main
// thread, so that the core surfaces are let go there.
struct Pass {
  std::vector<TabRuntimeRegistry::Snap> snaps;
  std::map<UUID, std::int32_t> foreground;
  ProcessSampler::ChildrenMap children;
  // Guards `results` and `remaining`. The other members are filled before the first worker is
  // submitted and only read by the workers after that.
  std::mutex mutex;
  std::vector<TabRuntimeRegistry::Sampled> results;
  std::size_t remaining = 0;
};

}  // namespace

// Needs at least one snap: only the last worker calls `finish`, and without it neither the running
// count nor the in-flight flag would be put back.
void TabRuntimeRegistry::sample(std::vector<Snap> snaps) {
  {
    const std::lock_guard hold(passes_->mutex);
    // Counted before any work is queued. Until `finish` takes it back, the pass uses `this` from
    // other threads.
    ++passes_->running;
  }
  auto pass = std::make_shared<Pass>();
  pass->snaps = std::move(snaps);
  // Once the last worker posted, the registry may go: nothing after it
  // touches the registry but through the lifeline, on the main thread.
  const auto finish = [passes = passes_, lifeline = std::weak_ptr(lifeline_), &queue = queue_](Pass& ended) {
    queue.post([lifeline, snaps = std::move(ended.snaps), results = std::move(ended.results)] {
      if (const std::shared_ptr<TabRuntimeRegistry*> registry = lifeline.lock()) (*registry)->applySamples(results);
    });
    // Lowered only after the post, through the lambda's own copy of `passes_`, so it still works
    // when the registry goes as soon as the count reaches zero.
    const std::lock_guard hold(passes->mutex);
    --passes->running;
    passes->ended.notify_all();
  };
  foreground_queue_.async([this, pass, finish] {
    pass->foreground = readForegroundGroups(pass->snaps);
    std::vector<std::int32_t> shells;
    for (const Snap& snap : pass->snaps) shells.push_back(snap.shellPid);
    pass->children = ProcessSampler(*services_.processes).childrenBelow(shells);
    // Must be set before the first submit: a quick worker would otherwise lower an unsigned zero
    // and wrap around.
    pass->remaining = pass->snaps.size();
    for (std::size_t index = 0; index < pass->snaps.size(); ++index) {
      BlockingPool::shared().submit(Qos::default_, [this, pass, finish, index] {
        Sampled sampled = samplePane(pass->snaps[index], pass->foreground, pass->children);
        std::unique_lock hold(pass->mutex);
        pass->results.push_back(std::move(sampled));
        // Storing the result and counting down happen under one lock, so exactly one worker sees
        // zero. With three panes they see 2, 1 and 0, and the third finishes the pass; nobody else
        // touches it by then, so it can be moved from unlocked.
        if (--pass->remaining > 0) return;
        hold.unlock();
        finish(*pass);
      });
    }
  });
}

std::map<UUID, std::int32_t> TabRuntimeRegistry::readForegroundGroups(const std::vector<Snap>& snaps) const {
  std::map<UUID, std::int32_t> groups;
  for (const Snap& snap : snaps) {
    // A snap without a model, or a group of 0 or less, leaves the pane out of the map, which
    // `samplePane` takes as no foreground known.
    const std::int32_t group = snap.model != nullptr ? services_.foregroundGroup(snap.model->surface()) : 0;
    if (group > 0) groups.emplace(snap.surfaceId, group);
  }
  return groups;
}

// Runs on several workers at once, and so only reads the maps it shares with them. A leader that
// has ended or lies outside the shell's tree leaves just `foregroundPid` set.
TabRuntimeRegistry::Sampled TabRuntimeRegistry::samplePane(const Snap& snap,
                                                           const std::map<UUID, std::int32_t>& foreground,
                                                           const ProcessSampler::ChildrenMap& children) const {
  const auto group = foreground.find(snap.surfaceId);
  const std::optional<std::int32_t> foregroundGroup =
      group != foreground.end() ? std::optional(group->second) : std::nullopt;
  std::vector<std::int32_t> tree{snap.shellPid};
  std::ranges::copy(ProcessSampler::descendants(snap.shellPid, children), std::back_inserter(tree));

  const ProcessSampler sampler(*services_.processes);
  Sampled sampled{.surfaceId = snap.surfaceId, .update = {.foregroundPid = foregroundGroup}};
  std::optional<ProcessSampler::Sample> leader;
  for (const std::int32_t pid : tree) {
    // The flag is true only for the foreground leader, the one process whose command line and
    // environment are used below. Without a group the comparison is false for every pid.
    std::optional<ProcessSampler::Sample> process = sampler.sample(pid, pid == foregroundGroup);
    // A process may end between the listing and this read; it then adds nothing to the sums.
    if (!process) continue;
    sampled.cpuTotalNs += process->cpuTimeNs;
    sampled.update.rss += process->rss;
    // Moved from last, after its totals were added.
    if (pid == foregroundGroup) leader = std::move(process);
  }
  if (leader) {
    sampled.update.foregroundCommand = leader->command;
    sampled.update.foregroundArgv = leader->argvString;
    sampled.update.foregroundStartTime = leader->startTime;
    sampled.update.venvLabel = venvLabel(&leader->environment);
  }
  sampled.update.gitBranch = services_.git->branch(snap.pwd);
  return sampled;
}

std::optional<std::string> TabRuntimeRegistry::venvLabel(const std::map<std::string, std::string>* environment) {
  if (environment == nullptr) return std::nullopt;
  struct Rule {
    const char* variable;
    const char* prefix;
    bool lastComponent;
  };
  // The order is the precedence: with both conda and a virtual environment set, conda names the
  // label. An empty value counts as unset and lets the next rule try.
  static constexpr Rule rules[] = {{"CONDA_DEFAULT_ENV", "conda:", false},
                                   {"VIRTUAL_ENV", "venv:", true},
                                   {"PYENV_VERSION", "py:", false},
                                   {"RBENV_VERSION", "rb:", false},
                                   {"NODE_VERSION", "node:", false}};
  for (const Rule& rule : rules) {
    const auto found = environment->find(rule.variable);
    if (found == environment->end() || found->second.empty()) continue;
    const std::string& value = found->second;
    // Only the virtual environment's value is a path, cut to its last part: `/a/b/env` gives
    // `venv:env`.
    return rule.prefix + (rule.lastComponent ? std::filesystem::path(value).filename().string() : value);
  }
  return std::nullopt;
}

// CPU time used over time passed, with one full core as 100: 3 s of CPU within 1.5 s gives 200.
// The first sample has nothing to compare with and gives 0.
double TabRuntimeRegistry::cpuPercent(const std::optional<TabRuntime::SamplePoint>& previous,
                                      TabRuntime::SamplePoint current) {
  if (!previous) return 0;
  const double elapsed = std::chrono::duration<double>(current.time - previous->time).count();
  if (elapsed <= 0) return 0;
  // The total shrinks when a process leaves the tree and takes its time along; the unsigned
  // difference would then wrap to a huge number.
  const std::uint64_t delta = current.cpuNs >= previous->cpuNs ? current.cpuNs - previous->cpuNs : 0;
  const double percent = static_cast<double>(delta) / 1e9 / elapsed * 100;
  if (percent > max_cpu_percent) return max_cpu_percent;
  return std::isnan(percent) || percent < 0 ? 0 : percent;
}

void TabRuntimeRegistry::applySamples(const std::vector<Sampled>& results) {
  for (const Sampled& result : results) {
    const auto found = entries_.find(result.surfaceId);
    // The pane may have been pruned while its pass was running.
    if (found == entries_.end()) continue;
    applySample(*found->second.runtime, result.update, result.cpuTotalNs, queue_.now());
  }
  // Cleared even when every result was skipped, or later ticks would go on only pruning.
  tick_in_flight_ = false;
}

void TabRuntimeRegistry::applySample(TabRuntime& runtime, TabRuntimeUpdate update, std::uint64_t cpuTotalNs,
                                     std::chrono::steady_clock::time_point now) {
  const TabRuntime::SamplePoint current{.time = now, .cpuNs = cpuTotalNs};
  update.cpuPercent = cpuPercent(runtime.lastSamplePoint, current);
  // Replaced only after the percentage was taken from the old point. The time is that of applying,
  // not of reading the processes.
  runtime.lastSamplePoint = current;
  runtime.apply(update);
}

}  // namespace vorlix

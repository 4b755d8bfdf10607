/*
 * Lists the processes under a pane's shell and lets the user end one. A refresh raises the loading
 * flag and spawns a coroutine that builds the rows through a blocking call, then hands them to
 * apply on the main thread. A kill records the pid, signals it and schedules a refresh, and apply
 * forgets recorded pids that are no longer listed, so the next kill of such a number starts gently
 * again.
 */
#include "terminal/runtime/ProcessTreeViewModel.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "base/AwaitBlocking.h"
#include "terminal/runtime/ProcessSampler.h"

namespace vorlix {
namespace {

// Of internal linkage, so that its frame may hold the lambda.
Task<void> listTree(std::shared_ptr<ProcessTreeViewModel> model, const ProcessTable& table) {
  // The lambda refers to the coroutine's own parameters, which live in its frame until the listing
  // is done. The shared pointer there keeps the model alive meanwhile, but the table is a plain
  // reference and must outlive the task.
  const auto load = [&model, &table] { return ProcessTreeViewModel::loadNodes(model->rootPid(), table); };
  std::vector<ProcessTreeViewModel::Node> listed = co_await awaitBlocking(Qos::userInitiated, load);
  model->apply(std::move(listed));
}

}  // namespace

std::shared_ptr<ProcessTreeViewModel> ProcessTreeViewModel::make(std::int32_t rootPid, const ProcessTable& table,
                                                                  MainQueue& queue) {
  return std::shared_ptr<ProcessTreeViewModel>(new ProcessTreeViewModel(rootPid, table, queue));
}

ProcessTreeViewModel::ProcessTreeViewModel(std::int32_t rootPid, const ProcessTable& table, MainQueue& queue)
    : root_pid_(rootPid), table_(table), queue_(queue) {}

void ProcessTreeViewModel::refresh() {
  assertMainThread("ProcessTreeViewModel::refresh");
  loading.set(true);
  // Overlapping listings are neither cancelled nor serialized: the last
  // to end sets the rows.
  static_cast<void>(spawn(listTree(shared_from_this(), table_), TaskContext(queue_)));
}

void ProcessTreeViewModel::kill(std::int32_t pid) {
  assertMainThread("ProcessTreeViewModel::kill");
  // The insert fails when the pid is already recorded, so a first kill sends SIGTERM and a second,
  // with the process still listed, sends SIGKILL.
  const bool terminated_before = !terminated_pids_.insert(pid).second;
  table_.signal(pid, terminated_before ? SIGKILL : SIGTERM);
  // The weak pointer keeps a waiting refresh from holding the model; if it is gone by then,
  // nothing happens.
  queue_.postAfter(refreshAfterKill, [weak = weak_from_this()] {
    if (const auto model = weak.lock()) model->refresh();
  });
}

void ProcessTreeViewModel::apply(std::vector<Node> listed) {
  assertMainThread("ProcessTreeViewModel::apply");
  // A pid that left the tree and comes back is another process.
  std::erase_if(terminated_pids_, [&listed](std::int32_t pid) {
    return std::none_of(listed.begin(), listed.end(), [pid](const Node& node) { return node.id == pid; });
  });
  // The rows are moved away here, so the pids above must be compared first. The flag falls last,
  // when the new rows are already in place.
  nodes.set(std::move(listed));
  loading.set(false);
}

std::vector<ProcessTreeViewModel::Node> ProcessTreeViewModel::loadNodes(std::int32_t rootPid,
                                                                        const ProcessTable& table) {
  std::vector<Node> rows;
  if (rootPid < 1) return rows;
  const ProcessSampler sampler(table);
  const ProcessSampler::ChildrenMap children = ProcessSampler::childrenByParent(sampler.listProcesses());
  // Breadth first; a pid seen before is not walked again, however the
  // table loops.
  std::unordered_map<std::int32_t, int> depths{{rootPid, 0}};
  std::deque<std::int32_t> queue{rootPid};
  std::vector<std::int32_t> order;
  while (!queue.empty()) {
    const std::int32_t pid = queue.front();
    queue.pop_front();
    order.push_back(pid);
    const auto entry = children.find(pid);
    if (entry == children.end()) continue;
    for (const std::int32_t child : entry->second) {
      // The first depth found stays, and breadth first that is the shortest way from the root.
      if (depths.emplace(child, depths[pid] + 1).second) queue.push_back(child);
    }
  }
  constexpr double bytes_per_mebibyte = 1'048'576;
  for (const std::int32_t pid : order) {
    std::optional<ProcessSampler::Sample> sample = sampler.sample(pid, true);
    // An unreadable process loses its row, but its children keep theirs at their own depth: rows
    // at depth 0 and 2 may follow each other.
    if (!sample) continue;
    rows.push_back({.id = pid,
                    .depth = depths[pid],
                    .command = std::move(sample->command),
                    .argv = std::move(sample->argvString),
                    .cpuPercent = std::nullopt,
                    .rssMB = static_cast<double>(sample->rss) / bytes_per_mebibyte});
  }
  return rows;
}

std::string ProcessTreeViewModel::indent(int depth) {
  if (depth < 1) return "";
  // Depth 2 gives four blanks and the corner.
  return std::string(static_cast<std::size_t>(depth) * 2, ' ') + "\u2514";
}

std::string ProcessTreeViewModel::memoryText(double rssMB) {
  char text[64];
  // Rounds to whole units, so 12.6 reads "13 MB" and 0.4 reads "0 MB".
  std::snprintf(text, sizeof text, "%.0f MB", rssMB);
  return text;
}

std::string ProcessTreeViewModel::killHelp(const Node& node) {
  return "Kill " + node.command + " (pid " + std::to_string(node.id) + ")";
}

}  // namespace vorlix

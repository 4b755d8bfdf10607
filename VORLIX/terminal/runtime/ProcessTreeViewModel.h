#pragma once

// The process tree of one pane's shell, as its popover shows it: the rows of
// a breadth-first walk with each process's memory, a loading flag, and a
// kill action that asks a process to end and forces it on a second press.
// Listing runs off the main thread; everything else is on it. A listing
// keeps the model alive until it is applied, shown or not.

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "base/MainQueue.h"
#include "base/Published.h"
#include "platform/ProcessTable.h"

namespace vorlix {

class ProcessTreeViewModel : public std::enable_shared_from_this<ProcessTreeViewModel> {
 public:
  struct Node {
    std::int32_t id = 0;
    // 0 for the shell, 1 for its children, and so on.
    int depth = 0;
    std::string command;
    std::optional<std::string> argv;
    // Never measured here.
    std::optional<double> cpuPercent;
    double rssMB = 0;

    friend bool operator==(const Node&, const Node&) = default;
  };

  static constexpr std::chrono::milliseconds refreshAfterKill{400};

  static std::shared_ptr<ProcessTreeViewModel> make(std::int32_t rootPid,
                                                    const ProcessTable& table = ProcessTable::system(),
                                                    MainQueue& queue = MainQueue::shared());

  std::int32_t rootPid() const { return root_pid_; }
  // The pids sent the terminate signal and listed since.
  const std::set<std::int32_t>& terminatedPids() const { return terminated_pids_; }

  // Lists the tree again; `loading` holds until a listing is applied.
  void refresh();
  // Terminates the process, kills it when it was terminated before, and
  // refreshes a moment later.
  void kill(std::int32_t pid);
  void apply(std::vector<Node> listed);

  // The rows of the tree under `rootPid` (nothing for a root below 1),
  // parents before children, without the processes that cannot be read.
  static std::vector<Node> loadNodes(std::int32_t rootPid, const ProcessTable& table);

  // A row's texts: its indent ("" at the root, else two blanks per level and
  // the corner), its memory, and its kill button's help.
  static std::string indent(int depth);
  static std::string memoryText(double rssMB);
  static std::string killHelp(const Node& node);

  Published<std::vector<Node>> nodes;
  Published<bool> loading{true};

 private:
  ProcessTreeViewModel(std::int32_t rootPid, const ProcessTable& table, MainQueue& queue);

  std::int32_t root_pid_;
  const ProcessTable& table_;
  MainQueue& queue_;
  std::set<std::int32_t> terminated_pids_;
};

}  // namespace vorlix

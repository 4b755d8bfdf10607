#pragma once

// The operating system's process information: the process table, what a
// process reports about itself, and signals to a process. A process is read
// through an open handle, so that everything read through one handle
// belongs to the same process even when it exits and its pid is given to
// another meanwhile. Every call may come from any thread.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vorlix {

struct ProcessPair {
  std::int32_t pid = 0;
  std::int32_t ppid = 0;

  friend bool operator==(const ProcessPair&, const ProcessPair&) = default;
};

struct TaskInfo {
  std::int32_t ppid = 0;
  // The kernel's short name, at most 15 bytes.
  std::string command;
  // User and system time together.
  std::uint64_t cpuTimeNs = 0;
  std::uint64_t residentBytes = 0;
  // Whole seconds since 1970.
  std::int64_t startTime = 0;
  // The process that leads its session: a terminal's shell, for the
  // processes of its terminal.
  std::int32_t session = 0;

  friend bool operator==(const TaskInfo&, const TaskInfo&) = default;
};

// The strings a process was started with, as it holds them now.
struct ArgumentArea {
  std::vector<std::string> arguments;
  // "NAME=value" strings; empty when they cannot be read (another user's
  // process), while the arguments stand.
  std::vector<std::string> environment;

  friend bool operator==(const ArgumentArea&, const ArgumentArea&) = default;
};

class ProcessTable {
 public:
  // One process, held while the handle lives.
  class Process {
   public:
    virtual ~Process() = default;
    // Nothing when the process has ended or refuses the query.
    virtual std::optional<TaskInfo> taskInfo() const = 0;
    // Nothing when its arguments cannot be read.
    virtual std::optional<ArgumentArea> argumentArea() const = 0;
  };

  virtual ~ProcessTable() = default;

  // Every process with its parent, in the table's order; empty when the
  // table cannot be read.
  virtual std::vector<ProcessPair> listProcesses() const = 0;
  // The process's children, whichever of its threads started them: empty
  // once it has ended; nothing when the system tells children only through
  // the whole table.
  virtual std::optional<std::vector<std::int32_t>> children(std::int32_t pid) const = 0;
  // Nothing when no process has that pid.
  virtual std::unique_ptr<Process> open(std::int32_t pid) const = 0;
  // To the process alone, never a group; whether it arrived is not told.
  virtual void signal(std::int32_t pid, int signal) const = 0;

  // The system's table, /proc.
  static const ProcessTable& system();
};

}  // namespace vorlix

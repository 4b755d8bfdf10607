#pragma once

// vorlix-pane-record's run of a command in a pane made through the bridge,
// as the application makes one: the app and surface wrappers, the
// notification centre, the pane runtimes and the command history store.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "terminal/intel/CommandProvenance.h"

namespace nimbrel::tools {

// A command for the pane's queue, with how it runs.
struct QueuedCommand {
  std::string text;
  bool stopOnError = false;
  bool pressEnter = true;
};

struct PaneBridgeRun {
  std::vector<std::string> command;
  std::filesystem::path config;
  std::uint16_t cols = 80;
  std::uint16_t rows = 24;
  // Each typed as a paste followed by Enter, in order; marked first with
  // `mark` when given.
  std::vector<std::string> typed;
  std::optional<vorlix::CommandProvenance> mark;
  // Enqueued in order with the provenance queue, the first sent at once;
  // without `records` the run ends once the queue is empty and every
  // command it typed has been recorded.
  std::vector<QueuedCommand> queued;
  // Stop once this many commands were recorded and the queue has settled;
  // none waits for the command to exit.
  std::optional<std::size_t> records;
  std::chrono::milliseconds timeout{60000};
  bool json = false;
  bool printScreen = false;
};

// The exit status: 0 once the records are there or the command exited, 1
// when the pane cannot run or the timeout came first.
int runThroughBridge(const PaneBridgeRun& run);

}  // namespace nimbrel::tools

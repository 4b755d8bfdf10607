#pragma once

// Whether text typed into the palette's query reads as a shell command or as
// a sentence for the agent. The names of commands start as the shell
// builtins; the first lookup starts one background scan of the executable
// folders, whose names join the set when it ends. Lookups answer from the
// set at that moment and never wait for the disk.

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/Environment.h"

namespace vorlix {

class TerminalInputCommandIndex {
 public:
  using Names = std::set<std::string, std::less<>>;
  using WordSet = std::set<std::string_view, std::less<>>;
  // Runs work on a background thread.
  using Submit = std::function<void(std::function<void()>)>;

  // The process's environment, scanned at utility priority. Never destroyed.
  static TerminalInputCommandIndex& shared();

  TerminalInputCommandIndex(Environment environment, Submit submit);
  TerminalInputCommandIndex(const TerminalInputCommandIndex&) = delete;
  TerminalInputCommandIndex& operator=(const TerminalInputCommandIndex&) = delete;

  // Exact comparison (callers pass lower-cased names). From any thread;
  // starts the scan when none was started.
  bool isKnownCommand(std::string_view name);
  void startScanIfNeeded();
  // Starts the scan when needed and blocks until its names are merged.
  void waitForScan();
  // A copy of the names known now.
  Names names() const;

  // True when the text reads as natural language meant for the agent.
  static bool classify(std::string_view text, const std::function<bool(std::string_view)>& isCommand);
  static bool hasShellSyntax(std::string_view trimmedText);
  // Stop words among the words that look like prose, 0 when none does.
  static double stopWordRatio(const std::vector<std::string>& words);

  // The lower-cased names of the executable non-folders in PATH's folders
  // and the usual binary folders; folders that cannot be listed are skipped.
  static Names scanExecutables(const Environment& environment);

  static const WordSet& shellBuiltins();
  static const WordSet& knownCommandWords();
  static const WordSet& questionLeadWords();
  static const WordSet& stopWords();

 private:
  // Shared with the scan, which holds it weakly so a dropped index is never
  // touched after its end.
  struct State {
    mutable std::mutex lock;
    std::condition_variable merged;
    Names names;
    bool scanned = false;
    bool scanFinished = false;
  };

  Environment environment_;
  Submit submit_;
  std::shared_ptr<State> state_;
};

}  // namespace vorlix

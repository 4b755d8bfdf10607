#pragma once

// What the quick switcher's choices do to the pane it opened over: type a
// command into it or into a new split beside it, or change its folder or a
// new split's. Typed paths are single-quoted and never hold a control
// character. Main thread.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "terminal/palette/QuickSwitcherOptions.h"

namespace vorlix {

// A pane as the switcher acts on it.
class QuickSwitcherTarget {
 public:
  virtual ~QuickSwitcherTarget() = default;
  // Takes the keyboard focus and, on the next turn, types `text` (when not
  // empty) and Enter, then calls `typed`. Nothing for a pane whose core
  // surface is gone.
  virtual void typeCommand(std::string text, std::function<void()> typed) = 0;
  // A new pane to its right; none without a window or controller, or when
  // the split is refused.
  virtual std::shared_ptr<QuickSwitcherTarget> splitRight() = 0;
};

class QuickSwitcherRunner {
 public:
  // How long a new split is given before it is typed into.
  static constexpr std::chrono::milliseconds newSplitDelay{150};

  struct Services {
    // Runs the function that long later on the main queue.
    std::function<void(std::chrono::milliseconds, std::function<void()>)> after;
    // The command moves to the head of the recent list.
    std::function<void(const std::string&)> record;
    std::function<void()> beep;
  };

  QuickSwitcherRunner(std::shared_ptr<QuickSwitcherTarget> pane, Services services);

  // "cd " and the path in single quotes, each quote in it as '\'' and each
  // backslash as '\\'; none for a path holding a C0 or C1 control character
  // or DEL, which would end or break the line the shell reads.
  static std::optional<std::string> changeDirectoryCommand(std::string_view path);

  // Recorded once typed.
  void runHere(const std::string& command) const;
  // In the pane itself when no split comes.
  void runInNewSplit(const std::string& command) const;
  // Not recorded.
  void changeDirectory(const std::string& folder) const;
  // Nowhere when no split comes, or for an empty path.
  void openFolderInNewSplit(const std::string& folder) const;

  // The switcher's actions, those on the pane carried out here.
  QuickSwitcherActions actions(std::function<void(std::uintptr_t)> presentPane,
                               std::function<void(const UUID&)> openProject) const;

 private:
  void run(QuickSwitcherTarget& pane, const std::string& command) const;
  void changeDirectory(QuickSwitcherTarget& pane, const std::string& folder) const;

  std::shared_ptr<QuickSwitcherTarget> pane_;
  Services services_;
};

}  // namespace vorlix

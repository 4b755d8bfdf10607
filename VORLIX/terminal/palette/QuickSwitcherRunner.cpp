/*
 * Turns a choice made in the switcher into text typed at a pane. Commands go through `run`, which
 * records them, and folders through the two-argument `changeDirectory`, which quotes the path or
 * beeps. The split variants ask the pane for a neighbour first and type into it only after
 * `newSplitDelay`. Delayed calls and the pane callbacks from `actions` hold a copy of the runner,
 * so they do not need the original object to stay alive.
 */
#include "terminal/palette/QuickSwitcherRunner.h"

#include <utility>

#include "base/Logger.h"
#include "base/Utf8.h"

namespace vorlix {

namespace {

constexpr Logger switcher_log{"QuickSwitcher"};

}  // namespace

QuickSwitcherRunner::QuickSwitcherRunner(std::shared_ptr<QuickSwitcherTarget> pane, Services services)
    : pane_(std::move(pane)), services_(std::move(services)) {}

std::optional<std::string> QuickSwitcherRunner::changeDirectoryCommand(std::string_view path) {
  if (containsControlCharacter(path)) return std::nullopt;
  // A quote or backslash leaves the quotes and comes back escaped: fish
  // reads \\ and \' inside single quotes as escapes, the POSIX shells do
  // not, and outside them every shell reads both alike.
  std::string command = "cd '";
  for (const char c : path) {
    if (c == '\'') {
      // Closes the quotes, adds an escaped quote and reopens them: it's becomes it'\''s, which the
      // shell joins into one word.
      command += "'\\''";
    } else if (c == '\\') {
      command += "'\\\\'";
    } else {
      command += c;
    }
  }
  return command + "'";
}

void QuickSwitcherRunner::run(QuickSwitcherTarget& pane, const std::string& command) const {
  // The callback owns copies of the record function and the command, because it is called on a
  // later turn, after this call has returned.
  pane.typeCommand(command, [record = services_.record, command] { record(command); });
}

void QuickSwitcherRunner::changeDirectory(QuickSwitcherTarget& pane, const std::string& folder) const {
  const std::optional<std::string> command = changeDirectoryCommand(folder);
  if (!command) {
    switcher_log.error("refusing to type a path containing control characters");
    services_.beep();
    return;
  }
  pane.typeCommand(*command, [] {});
}

void QuickSwitcherRunner::runHere(const std::string& command) const { run(*pane_, command); }

void QuickSwitcherRunner::runInNewSplit(const std::string& command) const {
  const std::shared_ptr<QuickSwitcherTarget> split = pane_->splitRight();
  if (!split) {
    run(*pane_, command);
    return;
  }
  // Capturing the split's shared pointer keeps it alive through the delay.
  services_.after(newSplitDelay, [this_ = *this, split, command] { this_.run(*split, command); });
}

void QuickSwitcherRunner::changeDirectory(const std::string& folder) const { changeDirectory(*pane_, folder); }

void QuickSwitcherRunner::openFolderInNewSplit(const std::string& folder) const {
  if (folder.empty()) return;
  // Refused before a split is made for it.
  if (!changeDirectoryCommand(folder)) {
    // Called for its refusal branch: the path fails the same check again, which logs and beeps
    // without typing.
    changeDirectory(*pane_, folder);
    return;
  }
  const std::shared_ptr<QuickSwitcherTarget> split = pane_->splitRight();
  // Unlike a command, a folder change does not fall back to the original pane.
  if (!split) return;
  services_.after(newSplitDelay, [this_ = *this, split, folder] { this_.changeDirectory(*split, folder); });
}

QuickSwitcherActions QuickSwitcherRunner::actions(std::function<void(std::uintptr_t)> presentPane,
                                                  std::function<void(const UUID&)> openProject) const {
  return {.presentPane = std::move(presentPane),
          .openProject = std::move(openProject),
          .changeDirectory = [this_ = *this](const std::string& folder) { this_.changeDirectory(folder); },
          .openFolderInNewSplit = [this_ = *this](const std::string& folder) { this_.openFolderInNewSplit(folder); },
          .runHere = [this_ = *this](const std::string& command) { this_.runHere(command); },
          .runInNewSplit = [this_ = *this](const std::string& command) { this_.runInNewSplit(command); }};
}

}  // namespace vorlix

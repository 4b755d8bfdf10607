#pragma once

// What the terminal palette's commands do to the pane it opened over: type
// a command with or without Enter, or open a split to its right and, a
// moment later, perform a binding action or change folder in the new pane.
// Nothing falls back to the palette's pane when no split comes. Keyboard
// focus never moves. Main thread.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace vorlix {

// A pane as the palette acts on it; every call does nothing once the
// pane's core surface is gone.
class TerminalPalettePane {
 public:
  virtual ~TerminalPalettePane() = default;
  virtual void sendText(const std::string& text) = 0;
  // The Enter key pressed and released, without modifiers or text.
  virtual void pressEnter() = 0;
  virtual void performBindingAction(const std::string& action) = 0;
  // A new pane to its right sharing its space half and half; none without
  // a window or terminal controller, or when the split is refused.
  virtual std::shared_ptr<TerminalPalettePane> splitRight() = 0;
};

class TerminalPaletteRunner {
 public:
  // How long a new split is given before it is acted on.
  static constexpr std::chrono::milliseconds newSplitDelay{150};
  static constexpr const char* gitHubTokenSignIn = "gh auth login --with-token";

  // Runs the function that long later on the main queue.
  using After = std::function<void(std::chrono::milliseconds, std::function<void()>)>;

  TerminalPaletteRunner(std::shared_ptr<TerminalPalettePane> pane, After after);

  void runActionInNewSplit(const std::string& action) const;
  // The split opens even without a folder; then nothing is typed into it.
  void openFolderInNewSplit(const std::optional<std::string>& folder) const;
  // An empty command types nothing, though Enter may still be pressed.
  void runCommand(const std::string& command, bool sendReturn) const;
  void signInGitHubWithToken() const;

 private:
  void inNewSplit(std::function<void(TerminalPalettePane&)> then) const;

  std::shared_ptr<TerminalPalettePane> pane_;
  After after_;
};

}  // namespace vorlix

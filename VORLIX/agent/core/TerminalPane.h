#pragma once

// A terminal pane as the agent's tools see it, whatever shows it: the
// window's surface view, or a test's stand-in. Main thread.

#include <optional>
#include <string>

#include "base/UUID.h"

namespace vorlix {

class TerminalPane {
 public:
  virtual ~TerminalPane() = default;

  virtual UUID id() const = 0;
  // The working folder, when the shell reported one.
  virtual std::optional<std::string> pwd() const = 0;
  virtual std::string title() const = 0;
  // The user marked it read-only.
  virtual bool isReadOnly() const = 0;
  // Not read-only, and its terminal still runs.
  virtual bool acceptsInput() const = 0;
  // The visible screen's text; none when it cannot be read.
  virtual std::optional<std::string> visibleContents() const = 0;
  // The whole screen's text, scrollback included.
  virtual std::optional<std::string> screenContents() const = 0;
  // As if pasted; nothing while the pane takes no input.
  virtual void typeText(const std::string& text) = 0;
  // The text, then Enter when asked; nothing while the pane takes no input.
  virtual void send(const std::string& text, bool pressEnter) = 0;
  // Its tool no longer holds it; the surface view has nothing to do then.
  virtual void didDetach() = 0;
};

}  // namespace vorlix

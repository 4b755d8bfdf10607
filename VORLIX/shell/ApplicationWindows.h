#pragma once

// The application's windows as its delegate sees them: the desktop's view
// of them in the application's window order, the terminal windows, and what
// the delegate asks of them. The interface implements it. Main thread.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vorlix {

// Posted, with no sender, whenever another window becomes the key window.
inline constexpr std::string_view windowDidBecomeKeyNotification = "vorlix.windowDidBecomeKey";

// Stays a window's for its life and is never reused; 0 is none.
using WindowHandle = std::uint64_t;

struct ApplicationWindow {
  WindowHandle window = 0;
  bool visible = false;
  bool fullScreen = false;
  // The selected window of its tab group; itself without one.
  WindowHandle selectedInGroup = 0;
};

class ApplicationWindows {
 public:
  virtual ~ApplicationWindows() = default;

  virtual std::vector<ApplicationWindow> windows() const = 0;
  virtual WindowHandle keyWindow() const = 0;
  virtual bool applicationIsActive() const = 0;
  virtual std::size_t terminalWindowCount() const = 0;

  // A new terminal window for the core app, with no base configuration.
  virtual void openTerminalWindow() = 0;
  virtual void closeAllWindows() = 0;
  virtual void quitApplication() = 0;
  // The desktop has no application hide: a hidden window is minimised.
  virtual void minimise(WindowHandle window) = 0;
  // Each does nothing for a window that is gone.
  virtual void orderFront(WindowHandle window) = 0;
  virtual void makeKey(WindowHandle window) = 0;
  virtual void activateApplication() = 0;
  // Raises and activates the first terminal window once it shows; when the
  // desktop keeps the focus elsewhere, the window asks for attention.
  virtual void bringToFront() = 0;
  // Ends the launcher's start-up notification of that identifier, which a
  // later launch forwards: its busy cursor stops.
  virtual void endStartupNotification(const std::string& startupId) = 0;
};

}  // namespace vorlix

#pragma once

// The application's windows for its delegate: the terminal windows, each a
// tab page of a frame run by its controller, and what the desktop knows of
// every top-level window. While it lives, the controllers' windows are
// made here and the desktop's windows are the frames' pages.

#include <memory>
#include <string>
#include <vector>

#include "shell/ApplicationWindows.h"
#include "ui/terminal/windows/QtWindowSystem.h"

class QWidget;

namespace vorlix {
class App;
class ExpiringUndoManager;
class SurfaceViewModel;
}  // namespace vorlix

namespace vorlix::ui {

class TabPage;

class TerminalWindows final : public ApplicationWindows {
 public:
  TerminalWindows();
  ~TerminalWindows() override;
  TerminalWindows(const TerminalWindows&) = delete;
  TerminalWindows& operator=(const TerminalWindows&) = delete;

  // The core app its windows are made for, and the undo manager their
  // controllers share; until then none opens.
  void useApp(std::weak_ptr<App> app, ExpiringUndoManager& undoManager);
  // The panes of the terminal windows, in window order and each window's in
  // leaf order.
  std::vector<std::shared_ptr<SurfaceViewModel>> panes() const;

  // A frame's tabs are its windows, the selected one the group's.
  std::vector<ApplicationWindow> windows() const override;
  WindowHandle keyWindow() const override;
  bool applicationIsActive() const override;
  std::size_t terminalWindowCount() const override;
  // A window of the controllers' own opening, without a base configuration
  // or parent.
  void openTerminalWindow() override;
  // Closes them and frees their controllers; their surfaces go on the next
  // main-queue turn.
  void closeAllWindows() override;
  void quitApplication() override;
  void minimise(WindowHandle window) override;
  void orderFront(WindowHandle window) override;
  void makeKey(WindowHandle window) override;
  void activateApplication() override;
  void bringToFront() override;
  void endStartupNotification(const std::string& startupId) override;

 private:
  // The top-level window of a handle, and the tab page it names in a frame.
  struct Target {
    QWidget* window = nullptr;
    TabPage* page = nullptr;
  };
  Target targetOf(WindowHandle handle) const;

  QtWindowSystem window_system_;
  std::weak_ptr<App> app_;
};

// The window's handle, given when the window is first asked about.
WindowHandle handleOf(QWidget* window);

}  // namespace vorlix::ui

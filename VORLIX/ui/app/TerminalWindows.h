#pragma once

// The application's windows for its delegate: the terminal windows it opens
// (one pane each, until terminal windows have tabs and splits), and what the
// desktop knows of every top-level window.

#include <QtCore/QPointer>
#include <memory>
#include <vector>

#include "shell/ApplicationWindows.h"

class QMainWindow;
class QWidget;

namespace vorlix {
class App;
class SurfaceViewModel;
}  // namespace vorlix

namespace vorlix::ui {

class TerminalWindows final : public ApplicationWindows {
 public:
  TerminalWindows();
  ~TerminalWindows() override;

  // The core app its windows are made for; until then none opens.
  void useApp(std::weak_ptr<App> app);
  // The panes of the open terminal windows, in the order they opened.
  std::vector<std::shared_ptr<SurfaceViewModel>> panes() const;

  std::vector<ApplicationWindow> windows() const override;
  WindowHandle keyWindow() const override;
  bool applicationIsActive() const override;
  std::size_t terminalWindowCount() const override;
  void openTerminalWindow() override;
  // Closes and frees them; their surfaces go on the next main-queue turn.
  void closeAllWindows() override;
  void quitApplication() override;
  void minimise(WindowHandle window) override;
  void orderFront(WindowHandle window) override;
  void makeKey(WindowHandle window) override;
  void activateApplication() override;
  void bringToFront() override;

 private:
  struct TerminalWindow {
    std::unique_ptr<QMainWindow> window;
    std::weak_ptr<SurfaceViewModel> pane;
  };

  // Windows closed by the user are no terminal windows any more.
  std::vector<TerminalWindow*> openWindows() const;
  QWidget* windowOf(WindowHandle handle) const;

  std::weak_ptr<App> app_;
  std::vector<std::unique_ptr<TerminalWindow>> terminal_windows_;
};

// The window's handle, given when the window is first asked about.
WindowHandle handleOf(QWidget* window);

}  // namespace vorlix::ui

#pragma once

// What the test control knows of the application's top-level windows, seen
// through an event filter on the application while it runs: their ids ("w1",
// "w2", ... in the order they are first seen), which was shown last, and the
// frames they paint, counted by the FrameCounter.

#include <QtCore/QObject>
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace vorlix::ui {

class WindowWatch : public QObject {
 public:
  WindowWatch();
  ~WindowWatch() override;

  // The top-level windows and dialogs that have been shown, in the order of
  // their ids.
  std::vector<QWidget*> windows();
  std::string idOf(QWidget* window);
  // The window that has focus, else the visible one shown last; or null.
  QWidget* activeWindow();
  QWidget* shownLast();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::uint64_t numberOf(QWidget* window);

  std::uint64_t windows_seen_ = 0;
  std::uint64_t shows_ = 0;
};

}  // namespace vorlix::ui

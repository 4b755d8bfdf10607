/*
 * Drives the registry through its static functions, opening windows the way a caller does and
 * reading the identifier lists after a close, a hide, a replacement or a destruction. The registry
 * is shared by all the tests, so each has to leave it empty: the checks for empty lists hold only
 * if no earlier test left a window behind.
 */
#include "ui/kit/DetachedWindow.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QWidget>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

namespace {

using vorlix::ui::DetachedWindow;

constexpr const char* historyId = "activity.history";

// The activity history's way of opening: the open window when there is
// one, else a new one registered.
class HistoryOpener {
 public:
  QWidget* open() {
    if (QWidget* existing = DetachedWindow::window(historyId)) {
      existing->raise();
      return existing;
    }
    windows_.push_back(std::make_unique<QWidget>());
    QWidget* created = windows_.back().get();
    DetachedWindow::registerWindow(*created, historyId);
    created->show();
    return created;
  }

  std::size_t made() const { return windows_.size(); }

 private:
  // Owns the closed windows too, so a closed one stays a live object: the first test can show it
  // again, and the second window cannot be given its address.
  std::vector<std::unique_ptr<QWidget>> windows_;
};

std::vector<std::string> registered() { return {historyId}; }

TEST(DetachedWindow, OpeningTwiceShowsOneWindowAndClosingForgetsItInBothTables) {
  HistoryOpener opener;
  QWidget* first = opener.open();
  EXPECT_EQ(opener.open(), first);
  EXPECT_EQ(opener.made(), 1u);
  EXPECT_EQ(DetachedWindow::windowIds(), registered());
  EXPECT_EQ(DetachedWindow::watchedIds(), registered());

  first->close();
  EXPECT_EQ(DetachedWindow::window(historyId), nullptr);
  EXPECT_TRUE(DetachedWindow::windowIds().empty());
  EXPECT_TRUE(DetachedWindow::watchedIds().empty());

  QWidget* second = opener.open();
  EXPECT_NE(second, first);
  EXPECT_EQ(opener.made(), 2u);
  // The first window's old watcher is gone: its events forget nothing.
  first->show();
  first->close();
  EXPECT_EQ(DetachedWindow::window(historyId), second);
  // Leaves both tables empty for the tests that follow.
  DetachedWindow::forget(historyId);
}

TEST(DetachedWindow, HiddenOrMinimisedWindowsStayRegistered) {
  HistoryOpener opener;
  QWidget* window = opener.open();
  window->hide();
  EXPECT_EQ(DetachedWindow::window(historyId), window);
  window->showMinimized();
  EXPECT_EQ(DetachedWindow::window(historyId), window);
  EXPECT_EQ(DetachedWindow::watchedIds(), registered());
  DetachedWindow::forget(historyId);
  EXPECT_TRUE(DetachedWindow::windowIds().empty());
  EXPECT_TRUE(DetachedWindow::watchedIds().empty());
}

TEST(DetachedWindow, ADestroyedWindowIsForgotten) {
  auto window = std::make_unique<QWidget>();
  DetachedWindow::registerWindow(*window, "agent.sessionDiff.picker");
  // The window is destroyed without a call to close(), so its destruction alone has to remove the
  // entry.
  window.reset();
  EXPECT_EQ(DetachedWindow::window("agent.sessionDiff.picker"), nullptr);
  EXPECT_TRUE(DetachedWindow::windowIds().empty());
  EXPECT_TRUE(DetachedWindow::watchedIds().empty());
}

TEST(DetachedWindow, AReplacedWindowClosingLeavesItsSuccessorRegistered) {
  QWidget older;
  QWidget newer;
  DetachedWindow::registerWindow(older, historyId);
  DetachedWindow::registerWindow(newer, historyId);
  older.show();
  // `older` lost the identifier when `newer` was registered, so its close must not remove an entry
  // that now names another window.
  older.close();
  EXPECT_EQ(DetachedWindow::window(historyId), &newer);
  EXPECT_EQ(DetachedWindow::watchedIds(), registered());
  newer.show();
  newer.close();
  EXPECT_TRUE(DetachedWindow::windowIds().empty());
  EXPECT_TRUE(DetachedWindow::watchedIds().empty());
}

}  // namespace

#pragma once

// A sidebar's host: it holds the sidebar's content, made by a rebuild
// callback, and makes it afresh once its window is really on screen
// (visible, not minimised or covered, the view wider than zero), and again
// for the first four size changes after that, by which time the window has
// settled; later size changes only lay the content out. Moving to another
// window starts over.

#include <functional>
#include <memory>
#include <vector>

#include <QtGui/QWindow>
#include <QtWidgets/QWidget>

namespace vorlix::ui {

class SidebarHostingView : public QWidget {
 public:
  using Rebuild = std::function<std::unique_ptr<QWidget>()>;

  explicit SidebarHostingView(Rebuild root, QWidget* parent = nullptr);

  // Lays the content out at the current size, made afresh first when
  // `rebuild` is set.
  void refresh(bool rebuild);
  // Settles once the window is on screen.
  void settleIfNeeded();

  QWidget* content() const { return content_; }
  bool settledOnScreen() const { return settled_on_screen_; }
  int postShowRootRefreshes() const { return post_show_root_refreshes_; }

 protected:
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void followWindow();
  void settleOnNextTurn();

  QWidget* hosting_;
  Rebuild root_;
  QWidget* content_ = nullptr;
  QSize last_laid_out_size_{0, 0};
  bool settled_on_screen_ = false;
  int post_show_root_refreshes_ = 0;
  // Cleared by the window's going, which the observers include.
  QWindow* window_ = nullptr;
  std::vector<QMetaObject::Connection> window_observers_;
};

}  // namespace vorlix::ui

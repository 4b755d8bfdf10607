/*
 * Fills the view with content made by a callback, and makes that content afresh once the view is
 * on screen with some width and again at the first few size changes after that. Expose, visibility
 * and activation of the window lead to a check posted to the main queue, so a queue must be in
 * place; resizes lay out directly. A move to another window starts the settling and the count
 * over.
 */
#include "ui/kit/SidebarHostingView.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtWidgets/QVBoxLayout>

#include "base/MainQueue.h"

namespace vorlix::ui {

namespace {

// Size changes after settling that still make the content afresh.
constexpr int rebuilding_size_changes = 4;

}  // namespace

SidebarHostingView::SidebarHostingView(Rebuild root, QWidget* parent)
    : QWidget(parent), hosting_(new QWidget(this)), root_(std::move(root)) {
  auto* const layout = new QVBoxLayout(hosting_);
  layout->setContentsMargins(0, 0, 0, 0);
  // The release hands the content to Qt: the layout makes it a child of hosting_.
  content_ = root_().release();
  layout->addWidget(content_);
  followWindow();
}

void SidebarHostingView::refresh(bool rebuild) {
  // Noted for resizeEvent, which skips a size already laid out here and so spends no rebuild on
  // it.
  last_laid_out_size_ = size();
  if (rebuild) {
    QWidget* const fresh = root_().release();
    // replaceWidget gives back the old layout item, which is the caller's to delete; the old
    // widget is not deleted with it.
    delete hosting_->layout()->replaceWidget(content_, fresh);
    // The old content may be the one whose event led here.
    content_->hide();
    content_->deleteLater();
    content_ = fresh;
  }
  hosting_->setGeometry(rect());
  hosting_->layout()->activate();
}

void SidebarHostingView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  if (size() == last_laid_out_size_) return;
  const bool rebuild = settled_on_screen_ && post_show_root_refreshes_ < rebuilding_size_changes;
  if (rebuild) ++post_show_root_refreshes_;
  refresh(rebuild);
}

void SidebarHostingView::settleIfNeeded() {
  if (settled_on_screen_ || window_ == nullptr) return;
  const QWindow::Visibility visibility = window_->visibility();
  const bool on_screen = visibility != QWindow::Hidden && visibility != QWindow::Minimized && window_->isExposed();
  // Leaves the view unsettled, so that a later window event tries again; until then resizes lay
  // out without a rebuild.
  if (!on_screen || width() <= 0) return;
  settled_on_screen_ = true;
  refresh(true);
}

bool SidebarHostingView::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  // A widget may get its native window only when it is shown, so Show is followed as well as a new
  // parent.
  if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) followWindow();
  return handled;
}

bool SidebarHostingView::eventFilter(QObject* watched, QEvent* event) {
  if (watched == window_ && event->type() == QEvent::Expose) settleOnNextTurn();
  return QWidget::eventFilter(watched, event);
}

// Observes the window the view is in now, when it is another than before.
void SidebarHostingView::followWindow() {
  QWindow* const now = window()->windowHandle();
  if (now == window_) return;
  for (const QMetaObject::Connection& observer : window_observers_) QObject::disconnect(observer);
  window_observers_.clear();
  if (window_) window_->removeEventFilter(this);
  window_ = now;
  settled_on_screen_ = false;
  post_show_root_refreshes_ = 0;
  if (window_ == nullptr) return;
  window_->installEventFilter(this);
  window_observers_.push_back(QObject::connect(window_, &QObject::destroyed, this, [this] { window_ = nullptr; }));
  window_observers_.push_back(
      QObject::connect(window_, &QWindow::visibilityChanged, this, [this] { settleOnNextTurn(); }));
  window_observers_.push_back(QObject::connect(window_, &QWindow::activeChanged, this, [this] { settleOnNextTurn(); }));
  settleOnNextTurn();
}

void SidebarHostingView::settleOnNextTurn() {
  // The view may be deleted before the post runs, which empties the QPointer. Several posts may
  // queue up for one showing; once one has settled the view, the others return at once.
  MainQueue::shared().post([view = QPointer(this)] {
    if (view) view->settleIfNeeded();
  });
}

}  // namespace vorlix::ui

/*
 * Keeps one content widget filling the wrapper and hands the zoom around it to the page when the
 * content is PageZoomable. Resizing, showing, a new parent, new content and a zoom change all end
 * in relayout(), which reads the factor from the parent afresh. Content leaves through release(),
 * whether setContent() swaps it or another widget takes it away.
 */
#include "ui/terminal/windows/WebViewZoomView.h"

#include <QtCore/QEvent>
#include <QtCore/QPointer>

#include "base/MainQueue.h"
#include "terminal/windows/WindowZoom.h"
#include "ui/kit/WindowZoomFactor.h"

namespace vorlix::ui {

WebViewZoomView::WebViewZoomView(QWidget* parent) : QWidget(parent) {
  zoom_changes_.observe(WindowZoom::didChangeNotification, nullptr, [this](const Notification&) {
    // After the container around it took the new zoom.
    MainQueue::shared().post([self = QPointer<WebViewZoomView>(this)] {
      if (self) self->relayout();
    });
  });
}

void WebViewZoomView::setContent(QWidget* content) {
  if (content == content_) return;
  if (content_ != nullptr) {
    QWidget* const old = content_;
    // Must come before the parent is taken away: otherwise the event filter would release the
    // content by itself, and this call would find content_ null.
    release();
    old->setParent(nullptr);
  }
  content_ = content;
  if (content_ == nullptr) return;
  // release() disconnects this again, or the end of an old content would clear the pointer to its
  // successor.
  content_destroyed_ = connect(content_, &QObject::destroyed, this, [this] { content_ = nullptr; });
  content_->setParent(this);
  content_->installEventFilter(this);
  content_->show();
  relayout();
}

void WebViewZoomView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void WebViewZoomView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  relayout();
}

// Moving into another window's content is this wrapper's move to a window.
bool WebViewZoomView::event(QEvent* event) {
  const bool handled = QWidget::event(event);
  if (event->type() == QEvent::ParentChange) relayout();
  return handled;
}

bool WebViewZoomView::eventFilter(QObject* watched, QEvent* event) {
  // Acts before the parent changes, so the page arrives at its new place with its own zoom
  // restored.
  if (watched == content_ && event->type() == QEvent::ParentAboutToChange) release();
  return QWidget::eventFilter(watched, event);
}

void WebViewZoomView::relayout() {
  if (content_ == nullptr) return;
  if (content_->geometry() != rect()) content_->setGeometry(rect());
  auto* const page = dynamic_cast<PageZoomable*>(content_);
  if (page == nullptr) return;
  // Outside zoomed content, or without a parent, the page keeps its zoom.
  const double scale = parentWidget() != nullptr ? zoomFactorOf(*parentWidget()) : 1.0;
  WindowZoom::applyPageScale(*page, scale);
}

void WebViewZoomView::release() {
  QWidget* const content = content_;
  content_ = nullptr;
  disconnect(content_destroyed_);
  content->removeEventFilter(this);
  if (auto* const page = dynamic_cast<PageZoomable*>(content)) WindowZoom::applyPageScale(*page, 1.0);
}

}  // namespace vorlix::ui

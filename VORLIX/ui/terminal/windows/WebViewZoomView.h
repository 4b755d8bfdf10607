#pragma once

// The wrapper of a web view in zoomed content. The window zoom reaches a
// web page through the web view's own page zoom, so that the page is laid
// out at its real width and stays sharp; the factor applied is remembered
// on the web view and given back when it leaves the wrapper. Any view can
// be wrapped; one that is PageZoomable is a web view. The zoom is followed
// one turn after it changes.

#include <QtWidgets/QWidget>

#include "base/Subscriptions.h"

namespace vorlix::ui {

class WebViewZoomView final : public QWidget {
 public:
  explicit WebViewZoomView(QWidget* parent = nullptr);

  QWidget* content() const { return content_; }
  // The same content again does nothing. The old content leaves without a
  // parent, its page zoom given back, and is the caller's again.
  void setContent(QWidget* content);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void relayout();
  // The content is leaving: its page gets its own zoom back.
  void release();

  // None again once it is destroyed.
  QWidget* content_ = nullptr;
  QMetaObject::Connection content_destroyed_;
  Subscriptions zoom_changes_;
};

}  // namespace vorlix::ui

/*
 * Brings the content in line with the zoom in one place, relayout(), which runs at construction,
 * on each resize and on each zoom notification. Every pass asks the provider for the current
 * factor and compares it with the one applied before. The content's rectangle is corrected each
 * time, while its property and font are touched only when the layout reports a change. Both size
 * methods read the factor last applied and do not ask the provider.
 */
#include "ui/terminal/windows/WindowZoomContainerView.h"

#include <QtGui/QFont>
#include <QtWidgets/QApplication>
#include <utility>

#include "terminal/windows/WindowZoom.h"
#include "ui/kit/WindowZoomFactor.h"

namespace vorlix::ui {

WindowZoomContainerView::WindowZoomContainerView(QWidget* content, ZoomProvider zoomProvider, QWidget* parent)
    : QWidget(parent), content_(content), zoom_provider_(std::move(zoomProvider)) {
  content_->setParent(this);
  content_->setGeometry(rect());
  // Set before the first relayout(), which may return early without reaching its own
  // setProperty().
  content_->setProperty(zoomFactorProperty, applied_zoom_);
  // Synchronously: the panes rescale on the next turn and read the factor
  // set here.
  zoom_changes_.observe(WindowZoom::didChangeNotification, nullptr, [this](const Notification&) { relayout(); });
  relayout();
}

std::optional<Size> WindowZoomContainerView::intrinsicContentSize(std::optional<Size> content) const {
  if (!content) return std::nullopt;
  const ZoomContainerGeometry::IntrinsicSize magnified =
      ZoomContainerGeometry::intrinsicSize({content->width, content->height}, applied_zoom_);
  return Size{*magnified.width, *magnified.height};
}

QSize WindowZoomContainerView::sizeHint() const {
  const QSize content = content_->sizeHint();
  // A negative side means no natural size and passes through; others round to the nearest pixel,
  // so 601 at 1.25 is 751.25 and gives 751.
  const auto magnified = [this](int side) { return side < 0 ? side : int(side * applied_zoom_ + 0.5); };
  return {magnified(content.width()), magnified(content.height())};
}

void WindowZoomContainerView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  relayout();
}

void WindowZoomContainerView::relayout() {
  const ZoomContainerGeometry::Layout layout =
      ZoomContainerGeometry::layout({double(width()), double(height())}, zoom_provider_(), applied_zoom_);
  applied_zoom_ = layout.appliedZoom;
  if (content_->geometry() != rect()) content_->setGeometry(rect());
  if (!layout.invalidates) return;
  content_->setProperty(zoomFactorProperty, applied_zoom_);
  if (applied_zoom_ == 1.0) {
    // Inherits the application's font again, and follows its changes.
    content_->setFont(QFont());
  } else {
    // Starts from the application's font, not the content's, so factors don't compound: 1.25
    // followed by 2.0 gives twice the size, not 2.5 times.
    QFont font = QApplication::font();
    // QFont reports a point size of -1 when its size was set in pixels, so the pixel size is
    // scaled then: 13 at 1.5 becomes 20.
    if (font.pointSizeF() > 0) {
      font.setPointSizeF(font.pointSizeF() * applied_zoom_);
    } else {
      font.setPixelSize(int(font.pixelSize() * applied_zoom_ + 0.5));
    }
    content_->setFont(font);
  }
  // sizeHint() depends on the factor, so the parent's layout has to ask for it again.
  updateGeometry();
  update();
}

}  // namespace vorlix::ui

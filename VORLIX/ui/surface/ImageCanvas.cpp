/*
 * Fills the widget with the background and draws the model's current image over it, repainting
 * whenever the model reports a new one. Only the first paint of each generation counts as a
 * painted frame; repaints of the same image, after an expose for example, do not.
 */
#include "ui/surface/ImageCanvas.h"

#include <QtGui/QImage>
#include <QtGui/QPainter>

#include "bridge/SurfaceViewModel.h"
#include "ui/surface/CanvasBackground.h"

namespace vorlix::ui {

ImageCanvas::ImageCanvas(SurfaceViewModel& model, QWidget* pane)
    : QWidget(pane), model_(model), painted_(pane), shown_(model.pixels.shown.connect([this] { update(); })) {
  // Qt no longer clears the widget first, so paintEvent() has to fill all of it.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageCanvas::paintEvent(QPaintEvent*) {
  const PixelFrame::Image& frame = model_.pixels.image();
  const bool fresh = !model_.pixels.empty() && frame.generation != painted_generation_;
  const std::uint64_t ticket = fresh ? painted_.begin() : 0;
  QPainter painter(this);
  painter.fillRect(rect(), canvasBackground(model_.derivedConfig.get(), *this));
  if (!model_.pixels.empty()) {
    // The QImage wraps the model's bytes without copying them, so they must stay in place until
    // the drawing is done.
    QImage image(frame.rgba.data(), int(frame.width), int(frame.height), int(frame.width) * 4,
                 QImage::Format_RGBA8888_Premultiplied);
    // One pixel of the frame is one of the device: never scaled.
    image.setDevicePixelRatio(devicePixelRatioF());
    painter.drawImage(QPointF(0, 0), image);
  }
  painter.end();
  if (!fresh) return;
  painted_generation_ = frame.generation;
  painted_.finish(ticket);
}

}  // namespace vorlix::ui

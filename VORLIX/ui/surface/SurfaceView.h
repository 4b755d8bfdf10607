#pragma once

// The widget of one terminal pane: it takes the keyboard focus (Tab and
// Backtab included, which never move it), hands keys, focus, size and scale
// to its view model's surface, and holds the one canvas that shows the
// surface's frames, chosen by the process's renderer. When the pane asks to
// close, its window closes.

#include <QtWidgets/QWidget>
#include <memory>

#include "base/Connection.h"

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ui {

class SurfaceCanvas;

class SurfaceView final : public QWidget {
 public:
  explicit SurfaceView(std::shared_ptr<SurfaceViewModel> model, QWidget* parent = nullptr);
  ~SurfaceView() override;

  const std::shared_ptr<SurfaceViewModel>& model() const { return model_; }
  // The canvas's widget, the size of the view.
  QWidget* canvas() const;
  // The core's frames the canvas has painted.
  std::uint64_t framesPainted() const;

 protected:
  bool focusNextPrevChild(bool next) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void tellFocus(bool focused);
  void tellSize();

  std::shared_ptr<SurfaceViewModel> model_;
  std::unique_ptr<SurfaceCanvas> canvas_;
  Connection close_window_;
};

}  // namespace vorlix::ui

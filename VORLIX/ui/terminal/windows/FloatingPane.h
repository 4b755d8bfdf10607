#pragma once

// The floating pane: a scratch terminal floating centred, with rounded
// corners and a shadow, above a window's content. It is no pane of the
// window's split tree, so closing, splitting, focus tracking and the title
// never see it.

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

class QGraphicsDropShadowEffect;

namespace vorlix {
class SurfaceViewModel;
}

namespace vorlix::ui {

class SurfaceView;

class FloatingPaneOverlay final : public QWidget {
 public:
  static constexpr QSize paneSize{640, 384};
  static constexpr int cornerRadius = 8;

  // A child of `content`, which must be given.
  FloatingPaneOverlay(std::shared_ptr<SurfaceViewModel> pane, QWidget& content);
  ~FloatingPaneOverlay() override;

  SurfaceView& surfaceView() const { return *surface_view_; }
  const QGraphicsDropShadowEffect& shadow() const;

  void setVisible(bool visible) override;

 protected:
  void moveEvent(QMoveEvent* event) override;

 private:
  SurfaceView* surface_view_;
  // Casts the shadow from under the overlay, a sibling of it: the effect
  // draws its widget through an image, which an OpenGL canvas cannot join.
  // Stacked under the overlay, it is freed before it when the content goes.
  QWidget* shadow_;
};

// The floating pane of `content`, the first child of it that is one; none
// before the first toggle.
FloatingPaneOverlay* floatingPaneOf(const QWidget& content);

// The floating pane of `content`: made by `make` the first time (nothing
// when it gives none) and shown, then hidden or shown again on each call. A
// shown pane takes the keyboard focus; hiding it only hides it, and a
// hidden pane takes no clicks.
void toggleFloatingPane(QWidget& content, const std::function<std::shared_ptr<SurfaceViewModel>()>& make);

}  // namespace vorlix::ui

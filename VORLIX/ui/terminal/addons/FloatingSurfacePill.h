#pragma once

// The small translucent rounded view features float over a pane: painted in
// the window colour at 90 %, holding one content view within four insets,
// fading in and out (at once when the user asks for less motion) and
// removing itself from its host when a fade-out ends. It keeps its place
// as the host resizes: at the bottom-right corner, or centred under the top
// or over the bottom.

#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtCore/QPropertyAnimation>
#include <QtWidgets/QWidget>
#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace vorlix {
class SurfaceViewModel;
}  // namespace vorlix

namespace vorlix::ui {

class SurfaceView;

class FloatingSurfacePill : public QWidget {
  Q_OBJECT

 public:
  // What a read-out tells of a pill: "kind" first, then its own keys.
  using Readout = std::vector<std::pair<std::string, std::string>>;

  // Made without a host; `startHidden` makes it fully transparent until
  // `show`.
  FloatingSurfacePill(bool startHidden, double cornerRadius);

  // `content` fills the pill less the insets.
  virtual void embed(QWidget* content, int leading, int trailing, int top, int bottom);
  using QWidget::show;
  virtual void show(std::chrono::milliseconds duration);
  // Again while fading out fades on from where it is, and removes it once.
  virtual void dismiss(std::chrono::milliseconds duration);

  // Adds the pill to `host` above its other children, 12 points inside its
  // trailing and bottom edges.
  void placeAtCorner(QWidget& host);
  // Adds the pill to `host` above its other children, centred, `offset`
  // points below its top.
  void placeBelowTop(QWidget& host, int offset);
  // Adds the pill to `host` above its other children, centred, its bottom
  // `offset` points above the host's.
  void placeAboveBottom(QWidget& host, int offset);

  double opacity() const { return effect_->opacity(); }
  bool dismissing() const { return dismissing_; }
  double cornerRadius() const { return corner_radius_; }

  virtual Readout readout() const = 0;

  static constexpr int cornerInset = 12;

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  // Takes the pill off its host at once and frees it; without a host it
  // does nothing.
  void removeFromHost();

 private:
  enum class Placement { corner, belowTop, aboveBottom };

  void place(QWidget& host, Placement placement, int offset);
  void follow();
  void fade(double to, std::chrono::milliseconds duration);
  void fadeEnded();

  double corner_radius_;
  QGraphicsOpacityEffect* effect_;
  QPropertyAnimation fade_;
  bool dismissing_ = false;
  Placement placement_ = Placement::corner;
  int offset_ = 0;
};

// The pills shown over `view`'s pane, bottom first.
std::vector<const FloatingSurfacePill*> pillsOver(const QWidget& view);

// The host of pills over the pane of `view`: its parent, or the view
// itself when it has none.
QWidget& pillHost(QWidget& view);

// The view of `pane` among the application's windows; none while no
// window shows it.
SurfaceView* shownViewOf(const SurfaceViewModel& pane);

}  // namespace vorlix::ui

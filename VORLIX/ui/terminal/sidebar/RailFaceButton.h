#pragma once

// The face the rail's square buttons share: a symbol centred in a 32-point
// square over a rounded rectangle stroked inside with a 1-point line, and a
// count badge at the top trailing corner where one is set. Its "symbol"
// property names the symbol, so that styles and tests can tell which it is.

#include <optional>
#include <string>

#include <QtGui/QColor>
#include <QtWidgets/QAbstractButton>

namespace vorlix::ui {

class RailFaceButton : public QAbstractButton {
 public:
  static constexpr double side = 32;
  // The badge reaches this far beyond the square, right and up.
  static constexpr double badgeOverhang = 5;

  struct Face {
    std::string symbol;
    double points = 14;
    // None: the secondary text colour.
    std::optional<QColor> symbolColor = {};
    // None: no border at all.
    std::optional<QColor> stroke = {};
  };

  explicit RailFaceButton(Face face, bool roomForBadge = false, QWidget* parent = nullptr);

  const Face& face() const { return face_; }
  void setFace(Face face);
  const std::optional<std::string>& badge() const { return badge_; }
  void setBadge(std::optional<std::string> badge);

  // The square within the widget.
  QRectF square() const;
  QSize sizeHint() const override;
  // The primary text colour at `opacity`, the standard stroke at 0.12.
  static QColor primaryStroke(const QPalette& palette, double opacity = 0.12);

 protected:
  void paintEvent(QPaintEvent* event) override;
  bool hitButton(const QPoint& position) const override;

 private:
  void paintSymbol(QPainter& painter, const QColor& color);
  void paintBadge(QPainter& painter);

  Face face_;
  bool room_for_badge_;
  std::optional<std::string> badge_;
};

}  // namespace vorlix::ui

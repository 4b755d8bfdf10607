#pragma once

// The capsule that shows the core is in the middle of a keybinding: the
// active key tables as a path ("a › b") and the keys of a pending sequence
// as key caps, followed by three pulsing dots. It sits centred at the
// bottom of the pane (or the top), can be dragged to the other edge, and a
// click toggles an explanation of what it shows. With nothing to show it
// is hidden, so nothing is drawn and nothing takes a click.

#include <QtCore/QPropertyAnimation>
#include <QtCore/QTimer>
#include <QtWidgets/QWidget>
#include <memory>
#include <string>
#include <vector>

#include "base/KeyboardShortcut.h"

namespace vorlix::ui {

class KeyStatePopover;

class KeyStateIndicator final : public QWidget {
  Q_OBJECT
  Q_PROPERTY(qreal dragOffset READ dragOffset WRITE setDragOffset)

 public:
  enum class Position : std::uint8_t { top, bottom };

  // One piece of the capsule's content, left to right.
  struct Item {
    enum class Kind : std::uint8_t { keyboard, tableName, chevron, divider, keyCap, pending };
    Kind kind;
    QString text;

    friend bool operator==(const Item&, const Item&) = default;
  };

  explicit KeyStateIndicator(QWidget* parent);
  ~KeyStateIndicator() override;

  void setKeyTables(std::vector<std::string> tables);
  void setKeySequence(std::vector<KeyboardShortcut> sequence);

  const std::vector<Item>& items() const { return items_; }
  Position position() const { return position_; }
  qreal dragOffset() const { return drag_offset_; }
  void setDragOffset(qreal offset);
  // The three dots pulse unless a drag pauses them.
  bool dotsRunning() const { return dots_.isActive(); }
  // The explanation, while it shows.
  const KeyStatePopover* popover() const;
  // Keeps the capsule at its edge of the parent.
  void place();
  QSize sizeHint() const override;

  // Each dot's opacity at `seconds` on the clock, the first dot's at i 0.
  static double dotOpacity(double seconds, int i);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void hideEvent(QHideEvent* event) override;

 private:
  struct Placed {
    const Item* item;
    QRectF rect;
  };
  std::vector<Placed> layoutItems() const;
  void rebuild();
  void endDrag(qreal translation);
  void togglePopover();
  void updateDots();

  std::vector<std::string> tables_;
  std::vector<KeyboardShortcut> sequence_;
  std::vector<Item> items_;
  Position position_ = Position::bottom;
  qreal drag_offset_ = 0;
  bool dragging_ = false;
  // Where the left button went down, while it is held.
  bool pressed_ = false;
  qreal press_x_ = 0;
  qreal press_y_ = 0;
  QPropertyAnimation settle_;
  QTimer dots_;
  std::unique_ptr<KeyStatePopover> popover_;
};

// The explanation of the capsule: what a key table is, what a key sequence
// is, each while one is active.
class KeyStatePopover final : public QWidget {
 public:
  KeyStatePopover(bool tables, bool sequence);

  QStringList explanations() const;
};

}  // namespace vorlix::ui

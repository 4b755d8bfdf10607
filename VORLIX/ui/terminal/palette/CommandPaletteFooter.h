#pragma once

// The line under the palette's list: what Return does, what the alternate
// Return does when the selected option has one, and "recent" while the
// query is empty. Each key is drawn as a small keycap.

#include <QtWidgets/QWidget>

#include "base/KeyboardShortcut.h"
#include "terminal/palette/CommandPaletteModel.h"

class QLabel;

namespace vorlix::ui {

// One key's glyph on a rounded cap.
class PaletteKeycap : public QWidget {
 public:
  static constexpr int paddingX = 5;
  static constexpr int paddingY = 1;
  static constexpr double cornerRadius = 3;

  PaletteKeycap(QString glyph, QWidget* parent);

  const QString& glyph() const { return glyph_; }
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override { return sizeHint(); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QFont glyphFont() const;

  QString glyph_;
};

class CommandPaletteFooter : public QWidget {
 public:
  // The keys that run the selected command and its alternate action.
  static const KeyboardShortcut& primaryKey();
  static const KeyboardShortcut& alternateKey();

  // Its tint follows the panel's rounded bottom corners, of that radius.
  CommandPaletteFooter(double bottomCornerRadius, QWidget* parent);

  void showLook(const PaletteFooterLook& look);

  QLabel* primaryLabel() const { return primary_; }
  // The alternate's keycap and hint, shown together or not at all.
  QWidget* alternateGroup() const { return alternateGroup_; }
  QLabel* alternateLabel() const { return alternate_; }
  QLabel* recentLabel() const { return recent_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QLabel* primary_ = nullptr;
  QWidget* alternateGroup_ = nullptr;
  QLabel* alternate_ = nullptr;
  QLabel* recent_ = nullptr;
  double bottomCornerRadius_;
};

}  // namespace vorlix::ui

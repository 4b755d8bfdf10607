#pragma once

// A short text as a small coloured capsule: the text in its colour over a
// fill, by default that colour at 15 %.

#include <optional>

#include <QtGui/QColor>
#include <QtGui/QFont>
#include <QtWidgets/QLabel>

namespace vorlix::ui {

class SidebarStatusBadge final : public QLabel {
 public:
  struct Style {
    QColor color = {};
    std::optional<QColor> background = {};
    double fontSize = 9;
    QFont::Weight weight = QFont::DemiBold;
    bool monospaced = false;
    int horizontalPadding = 4;
    int verticalPadding = 1;
    // None: a capsule.
    std::optional<double> cornerRadius = {};
  };

  SidebarStatusBadge(const QString& text, Style style, QWidget* parent = nullptr);

  QColor fill() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Style style_;
};

}  // namespace vorlix::ui

#pragma once

// One line of text that, given less room than it needs, is cut where its
// mode says and shows an ellipsis there.

#include <optional>

#include <QtWidgets/QWidget>

#include "ui/kit/KitColors.h"

class QHelpEvent;

namespace vorlix::ui {

class ElidedLabel final : public QWidget {
 public:
  explicit ElidedLabel(Qt::TextElideMode mode, QWidget* parent = nullptr);

  void setText(const QString& text);
  const QString& text() const { return text_; }
  // The text as drawn at the present width.
  QString shownText() const;
  bool isElided() const { return shownText() != text_; }
  // Drawn in `colour` of the palette it is shown with, in place of the
  // palette's own text colour: it follows a window that turns dark.
  void setColour(SemanticColor colour);

  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Qt::TextElideMode mode_;
  QString text_;
  std::optional<SemanticColor> colour_;
};

// The tooltip of a widget titled by `title`: while the title is cut, the
// whole title comes first, above the widget's own tooltip.
QString toolTipWithWhole(const QWidget& widget, const ElidedLabel& title);
// The same for a title `whole` drawn `cut` or not.
QString toolTipWithWhole(const QString& own, const QString& whole, bool cut);
// Shows that tooltip for a tooltip event. Callers test the event's type
// first: other events also come while the title is not yet made or gone.
void showToolTipWithWhole(QHelpEvent& event, QWidget& widget, const ElidedLabel& title);

}  // namespace vorlix::ui

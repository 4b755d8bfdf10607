#include "ui/kit/SemanticLabel.h"

#include <QtCore/QEvent>
#include <QtWidgets/QApplication>

namespace vorlix::ui {

SemanticLabel::SemanticLabel(const QString& text, SemanticColor colour, QWidget* parent)
    : QLabel(text, parent), colour_(colour) {
  follow();
}

void SemanticLabel::changeEvent(QEvent* event) {
  QLabel::changeEvent(event);
  if ((event->type() == QEvent::PaletteChange && !following_) || event->type() == QEvent::ParentChange) follow();
}

// The colour comes from the text of the palette the label would inherit,
// not from its own, which holds the colour it set last.
void SemanticLabel::follow() {
  const QPalette around = parentWidget() != nullptr ? parentWidget()->palette() : QApplication::palette(this);
  const QColor wanted = semanticColor(colour_, around);
  QPalette own = palette();
  if (own.color(QPalette::WindowText) == wanted) return;
  own.setColor(QPalette::WindowText, wanted);
  following_ = true;
  setPalette(own);
  following_ = false;
}

}  // namespace vorlix::ui

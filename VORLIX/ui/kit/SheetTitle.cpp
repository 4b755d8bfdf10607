#include "ui/kit/SheetTitle.h"

#include <QtWidgets/QApplication>

namespace vorlix::ui {

SheetTitle::SheetTitle(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont font = QApplication::font();
  font.setPointSizeF(14);
  font.setWeight(QFont::DemiBold);
  setFont(font);
}

}  // namespace vorlix::ui

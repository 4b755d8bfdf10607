#include "ui/kit/SheetTitle.h"

#include <QtWidgets/QApplication>

namespace vorlix::ui {

SheetTitle::SheetTitle(const QString& text, QWidget* parent) : QLabel(text, parent) {
  QFont font = QApplication::font();
  // 14 logical pixels, the measure the sheets' controls are laid out in.
  font.setPixelSize(14);
  font.setWeight(QFont::DemiBold);
  setFont(font);
}

}  // namespace vorlix::ui

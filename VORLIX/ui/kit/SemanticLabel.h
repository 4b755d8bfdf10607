#pragma once

// A label whose text is in a semantic colour of the palette around it, and
// stays so when that palette changes: a window that turns dark after the
// label was made still shows its text light.

#include <QtWidgets/QLabel>

#include "ui/kit/KitColors.h"

namespace vorlix::ui {

class SemanticLabel final : public QLabel {
 public:
  SemanticLabel(const QString& text, SemanticColor colour, QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void follow();

  SemanticColor colour_;
  bool following_ = false;
};

}  // namespace vorlix::ui

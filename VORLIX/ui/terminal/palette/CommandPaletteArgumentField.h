#pragma once

// What replaces the palette's list while an option's argument is typed: a
// header with the option's icon and title and "esc to cancel", over one
// line edit whose placeholder is the option's prompt.

#include <QtWidgets/QWidget>
#include <string>

class QLabel;
class QLineEdit;

namespace vorlix::ui {

class CommandPaletteArgumentField : public QWidget {
 public:
  static constexpr int iconSide = 16;

  explicit CommandPaletteArgumentField(QWidget* parent);

  void showArgument(const std::string& title, const std::string& icon, const std::string& placeholder,
                    const std::string& value);

  QLineEdit* field() const { return field_; }
  QLabel* titleLabel() const { return title_; }
  const std::string& iconSymbol() const { return iconSymbol_; }

 private:
  QLabel* icon_ = nullptr;
  QLabel* title_ = nullptr;
  QLineEdit* field_ = nullptr;
  std::string iconSymbol_;
};

}  // namespace vorlix::ui

#pragma once

// What an empty list or pane says: an optional symbol, a title and an
// optional message, stacked 6 pixels apart under 6 pixels of padding. Centred,
// it takes the whole width and centres its message's lines; leading or
// trailing, it takes the width of its content.

#include <optional>
#include <string>

#include <QtWidgets/QWidget>

class QLabel;

namespace vorlix::ui {

class EmptyStateView : public QWidget {
 public:
  EmptyStateView(const QString& title, const std::optional<QString>& message,
                 const std::optional<std::string>& systemImage, Qt::Alignment alignment, QWidget* parent = nullptr);

  QLabel* image() const { return image_; }
  QLabel* title() const { return title_; }
  QLabel* message() const { return message_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void recolour();

  std::optional<std::string> symbol_;
  QLabel* image_ = nullptr;
  QLabel* title_;
  QLabel* message_ = nullptr;
};

}  // namespace vorlix::ui

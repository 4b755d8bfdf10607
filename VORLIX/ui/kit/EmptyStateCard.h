#pragma once

// The card a sidebar panel shows in place of a list that is still empty: a
// symbol and a title, a sentence on what would appear there, and up to two
// buttons that start the first step. A button shows only when both its
// title and its action are given; the row is laid out when either title is.
// Screen readers meet it as one element whose name joins its texts.

#include <functional>
#include <optional>
#include <string>

#include <QtWidgets/QWidget>

class QPushButton;
class QHBoxLayout;

namespace vorlix::ui {

struct OnboardingEmptyState {
  std::string symbolName;
  std::string title;
  std::string bodyText;
  std::optional<std::string> primaryActionTitle = std::nullopt;
  std::function<void()> primaryAction = nullptr;
  std::optional<std::string> secondaryActionTitle = std::nullopt;
  std::function<void()> secondaryAction = nullptr;
};

class EmptyStateCard final : public QWidget {
 public:
  explicit EmptyStateCard(OnboardingEmptyState state, QWidget* parent = nullptr);

  // The button row's layout, null without one; and its buttons, if shown.
  QHBoxLayout* buttonRow() const { return button_row_; }
  QPushButton* primaryButton() const { return primary_; }
  QPushButton* secondaryButton() const { return secondary_; }

 private:
  QHBoxLayout* button_row_ = nullptr;
  QPushButton* primary_ = nullptr;
  QPushButton* secondary_ = nullptr;
};

}  // namespace vorlix::ui

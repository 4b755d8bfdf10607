#pragma once

// A divider as assistive technologies see it: one element with its label,
// hint and percent value, adjustable by increment and decrement.

#include <QtWidgets/QAccessibleWidget>

namespace vorlix::ui {

class SplitDivider;

class SplitDividerAccessible final : public QAccessibleWidget {
 public:
  explicit SplitDividerAccessible(SplitDivider* divider);

  QString text(QAccessible::Text kind) const override;
  QStringList actionNames() const override;
  void doAction(const QString& name) override;

 private:
  SplitDivider& divider() const;
};

}  // namespace vorlix::ui

#pragma once

// One section of a sheet's form: a header above its content and, beneath
// it, the section's error in orange while there is one, else its help text
// in the secondary style.

#include <optional>

#include <QtWidgets/QWidget>

class QLabel;

namespace vorlix::ui {

class LabeledFormSection final : public QWidget {
 public:
  // Takes `content` as its child.
  LabeledFormSection(const QString& header, const QString& help, QWidget* content, QWidget* parent = nullptr);

  void setError(const std::optional<QString>& error);
  // The line under the content, as shown.
  QString note() const;
  bool showsError() const { return error_.has_value(); }

 private:
  void showNote();

  QString help_;
  std::optional<QString> error_;
  QLabel* note_;
};

}  // namespace vorlix::ui

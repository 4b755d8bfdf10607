#pragma once

// The sheet that picks which tabs to close: a header with its status, quick
// selections, the rows as check boxes, Cancel and the destructive Close.
// The rows load one turn after the sheet is first shown; its owner closes
// it after Cancel or Close.

#include <QtWidgets/QDialog>
#include <memory>

#include "terminal/sidebar/CloseTabsPickerModel.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace vorlix::ui {

// One line of text shortened in its middle to the width it has.
class MiddleElidedLabel final : public QWidget {
  Q_OBJECT

 public:
  explicit MiddleElidedLabel(QString text, QWidget* parent = nullptr);
  QString text() const { return text_; }
  // What is drawn at the present width.
  QString shownText() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QString text_;
};

class CloseTabsPickerSheet final : public QDialog {
  Q_OBJECT

 public:
  static constexpr int sheetWidth = 380;
  static constexpr int bodyMinimumHeight = 200;
  static constexpr int bodyMaximumHeight = 360;

  CloseTabsPickerSheet(CloseTabsPickerModel::Inputs inputs, QWidget* parent = nullptr);

  const CloseTabsPickerModel& model() const { return model_; }
  QPushButton* closeButton() const { return close_; }
  // The rows' titles as laid out, in order.
  std::vector<MiddleElidedLabel*> rowTitles() const { return row_titles_; }

  // Escape: tells the owner, who closes the sheet.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void load();
  void buildRows();
  void update();

  CloseTabsPickerModel model_;
  bool load_posted_ = false;
  QLabel* status_ = nullptr;
  QPushButton* all_ = nullptr;
  QPushButton* none_ = nullptr;
  QPushButton* inactive_ = nullptr;
  QStackedWidget* body_ = nullptr;
  QVBoxLayout* rows_ = nullptr;
  QPushButton* close_ = nullptr;
  std::vector<std::pair<WindowId, QCheckBox*>> boxes_;
  std::vector<MiddleElidedLabel*> row_titles_;
};

}  // namespace vorlix::ui

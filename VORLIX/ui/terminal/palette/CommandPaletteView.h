#pragma once

// The command palette drawn as an overlay child of its host window: query
// field, result list and footer, or the argument field while an option's
// argument is typed. All state lives in the model; this only draws it and
// turns keys and clicks into the model's gestures.

#include <QtWidgets/QFrame>

#include "base/Connection.h"
#include "terminal/palette/CommandPaletteModel.h"

class QLabel;
class QLineEdit;
class QStackedWidget;

namespace vorlix::ui {

class CommandPaletteArgumentField;
class CommandPaletteFooter;
class CommandTable;

class CommandPaletteView : public QFrame {
 public:
  // Its object name, by which readers find it among a window's children.
  static constexpr const char* widgetName = "commandPalette";
  static constexpr int maximumWidth = 500;
  static constexpr double cornerRadius = 10;

  CommandPaletteView(CommandPaletteModel& model, QWidget* host);

  CommandPaletteModel& model() const { return model_; }
  QLineEdit* queryField() const { return query_; }
  CommandTable* table() const { return table_; }
  QLabel* emptyLabel() const { return empty_; }
  CommandPaletteFooter* footer() const { return footer_; }
  CommandPaletteArgumentField* argumentPanel() const { return argument_; }
  QLineEdit* argumentField() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();
  void applyScheme();
  void focusLater();

  CommandPaletteModel& model_;
  QColor panel_;
  QColor outline_;
  QStackedWidget* modes_ = nullptr;
  QLineEdit* query_ = nullptr;
  CommandTable* table_ = nullptr;
  QLabel* empty_ = nullptr;
  CommandPaletteFooter* footer_ = nullptr;
  CommandPaletteArgumentField* argument_ = nullptr;
  bool refreshing_ = false;
  Connection modelWatch_;
};

}  // namespace vorlix::ui

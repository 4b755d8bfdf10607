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
class QListWidget;
class QStackedWidget;

namespace vorlix::ui {

class CommandPaletteView : public QFrame {
 public:
  static constexpr int maximumWidth = 500;
  static constexpr int maximumListHeight = 200;

  CommandPaletteView(CommandPaletteModel& model, QWidget* host);

  QLineEdit* queryField() const { return query_; }
  QLineEdit* argumentField() const { return argument_; }
  QListWidget* table() const { return table_; }
  QLabel* primaryLabel() const { return primary_; }
  QLabel* alternateLabel() const { return alternate_; }
  QLabel* recentLabel() const { return recent_; }
  QLabel* emptyLabel() const { return empty_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void refresh();
  void applyScheme();

  CommandPaletteModel& model_;
  QStackedWidget* modes_ = nullptr;
  QLineEdit* query_ = nullptr;
  QListWidget* table_ = nullptr;
  QLabel* empty_ = nullptr;
  QLabel* primary_ = nullptr;
  QLabel* alternate_ = nullptr;
  QLabel* recent_ = nullptr;
  QLabel* argumentTitle_ = nullptr;
  QLineEdit* argument_ = nullptr;
  bool refreshing_ = false;
  Connection modelWatch_;
};

}  // namespace vorlix::ui

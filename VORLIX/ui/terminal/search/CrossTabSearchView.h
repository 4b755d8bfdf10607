#pragma once

// The content of the "Search All Tabs" window, over its search model: the
// query row (field, the ".*" and "Aa" toggles, "Search" on Return), the
// error line while there is one, the matching lines of every pane (two
// lines a row; a double-click brings the row's pane forward) or a word on
// why there are none, and a footer with the recent queries, the busy
// indicator and the number of matches.

#include <memory>
#include <string>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/Connection.h"
#include "terminal/search/CrossTabSearchModel.h"

class QAbstractButton;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;
class QToolButton;

namespace vorlix::ui {

class CrossTabSearchView final : public QWidget {
 public:
  CrossTabSearchView(std::shared_ptr<CrossTabSearchModel> model, QWidget* parent = nullptr);
  ~CrossTabSearchView() override;

  CrossTabSearchModel& model() const { return *model_; }
  QLineEdit& field() const { return *field_; }
  QAbstractButton& regexToggle() const { return *regex_; }
  QAbstractButton& caseToggle() const { return *case_; }
  QAbstractButton& searchButton() const { return *search_; }
  QLabel& errorLine() const { return *error_; }
  QListWidget& resultList() const { return *list_; }
  // The block shown in place of an empty list, and its words.
  QWidget& emptyBlock() const { return *empty_; }
  QLabel& emptyText() const { return *empty_text_; }
  // Shown only while there is a history.
  QToolButton& recentMenu() const { return *recent_; }
  QWidget& busyIndicator() const { return *busy_; }
  QLabel& matchCount() const { return *count_; }

  // The header line of result `row`, as its row reads: window, a middle dot
  // and the pane when it has a title, and the line number.
  QString rowHeader(int row) const;

 private:
  QWidget* queryRow();
  QWidget* footer();
  void showResults(const std::vector<CrossTabSearchResult>& results);
  void showEmptyText();
  void showHistory(const std::vector<std::string>& history);

  std::shared_ptr<CrossTabSearchModel> model_;
  QLineEdit* field_ = nullptr;
  QAbstractButton* regex_ = nullptr;
  QAbstractButton* case_ = nullptr;
  QAbstractButton* search_ = nullptr;
  QLabel* error_ = nullptr;
  QStackedWidget* body_ = nullptr;
  QListWidget* list_ = nullptr;
  QWidget* empty_ = nullptr;
  QLabel* empty_text_ = nullptr;
  QToolButton* recent_ = nullptr;
  QWidget* busy_ = nullptr;
  QLabel* count_ = nullptr;
  std::vector<Connection> connections_;
};

}  // namespace vorlix::ui

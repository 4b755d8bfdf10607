#pragma once

// One Markdown list: each item indented by its depth, its marker (an
// ordinal, a bullet or a task box) beside its text on the first line's
// baseline.

#include <vector>

#include <QtWidgets/QWidget>

#include "base/AgentMarkdown.h"

class QLabel;

namespace vorlix::ui {

class AgentSelectableText;

class MarkdownListView final : public QWidget {
 public:
  enum class Task { none, open, done };

  struct ItemView {
    Task task = Task::none;
    QLabel* marker = nullptr;
    AgentSelectableText* text = nullptr;
  };

  MarkdownListView(std::vector<AgentMarkdown::ListItem> items, double fontSize, double indentPerDepth,
                   QWidget* parent = nullptr);

  const std::vector<std::string>& markers() const { return markers_; }
  const std::vector<ItemView>& itemViews() const { return item_views_; }

  // What an item's text makes of it: "[ ] " opens a task, "[x] " or "[X] "
  // closes one.
  static Task taskOf(std::string_view text);

 private:
  std::vector<std::string> markers_;
  std::vector<ItemView> item_views_;
};

}  // namespace vorlix::ui

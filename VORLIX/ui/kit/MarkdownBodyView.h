#pragma once

// A Markdown text as a column of native blocks, 6 pixels apart: headings,
// paragraphs, code and diagram sources, image labels, lists, tables, quotes
// and rules. Until a block parser is registered it shows the source as one
// plain paragraph.

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include <QtWidgets/QWidget>

#include "base/AgentMarkdown.h"

namespace vorlix::ui {

class MarkdownBodyView final : public QWidget {
 public:
  struct Row {
    // The block's index in the parse result.
    std::size_t id;
    AgentMarkdown::Block block;
  };

  MarkdownBodyView(std::string text, double fontSize, QWidget* parent = nullptr);

  const std::vector<Row>& rows() const { return rows_; }
  // The view of each row, in order.
  const std::vector<QWidget*>& rowViews() const { return row_views_; }
  // Whether it shows the source, the parser being unavailable.
  bool showsSource() const { return shows_source_; }

  static std::unique_ptr<QWidget> blockView(const AgentMarkdown::Block& block, double fontSize);

 private:
  std::vector<Row> rows_;
  std::vector<QWidget*> row_views_;
  bool shows_source_ = false;
};

}  // namespace vorlix::ui

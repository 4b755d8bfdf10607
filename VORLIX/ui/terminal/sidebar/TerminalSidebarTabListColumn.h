#pragma once

// The tab-list column beside the project rail. It owns what one showing of
// the list keeps (the drag state, the scroll holder, the picker flag), so
// a column made when the sidebar expands starts with no drag and the
// picker closed. Its width is fixed. Main thread.

#include <memory>

#include <QtWidgets/QWidget>

#include "ui/terminal/sidebar/TerminalSidebarTabListContent.h"

namespace vorlix::ui {

class [[gnu::visibility("hidden")]] TerminalSidebarTabListColumn final : public QWidget {
 public:
  // The width it asks for; the sidebar's layout may give it less, down to
  // what the sidebar's least width leaves beside the rail.
  static constexpr int columnWidth = 232;
  static constexpr int minimumColumnWidth = 84;

  TerminalSidebarTabListColumn(std::shared_ptr<TerminalSidebarViewModel> model,
                               TerminalSidebarTabListContent::Services services = {}, QWidget* parent = nullptr);
  ~TerminalSidebarTabListColumn() override;

  QSize sizeHint() const override { return {columnWidth, QWidget::sizeHint().height()}; }

  const TabListColumnState& state() const { return state_; }
  TerminalSidebarTabListContent& content() const { return *content_; }

 private:
  TabListColumnState state_;
  TerminalSidebarTabListContent* content_;
};

}  // namespace vorlix::ui

#pragma once

// The palette's ranked rows as a list drawn by the row delegate. It shows
// the looks it is given, tells which option the pointer is over and which
// was clicked, and offers a row's alternate in its context menu; the
// selection is the model's, never the list's own.

#include <QtWidgets/QListView>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "terminal/palette/CommandPaletteModel.h"

class QMenu;

namespace vorlix::ui {

class CommandTable : public QListView {
 public:
  static constexpr int maximumHeight = 200;
  static constexpr int edgePadding = 10;

  struct Gestures {
    std::function<void(const CommandOption&, CommandModifier)> run;
    std::function<void(std::optional<UUID>)> hover;
  };

  CommandTable(Gestures gestures, QWidget* parent);
  ~CommandTable() override;

  // Shows `looks`; the row at `selectedIndex` is scrolled into view when
  // the index changed and lies within the rows.
  void showRows(std::vector<PaletteRowLook> looks, std::optional<std::size_t> selectedIndex);
  const std::vector<PaletteRowLook>& looks() const;
  QRect rowRect(int row) const;

  // The row's context menu: the alternate's hint when the row has one, else
  // nothing. Its item runs the alternate.
  std::unique_ptr<QMenu> contextMenuFor(int row);

 protected:
  bool viewportEvent(QEvent* event) override;

 private:
  class Rows;

  void fitHeight();

  Gestures gestures_;
  Rows* rows_ = nullptr;
  std::optional<std::size_t> scrolledTo_{};
};

}  // namespace vorlix::ui

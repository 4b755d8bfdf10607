#pragma once

// The layout picker's content: the built-in grids and the layouts saved for
// the window's project (or the global ones), each applied to the window's
// focused pane on a click, and a button that starts saving the current
// layout. It holds the window's controller weakly: once the window is gone
// a click does nothing. It follows the store while it is open.

#include <QtWidgets/QScrollArea>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/Connection.h"
#include "terminal/splits/SplitLayoutShape.h"

class QAbstractButton;
class QGridLayout;
class QLabel;
class QVBoxLayout;

namespace vorlix {
class SplitLayoutPresetStore;
class TerminalController;
}  // namespace vorlix

namespace vorlix::ui {

class LayoutThumbButton;

class LayoutPickerView final : public QScrollArea {
 public:
  // Adaptive grid columns: as many of at least `minimum` points as fit,
  // `spacing` apart.
  struct Columns {
    int minimum = 88;
    int spacing = 12;
  };

  static constexpr int pickerWidth = 320;
  static constexpr int maximumPickerHeight = 460;

  LayoutPickerView(std::weak_ptr<TerminalController> controller, std::function<void()> dismiss,
                   SplitLayoutPresetStore& store, Columns columns, QWidget* parent = nullptr);
  ~LayoutPickerView() override;

  // The section headers shown, top to bottom.
  std::vector<std::string> sectionTitles() const;
  std::vector<LayoutThumbButton*> gridButtons() const;
  std::vector<LayoutThumbButton*> savedButtons() const;
  QAbstractButton& saveCurrentButton() const { return *save_current_; }

 private:
  struct Entry {
    std::string title;
    SplitLayoutShape shape;
  };
  // A header over a grid of thumbnails.
  struct Section {
    QWidget* box;
    QGridLayout* grid;
  };

  Section addSection(const QString& title);
  void fill(const Section& section, const std::vector<Entry>& entries);
  void showSavedLayouts();
  void apply(const SplitLayoutShape& shape);
  void saveCurrent();
  void fitHeight();

  std::weak_ptr<TerminalController> controller_;
  std::function<void()> dismiss_;
  SplitLayoutPresetStore& store_;
  Columns columns_;
  QVBoxLayout* sections_;
  Section grids_;
  Section saved_;
  QAbstractButton* save_current_;
  Connection store_changed_;
};

}  // namespace vorlix::ui

#pragma once

// Two panes' screens side by side, line against line, the differing lines
// tinted red on the left and green on the right and counted in the footer.
// A snapshot: the texts are read once. On a parent window it is a
// window-modal sheet titled "Compare Panes"; without one it is a window of
// its own titled after both panes. Done (Return) closes it.

#include <QtWidgets/QDialog>
#include <string>
#include <vector>

#include "terminal/splits/PaneDiff.h"

namespace vorlix {
class SurfaceViewModel;
}

class QLabel;
class QListView;

namespace vorlix::ui {

class PaneDiffView final : public QDialog {
 public:
  struct Texts {
    std::string leftTitle;
    std::string rightTitle;
    std::string leftText;
    std::string rightText;
  };

  PaneDiffView(Texts texts, QWidget* parent);
  ~PaneDiffView() override;

  // Opens a comparison of the panes' screens; it deletes itself on close.
  static PaneDiffView* showComparison(SurfaceViewModel& left, SurfaceViewModel& right, QWidget* parent);

  const std::vector<PaneDiffRow>& rows() const { return rows_; }
  QString footerText() const;
  QPushButton& doneButton() const { return *done_; }
  QListView& list() const { return *list_; }

  QSize sizeHint() const override { return {760, 520}; }

 private:
  std::vector<PaneDiffRow> rows_;
  QLabel* footer_;
  QPushButton* done_;
  QListView* list_;
};

}  // namespace vorlix::ui

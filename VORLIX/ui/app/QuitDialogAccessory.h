#pragma once

// The list inside the quit dialog over running items: a row per category
// with its checkbox, title, count, the "keeps running after quit" badge
// where the work outlives the application and its detail on at most two
// lines, then the footnote when any row has the badge. 380 points wide and
// 56 a row high, within 60 and 260; past that the rows scroll. Checking a
// row's box puts the category in the model's stop selection.

#include <QtWidgets/QWidget>
#include <cstdint>
#include <string>
#include <vector>

namespace vorlix {
class QuitDialogModel;
}  // namespace vorlix

class QCheckBox;

namespace vorlix::ui {

class QuitDialogAccessory final : public QWidget {
 public:
  // What a row shows, for the test control.
  struct Row {
    std::string id;
    std::string title;
    std::int64_t count = 0;
    bool checked = false;
    bool badge = false;
  };

  static constexpr const char* objectNameOfView = "quitDialogAccessory";

  // `model` outlives the view.
  explicit QuitDialogAccessory(QuitDialogModel& model, QWidget* parent = nullptr);

  std::vector<Row> rows() const;

 private:
  QuitDialogModel& model_;
  // By category, in order.
  std::vector<QCheckBox*> boxes_;
};

}  // namespace vorlix::ui

#pragma once

// The recent-searches button beside a pane's find field: a borderless
// button, shown only while it has queries to offer, whose menu lists the 15
// newest of the shared search history, then "Clear History". Choosing a
// query hands it to `onPick`; recording is left to the find field. The list
// is a copy of the history, taken when the button is made and again each
// time its bar comes on screen.

#include <functional>
#include <string>
#include <vector>

#include <QtWidgets/QToolButton>

namespace vorlix::ui {

class SurfaceSearchHistoryMenu final : public QToolButton {
 public:
  static constexpr std::size_t listed = 15;

  SurfaceSearchHistoryMenu(std::function<void(const std::string&)> onPick, QWidget* parent);

  const std::vector<std::string>& entries() const { return entries_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Takes the history's current list and shows it, or hides with none.
  void refresh();
  void list(std::vector<std::string> entries);

  std::function<void(const std::string&)> on_pick_;
  std::vector<std::string> entries_;
};

}  // namespace vorlix::ui

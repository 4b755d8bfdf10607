#pragma once

// The one "Search All Tabs" window: 720 × 480, titled, closable,
// minimisable and resizable, centred on its screen. Showing it again brings
// the open window forward; a query given then replaces the field's text and
// searches, while a new window only takes the query. The controller keeps
// itself alive while its window is open; closing the window lets it go,
// with its model, so the next window starts afresh. Main thread.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "terminal/search/CrossTabSearchModel.h"

class QWidget;

namespace vorlix::ui {

class ClosingWindow;
class CrossTabSearchView;

class CrossTabSearchController {
 public:
  static constexpr int width = 720;
  static constexpr int height = 480;

  // A query counts when it holds a character; it is not trimmed.
  static void show(const std::optional<std::string>& query);
  // The controller of the open window, or none.
  static std::shared_ptr<CrossTabSearchController> current();
  // What the models of windows opened after this search with; none: the
  // open windows, the worker pool and the shared history.
  static void useModelServices(std::function<CrossTabSearchModel::Services()> make);

  // The window with a new model, not shown yet; `services` are the model's.
  explicit CrossTabSearchController(CrossTabSearchModel::Services services = CrossTabSearchModel::liveServices());
  ~CrossTabSearchController();
  CrossTabSearchController(const CrossTabSearchController&) = delete;
  CrossTabSearchController& operator=(const CrossTabSearchController&) = delete;

  CrossTabSearchModel& model() const { return *model_; }
  CrossTabSearchView& view() const { return *view_; }
  QWidget& window() const;

 private:

  void windowWillClose();

  std::shared_ptr<CrossTabSearchModel> model_;
  std::unique_ptr<ClosingWindow> window_;
  CrossTabSearchView* view_ = nullptr;
  // Held from the show until the window closes.
  std::shared_ptr<CrossTabSearchController> self_;
};

}  // namespace vorlix::ui

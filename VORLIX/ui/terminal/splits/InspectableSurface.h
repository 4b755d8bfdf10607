#pragma once

// One pane as its split shows it: the pane's scroller alone or, while the
// pane's inspector shows, the scroller above the inspector in a vertical
// split at the fraction kept for the pane's life here (a half at first),
// its divider in the configuration's colour when the split opens.
// The pane's inspector control notices show and hide it; showing hands the
// inspector the keyboard focus on the next turn, hiding gives it back to
// the terminal.

#include <QtWidgets/QWidget>
#include <memory>
#include <string_view>

#include "base/Connection.h"
#include "base/Subscriptions.h"

namespace vorlix {
class App;
class SurfaceViewModel;
}

namespace vorlix::ui {

class SplitView;
class SurfaceScrollView;

class InspectableSurface final : public QWidget {
 public:
  // Takes `wrapper` as a child.
  InspectableSurface(const App& app, std::shared_ptr<SurfaceViewModel> pane, SurfaceScrollView* wrapper,
                     QWidget* parent = nullptr);
  ~InspectableSurface() override;

  // The one around `pane`'s widget, when there is one.
  static InspectableSurface* around(const QWidget& pane);

  // The inspector's widget while it shows.
  QWidget* inspector() const { return inspector_; }
  // "shown", "hidden", or "unavailable" while it shows without OpenGL.
  std::string_view inspectorState() const;
  // The terminal's share of the height while the inspector shows.
  double split() const { return split_; }

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void visibilityChanged(bool visible);
  void showInspector();
  void hideInspector();
  void relayout();

  const App& app_;
  std::shared_ptr<SurfaceViewModel> pane_;
  SurfaceScrollView* wrapper_;
  SplitView* split_view_ = nullptr;
  QWidget* inspector_ = nullptr;
  double split_ = 0.5;
  Subscriptions notices_;
  Connection visible_;
};

}  // namespace vorlix::ui

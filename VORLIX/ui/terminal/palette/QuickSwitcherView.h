#pragma once

// The quick switcher over a window's terminal area: while the window's
// flag is set, the palette of the switcher's options a twentieth of the
// area's height below its top. The options are gathered once on opening
// and dropped on closing, when the pane it opened over gets the keyboard
// back on the next turn.

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

#include "base/Connection.h"
#include "base/Published.h"

namespace vorlix {
class App;
class CommandPaletteModel;
class SurfaceViewModel;
}  // namespace vorlix

namespace vorlix::ui {

class CommandPaletteView;

class QuickSwitcherView final : public QWidget {
 public:
  // Its object name, by which readers find it among a window's children.
  static constexpr const char* widgetName = "quickSwitcher";
  static constexpr double topGapShare = 0.05;

  using PaneSource = std::function<std::shared_ptr<SurfaceViewModel>()>;

  // `area` is what it lies over; `pane` gives the pane it opens over, none
  // while the window has none.
  QuickSwitcherView(Published<bool>& isPresented, App& app, PaneSource pane, QWidget& area, QWidget* parent);
  ~QuickSwitcherView() override;

  // None while closed.
  CommandPaletteView* palette() const { return palette_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void presentationChanged(bool presented);
  void open();
  void close();
  void fitGap();

  Published<bool>& is_presented_;
  App& app_;
  PaneSource pane_source_;
  QWidget& area_;
  std::weak_ptr<SurfaceViewModel> pane_;
  std::unique_ptr<CommandPaletteModel> model_;
  CommandPaletteView* palette_ = nullptr;
  Connection presented_;
};

}  // namespace vorlix::ui

#pragma once

// A palette laid over a window's terminal area: while the window's flag is
// set, the palette a twentieth of the area's height below its top, over the
// pane it opened for. Its list is made once on opening and dropped on
// closing, when that pane gets the keyboard back on the next turn. What it
// lists is the subclass's.

#include <QtWidgets/QWidget>
#include <functional>
#include <memory>

#include "base/Connection.h"
#include "base/Published.h"
#include "terminal/palette/CommandPaletteModel.h"

namespace vorlix {
class App;
class SurfaceViewModel;
}  // namespace vorlix

namespace vorlix::ui {

class CommandPaletteView;

class PaletteOverlay : public QWidget {
 public:
  static constexpr double topGapShare = 0.05;

  using PaneSource = std::function<std::shared_ptr<SurfaceViewModel>()>;

  ~PaletteOverlay() override;

  // None while closed.
  CommandPaletteView* palette() const { return palette_; }

 protected:
  // `area` is what it lies over; `pane` gives the pane it opens over, none
  // while the window has none.
  PaletteOverlay(const char* name, Published<bool>& isPresented, App& app, PaneSource pane, QWidget& area,
                 QWidget* parent);

  // Follows the flag from now on; the subclass calls it once made.
  void start();
  // The palette's setup for one opening over `pane`; the flag, colour and
  // usage are filled in after.
  virtual CommandPaletteSetup setupFor(const std::shared_ptr<SurfaceViewModel>& pane) = 0;

  App& app() const { return app_; }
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

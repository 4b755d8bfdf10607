#pragma once

// The chip of a finished command's exit code at a pane's bottom-right
// corner: its sign and its label in the colour of the outcome.

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <memory>

class QLabel;

#include "terminal/addons/ExitCodeChevron.h"
#include "terminal/addons/ExitCodeChevronController.h"
#include "terminal/addons/ShownPill.h"
#include "ui/terminal/addons/FloatingSurfacePill.h"

namespace vorlix {
class AccessibilityTheme;
}  // namespace vorlix

namespace vorlix::ui {

class ExitCodeChevronChip final : public FloatingSurfacePill {
 public:
  static constexpr std::chrono::milliseconds fadeIn{180};
  static constexpr std::chrono::milliseconds fadeOut{200};

  ExitCodeChevronChip(const ExitCodeChevron& chevron, const QColor& colour);

  // Tells another outcome in place: the chip keeps its place and opacity.
  void setChevron(const ExitCodeChevron& chevron, const QColor& colour);

  Readout readout() const override;
  QColor colour() const { return colour_; }

 private:
  ExitCodeChevron chevron_;
  QColor colour_;
  QLabel* glyph_;
  QLabel* label_;
};

// Success and failure in the theme's colours, an unknown code in the accent
// blue.
QColor exitCodeChipColour(ExitCodeChevron::Tone tone, const AccessibilityTheme& theme);

// Puts a chip for a chevron at the corner of its pane's view among the
// application's windows, in `theme`'s colours, and fades it in; none when
// no view shows the pane. The chip shown tells later outcomes in place until
// it fades out. The theme outlives the presenter.
ExitCodeChipPresenter exitCodeChipPresenter(const AccessibilityTheme& theme);

// The shared chip manager shows its chips over the panes' views and is
// synchronised at every change of a window's panes.
void installExitCodeChips();

}  // namespace vorlix::ui

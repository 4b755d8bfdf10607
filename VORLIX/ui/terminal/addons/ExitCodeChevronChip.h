#pragma once

// The chip of a finished command's exit code at a pane's bottom-right
// corner: its sign and its label in the colour of the outcome.

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <memory>

#include "terminal/addons/ExitCodeChevron.h"
#include "terminal/addons/ShownPill.h"
#include "ui/terminal/addons/FloatingSurfacePill.h"

namespace vorlix {
class AccessibilityTheme;
class SurfaceViewModel;
}  // namespace vorlix

namespace vorlix::ui {

class ExitCodeChevronChip final : public FloatingSurfacePill {
 public:
  static constexpr std::chrono::milliseconds fadeIn{180};
  static constexpr std::chrono::milliseconds fadeOut{200};

  ExitCodeChevronChip(const ExitCodeChevron& chevron, const QColor& colour);

  Readout readout() const override;
  QColor colour() const { return colour_; }

 private:
  ExitCodeChevron chevron_;
  QColor colour_;
};

// Success and failure in the theme's colours, an unknown code in the accent
// blue.
QColor exitCodeChipColour(ExitCodeChevron::Tone tone, const AccessibilityTheme& theme);

// A chip for `chevron` at the corner of `pane`'s view among the
// application's windows, faded in; none when no view shows the pane.
std::unique_ptr<ShownPill> presentExitCodeChip(const SurfaceViewModel& pane, const ExitCodeChevron& chevron);

// The shared chip manager shows its chips over the panes' views and is
// synchronised at every change of a window's panes.
void installExitCodeChips();

}  // namespace vorlix::ui

/*
 * Turns a pane's state into the list of layers to draw for it. OverlayInputs::of copies the pane,
 * the configuration and the secure input state into plain values, and overlayLayout decides from
 * those values alone. Between the two the caller sets the split and focus fields; left at their
 * defaults, neither the dimming nor the secure input layer can show.
 */
#include "bridge/OverlayModel.h"

#include <algorithm>
#include <array>

#include "bridge/Config.h"
#include "bridge/SecureInput.h"
#include "bridge/SurfaceViewModel.h"

namespace vorlix {
namespace {

// Indexed by the value of OverlayLayer, so the order must match the enum: a layer added in the
// middle of only one of them would shift the later names.
constexpr std::array<std::string_view, 12> layer_names = {
    "terminal", "progressBar", "readonlyBadge", "keyStateIndicator", "bottomBars", "secureInput",
    "searchBar", "bellBorder", "highlight", "failure", "dimming", "grabHandle",
};

std::optional<FailureScreen> failureOf(const OverlayInputs& in) {
  // A failed renderer hides an initialisation error.
  if (!in.healthy) return FailureScreen::rendererUnhealthy;
  if (in.error) return FailureScreen::initializationError;
  return std::nullopt;
}

// The last focused pane stays bright while the focus is outside the split's panes. A configured
// opacity of 0.85 gives a dimming of 0.15.
std::optional<double> dimmingOf(const OverlayInputs& in) {
  if (!in.isSplit || in.surfaceFocus || in.lastFocused) return std::nullopt;
  const double opacity = 1 - in.unfocusedSplitOpacity;
  // A configured opacity of 1 or more leaves nothing to dim, so the layer is left out instead of
  // drawn with a zero or negative opacity.
  if (opacity <= 0) return std::nullopt;
  return opacity;
}

bool secureInputShown(const OverlayInputs& in) {
  return in.secureInputIndication && in.secureInputEnabled && in.surfaceFocus && in.windowFocus;
}

}  // namespace

// The layer must be one of the enumerators, as the index is not checked.
std::string_view overlayLayerName(OverlayLayer layer) { return layer_names[std::size_t(layer)]; }

bool OverlayLayout::has(OverlayLayer layer) const { return std::ranges::find(present, layer) != present.end(); }

OverlayInputs OverlayInputs::of(const SurfaceViewModel& pane, const Config& config) {
  return {
      .progressShown = progressBarShown(pane.progressReport.get()),
      .readonly = pane.readonly.get(),
      .keyStatePending = !pane.keyTables.get().empty() || !pane.keySequenceState.keySequence.get().empty(),
      .hoverUrl = pane.hoverUrl.get().has_value(),
      .childExited = pane.childExitedMessage.get().has_value(),
      .cellHeight = pane.cellSize.get().height,
      .searching = pane.searchState.get() != nullptr,
      .bell = pane.bell.get(),
      .highlighted = pane.highlighted.get(),
      .healthy = pane.healthy.get(),
      .error = pane.error.get().has_value(),
      .secureInputEnabled = SecureInput::shared().enabled.get(),
      .secureInputIndication = config.macosSecureInputIndication(),
      // A configuration without a handle reads as a failed read: dimming
      // the pane wholly would hide it.
      .unfocusedSplitOpacity = config.unfocusedSplitOpacity(),
  };
}

// The progress value plays no part: a report without one still shows the bar unless its state is
// remove.
bool progressBarShown(const std::optional<Action::ProgressReport>& report) {
  return report && report->state != Action::ProgressReport::State::remove;
}

OverlayLayout overlayLayout(const OverlayInputs& in) {
  OverlayLayout layout;
  layout.failure = failureOf(in);
  const std::optional<double> dimming = dimmingOf(in);
  layout.dimmingOpacity = dimming.value_or(0);
  if (in.hoverUrl) layout.bottomBars.push_back(BottomBar::linkBanner);
  if (in.childExited) layout.bottomBars.push_back(BottomBar::childExited);
  // A cell height of 20 gives 16; 50 would give 40 and is held at 30. Set even when no bar is
  // shown.
  layout.bottomBarFontSize = std::min(in.cellHeight * 0.8, 30.0);

  // The rows read the failure, the dimming and the bars, which must be settled before this point.
  // Their order is the stacking order, because the loop below appends in row order and sorts
  // nothing.
  const std::array<std::pair<OverlayLayer, bool>, 12> shown = {{
      {OverlayLayer::terminal, true},
      {OverlayLayer::progressBar, in.progressShown},
      {OverlayLayer::readonlyBadge, in.readonly},
      {OverlayLayer::keyStateIndicator, in.keyStatePending},
      {OverlayLayer::bottomBars, !layout.bottomBars.empty()},
      {OverlayLayer::secureInput, secureInputShown(in)},
      {OverlayLayer::searchBar, in.searching},
      {OverlayLayer::bellBorder, in.bell},
      {OverlayLayer::highlight, in.highlighted},
      {OverlayLayer::failure, layout.failure.has_value()},
      {OverlayLayer::dimming, dimming.has_value()},
      // Drawn by the pane's drag source once it has one.
      {OverlayLayer::grabHandle, false},
  }};
  for (const auto& [layer, on] : shown) {
    if (on) layout.present.push_back(layer);
  }
  return layout;
}

}  // namespace vorlix

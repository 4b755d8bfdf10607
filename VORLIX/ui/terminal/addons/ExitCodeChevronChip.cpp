/*
 * Shows a command's exit code as a small pill in the corner of its pane. installExitCodeChips
 * gives the shared manager a presenter; for each chevron the presenter makes a chip over the
 * pane's view and returns a HeldChip, through which the chip is later updated or dismissed. The
 * handle does not own the widget, which may go first. The theme is held by reference from the
 * presenter down to each handle and must outlive them all.
 */
#include "ui/terminal/addons/ExitCodeChevronChip.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>

#include "base/Rgba.h"
#include "shell/prefs/AccessibilityTheme.h"
#include "terminal/windows/PaneAddOns.h"
#include "ui/surface/SurfaceView.h"

namespace vorlix::ui {

namespace {

constexpr double chip_corner_radius = 10;
constexpr int chip_spacing = 4;
constexpr int chip_glyph_pixels = 13;
constexpr int chip_label_pixels = 11;
// The blue of unknown outcomes, as other status chips use it.
constexpr Rgba accent_blue{0, 0.48, 0.95};

QColor chipQColour(const Rgba& colour) {
  return QColor::fromRgbF(static_cast<float>(colour.red), static_cast<float>(colour.green),
                          static_cast<float>(colour.blue), static_cast<float>(colour.alpha));
}

QLabel* styledLabel(int pixels, QFont::Weight weight) {
  auto* const label = new QLabel;
  QFont font = label->font();
  font.setPixelSize(pixels);
  font.setWeight(weight);
  label->setFont(font);
  return label;
}

// Sets text and colour together; the palette is changed on a copy, so the label's other colours
// stay as they were.
void showIn(QLabel& label, const std::string& text, const QColor& colour) {
  label.setText(QString::fromStdString(text));
  QPalette palette = label.palette();
  palette.setColor(QPalette::WindowText, colour);
  label.setPalette(palette);
}

// What the controller holds of a chip: the chip may be gone already.
class HeldChip final : public ShownExitCodeChip {
 public:
  HeldChip(ExitCodeChevronChip* chip, const AccessibilityTheme& theme) : chip_(chip), theme_(theme) {}

  // False means that nothing was shown, because the chip is gone or already fading out. Otherwise
  // the chip is changed in place, with its colour read from the theme anew.
  bool show(const ExitCodeChevron& chevron) override {
    if (!chip_ || chip_->dismissing()) return false;
    chip_->setChevron(chevron, exitCodeChipColour(chevron.tone, theme_));
    return true;
  }

  // Does nothing once the chip is gone, so the handle may outlive it.
  void dismiss() override {
    if (chip_) chip_->dismiss(ExitCodeChevronChip::fadeOut);
  }

 private:
  QPointer<ExitCodeChevronChip> chip_;
  const AccessibilityTheme& theme_;
};

}  // namespace

ExitCodeChevronChip::ExitCodeChevronChip(const ExitCodeChevron& chevron, const QColor& colour)
    : FloatingSurfacePill(true, chip_corner_radius),
      glyph_(styledLabel(chip_glyph_pixels, QFont::Bold)),
      // The default sans faces draw their digits at one width, so codes line up.
      label_(styledLabel(chip_label_pixels, QFont::DemiBold)) {
  // Adding the labels to this row makes content their parent; until then they have none.
  auto* const content = new QWidget;
  auto* const row = new QHBoxLayout(content);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(chip_spacing);
  row->addWidget(glyph_, 0, Qt::AlignVCenter);
  row->addWidget(label_, 0, Qt::AlignVCenter);
  // The labels get their text before the content is embedded, so the pill never takes in an empty
  // row.
  setChevron(chevron, colour);
  embed(content, 10, 10, 5, 5);
}

// The constructor and HeldChip::show both come through here, which keeps the labels and the
// chevron that readout() reports in step. The colour has to be the one for the chevron's tone, as
// it is not worked out here.
void ExitCodeChevronChip::setChevron(const ExitCodeChevron& chevron, const QColor& colour) {
  chevron_ = chevron;
  colour_ = colour;
  showIn(*glyph_, chevron.glyph, colour);
  glyph_->setAccessibleDescription(QString::fromStdString(chevron.accessibility));
  showIn(*label_, chevron.label, colour);
}

FloatingSurfacePill::Readout ExitCodeChevronChip::readout() const {
  return {{"kind", "exitCode"}, {"label", chevron_.label}, {"accessibility", chevron_.accessibility}};
}

QColor exitCodeChipColour(ExitCodeChevron::Tone tone, const AccessibilityTheme& theme) {
  switch (tone) {
    case ExitCodeChevron::Tone::success: return chipQColour(theme.successColor());
    case ExitCodeChevron::Tone::danger: return chipQColour(theme.dangerColor());
    // The accent tone leaves the switch for the fixed blue below, which does not depend on the
    // theme.
    case ExitCodeChevron::Tone::accent: break;
  }
  return chipQColour(accent_blue);
}

ExitCodeChipPresenter exitCodeChipPresenter(const AccessibilityTheme& theme) {
  return [&theme](const SurfaceViewModel& pane,
                  const ExitCodeChevron& chevron) -> std::unique_ptr<ShownExitCodeChip> {
    SurfaceView* const view = shownViewOf(pane);
    // With no view shown for the pane there is nothing to place a chip on, and the caller gets
    // null instead of a handle.
    if (view == nullptr) return nullptr;
    auto* const chip = new ExitCodeChevronChip(chevron, exitCodeChipColour(chevron.tone, theme));
    chip->placeAtCorner(pillHost(*view));
    chip->show(ExitCodeChevronChip::fadeIn);
    return std::make_unique<HeldChip>(chip, theme);
  };
}

void installExitCodeChips() {
  ExitCodeChevronManager& manager = ExitCodeChevronManager::shared();
  // The presenter is set before the registry is installed, so the manager can already show chips
  // when the panes' add-ons reach it.
  manager.usePresenter(exitCodeChipPresenter(AccessibilityTheme::shared()));
  PaneAddOns::shared().install(PaneAddOns::Registry::exitCodeChevron, &manager.registry);
}

}  // namespace vorlix::ui
